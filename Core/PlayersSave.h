#pragma once
// Saving the players where play goes on whatever happens: a save that fails (a full disk, a folder
// that cannot be written) is logged naming the file and the reason, the player is told in a
// message box, and the previous file stays whole.
#include <string>

namespace tovak::brakken::core {

class Profiles;

// True when the players were saved.
bool save_players(Profiles& profiles);

// The text the player is shown when the players could not be saved to `file`.
std::wstring players_not_saved_text(const std::string& file);

} // namespace tovak::brakken::core
