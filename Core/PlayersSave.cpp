/*
 * Saves the players at moments when play has to go on: an exception from the save is logged, shown
 * to the player in a message box and turned into a false return.
 */
#include "Core/PlayersSave.h"

#include "Core/Profiles.h"
#include "engine/app/AppBase.h"
#include "engine/app/MessageBoxFlags.h"
#include "library/Logger.h"
#include "library/TextConversion.h"

#include <algorithm>
#include <exception>

namespace tovak::brakken::core {

std::wstring players_not_saved_text(const std::string& file)
{
    // The program's paths are Windows-shaped; the player reads the file as the log names it.
    std::string shown = file;
    // A name such as saves\profiles.dat is shown as saves/profiles.dat.
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return L"The players could not be saved to " + to_wide_string(shown)
        + L".\nThe game goes on, and the progress saved before is kept. Free some space on the disk "
          L"and the next save will keep the progress made since.";
}

bool save_players(Profiles& profiles)
{
    try {
        profiles.save();
        return true;
    } catch (const std::exception& failure) {
        error_log << "Cannot save the players to " << profiles.file_name() << ": " << failure.what() << std::endl;
    }
    // The log line comes before this test, so the failure is recorded even when there is no
    // application object to show a box.
    if (Engine::gApplication != nullptr)
        Engine::gApplication->ShowMessageBoxW(
            players_not_saved_text(profiles.file_name()), L"Cannot save", Engine::kMessageBoxIconWarning);
    return false;
}

} // namespace tovak::brakken::core
