/*
 * Holds the list of players and moves it to and from one file, with a backup beside it for
 * recovery. Loading remembers the file name that saving and the destructor use later, so a load
 * has to come first. A file read to its end refreshes the backup; after a partial read the players
 * that were read stay, and the backup supplies those whose names are absent. The name is thus the
 * key both for adding a player and for that merge.
 */
#include "Core/Profiles.h"

#include "Core/SavedFileCopy.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/RefsIo.h"

#include <exception>

namespace tovak::brakken::core {
namespace {

Logger& profiles_log()
{
    static Logger log("Core.Profiles", Logger::warning);
    return log;
}

constexpr int kStreamMask = io::state_bad | io::state_fail | io::state_object_lost;

} // namespace

Profiles::~Profiles()
{
    // The name is empty until a load sets it, and without it there is no file to write.
    if (m_file_name.empty())
        return;
    try {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program.
        save();
    } catch (const std::exception& failure) {
        tovak::error_log << "Cannot save the players to " << m_file_name << ": " << failure.what() << std::endl;
    }
}

boost::shared_ptr<Profile> Profiles::at(size_t index) const
{
    return index < m_profiles.size() ? m_profiles[index] : boost::shared_ptr<Profile>();
}

boost::shared_ptr<Profile> Profiles::find(const std::string& name) const
{
    for (const auto& profile : m_profiles) {
        if (profile && profile->name() == name)
            return profile;
    }
    return {};
}

void Profiles::add(const boost::shared_ptr<Profile>& profile)
{
    if (profile && !contains(profile->name()))
        m_profiles.push_back(profile);
}

void Profiles::remove(size_t index)
{
    if (index >= m_profiles.size())
        return;
    // Removing index 0 from A, B, C leaves C, B. Nothing else shifts, but the former last player
    // now answers to the removed index.
    m_profiles[index] = m_profiles.back();
    m_profiles.pop_back();
}

bool Profiles::read_file(const std::string& path, std::vector<boost::shared_ptr<Profile>>& profiles)
{
    profiles.clear();
    try {
        io::IFStream in;
        in.open(path.c_str(), tovak::mode_in, kStreamMask);
        int32_t version;
        in.get32(version);
        int32_t count;
        if (!in.read_count(count, 1))
            return false;
        for (int32_t i = 0; i < count; ++i) {
            boost::shared_ptr<Profile> profile;
            io::read_shared(in, profile);
            if (!in.good())
                return false;
            // An empty pointer uses up one of the counted entries but is not stored, so the lists
            // filled here hold no null.
            if (profile)
                profiles.push_back(profile);
        }
        if (!in.good())
            return false;
        // The list ends with its count: what follows it is no player, and costs none.
        if (const auto extra = in.bytes_left(); extra > 0)
            profiles_log() << extra << " bytes after the players of " << path << " are ignored" << std::endl;
        return true;
    } catch (const std::exception& failure) {
        profiles_log() << "Reading " << path << " stopped: " << failure.what() << std::endl;
        return false;
    }
}

bool Profiles::load(const std::string& file_name)
{
    // Set before the file is looked for, so a first run without a file still knows where to save.
    m_file_name = file_name;
    if (!path_exists(m_file_name.c_str()))
        return false;
    std::vector<boost::shared_ptr<Profile>> read;
    const bool whole = read_file(m_file_name, read);
    m_profiles = read;
    if (whole) {
        // Copied only after a whole read; a damaged file must not replace the copy that recovery
        // depends on.
        keep_file_copy(m_file_name, kBackupSuffix);
        return true;
    }
    const std::string damaged = m_file_name + kDamagedSuffix;
    profiles_log() << m_file_name << " is damaged: " << read.size() << " players read; it is kept as " << damaged
                   << std::endl;
    keep_file_copy(m_file_name, kDamagedSuffix);
    // The players the damage took are taken back from the last file read whole.
    const std::string backup = m_file_name + kBackupSuffix;
    if (!path_exists(backup.c_str()))
        return false;
    std::vector<boost::shared_ptr<Profile>> saved;
    // The result is not needed: a backup that breaks off still gives the players read before the
    // break.
    read_file(backup, saved);
    for (const auto& profile : saved) {
        // The test sees the players added by earlier turns of this loop, so a name that occurs
        // twice in the backup is taken once.
        if (contains(profile->name()))
            continue;
        profiles_log() << "The player \"" << profile->name() << "\" is taken back from " << backup << std::endl;
        m_profiles.push_back(profile);
    }
    return false;
}

void Profiles::save()
{
    io::OFStream out;
    out.open_with_folders(m_file_name.c_str(), tovak::mode_out | tovak::mode_trunc, kStreamMask);
    out.put32(0u);
    out.put32(static_cast<uint32_t>(m_profiles.size()));
    for (const auto& profile : m_profiles) {
        if (!out.good())
            break;
        io::write_shared(out, profile);
    }
    // Closed before the copy is made, because the copy works from the file's name and needs the
    // finished contents.
    out.close();
    // The backup mirrors the last good save, so a player removed since cannot come back from it.
    keep_file_copy(m_file_name, kBackupSuffix);
}

} // namespace tovak::brakken::core
