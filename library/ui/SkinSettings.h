#pragma once
// Settings of the skin that the application sets during its initialisation, before any skin
// exists: the files a skin is made from, the resource suffix (the language identifier, which the
// path manager also reads to redirect resource paths) and the data folder put in front of "path"
// attributes. The skin class derives from this one, so they read as Skin::suffix() and so on.
// A skin reads them when it is made; a later change affects only skins made afterwards.
#include <string>

namespace tovak {
namespace ui {

class SkinSettings {
public:
    // Attribute file of the main skin (empty at first).
    static void set_skin_file(const std::string& file);
    static const std::string& skin_file();
    // Attribute file of the common skin (empty at first).
    static void set_common_skin_file(const std::string& file);
    static const std::string& common_skin_file();
    // Resource suffix (empty at first).
    static void set_suffix(const std::string& suffix);
    static const std::string& suffix();
    // Text file of the main skin (empty at first).
    static void set_language_file(const std::string& file);
    static const std::string& language_file();
    // Resource manifest ("properties/resources.xml" at first).
    static void set_resources_file(const std::string& file);
    static const std::string& resources_file();
    // Put in front of "path" attributes ("data/" at first).
    static void set_data_folder(const std::string& folder);
    static const std::string& data_folder();
};

} // namespace ui
} // namespace tovak
