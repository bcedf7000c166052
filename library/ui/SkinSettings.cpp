/*
 * Keeps the strings a skin is made from in one shared struct, which each setter and getter reaches
 * through the same accessor. A setter assigns over the stored string and a getter returns a
 * reference to that same string, so a reference held across a later set shows the new text; copy
 * it to keep the old.
 */
#include "library/ui/SkinSettings.h"

namespace tovak {
namespace ui {
namespace {

// Each setting is made on first use, so static initialisers of other units may set or read it.
struct Settings {
    std::string skin_file;
    std::string common_skin_file;
    std::string suffix;
    std::string language_file;
    std::string resources_file = "properties/resources.xml";
    std::string data_folder = "data/";
};

Settings& settings()
{
    // C++ guarantees that this is built once even if threads race to the first call; later
    // assignments to its strings have no such protection.
    static Settings values;
    return values;
}

} // namespace

void SkinSettings::set_skin_file(const std::string& file) { settings().skin_file = file; }
const std::string& SkinSettings::skin_file() { return settings().skin_file; }

void SkinSettings::set_common_skin_file(const std::string& file) { settings().common_skin_file = file; }
const std::string& SkinSettings::common_skin_file() { return settings().common_skin_file; }

void SkinSettings::set_suffix(const std::string& suffix) { settings().suffix = suffix; }
const std::string& SkinSettings::suffix() { return settings().suffix; }

void SkinSettings::set_language_file(const std::string& file) { settings().language_file = file; }
const std::string& SkinSettings::language_file() { return settings().language_file; }

void SkinSettings::set_resources_file(const std::string& file) { settings().resources_file = file; }
const std::string& SkinSettings::resources_file() { return settings().resources_file; }

void SkinSettings::set_data_folder(const std::string& folder) { settings().data_folder = folder; }
const std::string& SkinSettings::data_folder() { return settings().data_folder; }

} // namespace ui
} // namespace tovak
