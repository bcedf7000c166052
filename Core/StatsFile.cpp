/*
 * Saves the session's statistics to a file and loads them back. Both functions open the stream
 * with a mask of failure states, so a stream error is thrown and turned into a log line and false
 * instead of reaching the caller.
 */
#include "Core/StatsFile.h"

#include "Core/PlaySession.h"
#include "engine/toolbox/DataFolders.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"

#include <exception>

namespace tovak::brakken {

std::string statistics_file() { return Engine::GetUserDataFolder() + "saves\\stats.dat"; }

namespace core {

bool save_statistics_file(const Session& session, const std::string& path)
{
    try {
        io::OFStream out;
        out.open_with_folders(
            path.c_str(), tovak::mode_out | tovak::mode_trunc, io::state_bad | io::state_fail | io::state_object_lost);
        out.put8(0);
        session.write_statistics(out);
        // Closed inside the try, so that an error thrown while finishing the file also gives
        // false.
        out.close();
        return true;
    } catch (const std::exception& failure) {
        tovak::error_log << "Cannot save the statistics to " << path << ": " << failure.what() << std::endl;
        return false;
    }
}

bool load_statistics_file(Session& session, const std::string& path)
{
    if (!path_exists(path.c_str()))
        return false;
    try {
        io::IFStream in;
        in.open(path.c_str(), tovak::mode_in, io::state_bad | io::state_fail | io::state_object_lost);
        uint8_t version;
        in.get8(version);
        session.read_statistics(in);
        // Bytes left over also give false, although the session has by then taken in everything
        // that was read.
        return in.good() && in.bytes_left() == 0;
    } catch (const std::exception& failure) {
        tovak::warning_log << "The statistics in " << path << " are read up to the damage: " << failure.what()
                           << std::endl;
        return false;
    }
}

} // namespace core
} // namespace tovak::brakken
