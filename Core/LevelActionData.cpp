/*
 * Turns the attributes of one campaign action element into the fields of the matching data class.
 * Each class supplies a list of required attributes, and its read first checks that list through
 * has_required, storing fields only when it is complete. The same list lets the action descriptor
 * name what was missing after a failed read. Paths to level files are put together on request from
 * the configured folder, so they follow a change of that setting.
 */
#include "Core/LevelActionData.h"

#include "library/ui/Config.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/XmlFile.h"

#include <stdexcept>

namespace tovak::brakken::core {
namespace {

constexpr const char* kLevelsFolderKey = "levels/@dir";
constexpr const char* kLevelsFolderDefault = "data/logic/levels";
// Registered so that the store gains the default.
ui::ConfigValueReadOnly<std::string> g_levels_folder(kLevelsFolderKey, kLevelsFolderDefault);

// The order inside these lists decides which missing attribute the descriptor's warning names: a
// mini game without either attribute is reported for mini_game_type.
constexpr const char* kDialogRequired[] = {"id"};
constexpr const char* kScenarioRequired[] = {"id", "image"};
constexpr const char* kMiniGameRequired[] = {"mini_game_type", "id"};
constexpr const char* kGameRequired[] = {"fname"};
constexpr const char* kComicsRequired[] = {"images_folder", "fragments_skin_path"};

} // namespace

std::string levels_folder() { return ui::app_config().value<std::string>(kLevelsFolderKey, kLevelsFolderDefault); }

std::string campaign_file() { return levels_folder() + "/campaign.xml"; }

uint32_t campaign_number(const ui::XmlFile& document, const std::string& key)
{
    try {
        return document.get_uint(key.c_str(), 0);
    } catch (const std::exception& failure) {
        // The converter's own message is kept in brackets, since the new exception replaces the
        // one caught here.
        throw std::runtime_error(campaign_file() + ": the attribute " + key + " = \"" + document.get_string(key)
            + "\" is not a number (" + failure.what() + ")");
    }
}

LevelActionData::~LevelActionData() = default;

// Builds one key for each name, such as path + "/@id", and stops at the first that is absent. It
// checks presence only, not whether the text is usable.
bool LevelActionData::has_required(const ui::XmlFile& document, const std::string& path) const
{
    for (const char* name : required_attributes()) {
        if (!document.value_exist(path + "/@" + name))
            return false;
    }
    return true;
}

// The spans point into the constant arrays above, so they stay valid after the data object is
// gone.
std::span<const char* const> LevelActionData_Dialog::required_attributes() const { return kDialogRequired; }
std::span<const char* const> LevelActionData_ScenarioAction::required_attributes() const { return kScenarioRequired; }
std::span<const char* const> LevelActionData_MiniGame::required_attributes() const { return kMiniGameRequired; }
std::span<const char* const> LevelActionData_Game::required_attributes() const { return kGameRequired; }
std::span<const char* const> LevelActionData_Comics::required_attributes() const { return kComicsRequired; }

bool LevelActionData_Dialog::read(const ui::XmlFile& document, const std::string& path)
{
    if (!has_required(document, path))
        return false;
    id = document.get_string(path + "/@id");
    // Optional: when the attribute is absent the field keeps its value, which is empty in a new
    // object.
    if (document.value_exist(path + "/@background_level"))
        background_level = document.get_string(path + "/@background_level");
    // The numbering must start at 0 and have no gaps: with need_for_open_0, _1 and _3 present,
    // only the first two are read. Numbers are appended, so a second read into the same object
    // would add to the first. A value that does not convert throws out of read, with the id and
    // the earlier numbers already stored.
    for (int n = 0;; ++n) {
        const std::string key = path + "/@need_for_open_" + std::to_string(n);
        if (!document.value_exist(key))
            break;
        need_for_open.push_back(campaign_number(document, key));
    }
    return true;
}

// Without a background level the result is just the dialogs folder with its trailing slash, so
// look at background_level before using it.
std::string LevelActionData_Dialog::background_level_path() const
{
    return levels_folder() + "/dialogs/" + background_level;
}

bool LevelActionData_ScenarioAction::read(const ui::XmlFile& document, const std::string& path)
{
    if (!has_required(document, path))
        return false;
    id = document.get_string(path + "/@id");
    image = document.get_string(path + "/@image");
    return true;
}

bool LevelActionData_MiniGame::read(const ui::XmlFile& document, const std::string& path)
{
    if (!has_required(document, path))
        return false;
    mini_game_type = document.get_string(path + "/@mini_game_type");
    id = document.get_string(path + "/@id");
    return true;
}

bool LevelActionData_Game::read(const ui::XmlFile& document, const std::string& path)
{
    if (!has_required(document, path))
        return false;
    fname = document.get_string(path + "/@fname");
    return true;
}

std::string LevelActionData_Game::level_path() const { return levels_folder() + "/" + fname; }

bool LevelActionData_Comics::read(const ui::XmlFile& document, const std::string& path)
{
    if (!has_required(document, path))
        return false;
    images_folder = document.get_string(path + "/@images_folder");
    fragments_skin_path = document.get_string(path + "/@fragments_skin_path");
    return true;
}

} // namespace tovak::brakken::core
