/*
 * Locates and loads the boards' settings document, and derives a board's skin path from it.
 */
#include "minigames/SettingsFile.h"

#include "Core/LevelActionData.h"
#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"

namespace tovak::minigames {

std::string settings_file_name() { return brakken::core::levels_folder() + "/mini_games.xml"; }

std::shared_ptr<ui::XmlFile> load_settings_file(const std::string& file)
{
    auto document = std::make_shared<ui::XmlFile>();
    if (!document->load(file.c_str())) {
        std::string message = "Could not load: " + file;
        // The parser's text is added in brackets only when there is one; otherwise the message
        // ends with the file name.
        if (!document->error().empty())
            message += " (" + document->error() + ")";
        throw_runtime_error(__FILE__, __LINE__, "tovak::minigames::load_settings_file", message);
    }
    return document;
}

std::string screen_skin_root(const ui::XmlFile& document, const std::string& node)
{
    // An absent skin name is not reported here.
    return "menu/" + document.get_string(node + "/@screen_skin_name");
}

} // namespace tovak::minigames
