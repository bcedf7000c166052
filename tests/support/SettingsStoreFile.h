#pragma once
// Writes a settings store as the game's stores keep it, from "element/@attribute" = value pairs:
// one element per path holding its attributes, so that a test or benchmark can start the game
// with the settings it needs.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

inline void WriteSettingsStore(const std::string& path, const std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> elements;
    for (const auto& [key, value] : values) {
        const size_t at = key.find("/@");
        elements[key.substr(0, at)] += " " + key.substr(at + 2) + "=\"" + value + "\"";
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n";
    for (const auto& [element, attributes] : elements)
        text += "  <" + element + attributes + "/>\n";
    text += "</root>\n";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

} // namespace TestSupport
