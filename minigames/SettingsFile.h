#pragma once
// The file that describes every mini-game board: "mini_games.xml" in the levels folder. A board
// is named by the path of its element below the root ("group/board" for a board inside a group
// element); each game's settings record reads the keys below that path through the flat reader.
#include <memory>
#include <string>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::minigames {

// The configured levels folder followed by "/mini_games.xml".
std::string settings_file_name();

// Reads the file through the file layer; raises "Could not load: " and the file name when it
// cannot be opened, with what stopped the parser after it when it is broken.
std::shared_ptr<ui::XmlFile> load_settings_file(const std::string& file);

// "menu/" followed by the board's screen skin name (none when absent).
std::string screen_skin_root(const ui::XmlFile& document, const std::string& node);

} // namespace tovak::minigames
