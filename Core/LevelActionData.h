#pragma once
// The data of the five kinds of level action, read from an "action" element of the campaign file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::brakken::core {

// The configured levels folder ("levels/@dir", default "data/logic/levels"), read anew each time.
std::string levels_folder();
// The campaign file in the levels folder.
std::string campaign_file();
// A number of the campaign file; one that does not convert raises an error naming the file, the
// attribute and its text.
uint32_t campaign_number(const ui::XmlFile& document, const std::string& key);

class LevelActionData {
public:
    virtual ~LevelActionData();
    // Reads the element at `path`; false, storing nothing, when a required attribute is missing.
    virtual bool read(const ui::XmlFile& document, const std::string& path) = 0;
    // The attributes `read` cannot do without.
    virtual std::span<const char* const> required_attributes() const = 0;

protected:
    bool has_required(const ui::XmlFile& document, const std::string& path) const;
};

class LevelActionData_Dialog : public LevelActionData {
public:
    bool read(const ui::XmlFile& document, const std::string& path) override;
    std::span<const char* const> required_attributes() const override;
    // The levels folder + "/dialogs/" + the background level.
    std::string background_level_path() const;

    std::string id;
    std::string background_level;
    // Levels of the same group that must be passed before the dialog is shown.
    std::vector<uint32_t> need_for_open;
};

class LevelActionData_ScenarioAction : public LevelActionData {
public:
    bool read(const ui::XmlFile& document, const std::string& path) override;
    std::span<const char* const> required_attributes() const override;
    std::string id;
    std::string image;
};

class LevelActionData_MiniGame : public LevelActionData {
public:
    bool read(const ui::XmlFile& document, const std::string& path) override;
    std::span<const char* const> required_attributes() const override;
    std::string mini_game_type;
    std::string id;
};

class LevelActionData_Game : public LevelActionData {
public:
    bool read(const ui::XmlFile& document, const std::string& path) override;
    std::span<const char* const> required_attributes() const override;
    // The levels folder + "/" + the level file.
    std::string level_path() const;
    std::string fname;
};

class LevelActionData_Comics : public LevelActionData {
public:
    bool read(const ui::XmlFile& document, const std::string& path) override;
    std::span<const char* const> required_attributes() const override;
    std::string images_folder;
    std::string fragments_skin_path;
};

} // namespace tovak::brakken::core
