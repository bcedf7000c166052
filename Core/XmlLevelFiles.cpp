/*
 * Gives access to level files: load_document copies the values of an XML file into a document,
 * while exists and read_bytes go through the pak functions.
 */
#include "Core/XmlLevelFiles.h"

#include "engine/resources/PakInterface.h"
#include "engine/resources/PakReadFile.h"
#include "library/ui/XmlFile.h"

namespace tovak::brakken::core {

bool XmlLevelFiles::load_document(const std::string& path, logic::LevelDocument& document, std::string& error)
{
    document.clear();
    ui::XmlFile file;
    const bool loaded = file.load(path.c_str());
    if (!loaded) {
        // The error text is set only for broken XML; for other failures it is emptied, which lets
        // a caller tell them apart.
        error = file.loaded() ? "Broken XML in " + path + ": " + file.error() : std::string();
        return false;
    }
    for (const auto& [key, value] : file.values())
        document.set(key, value.text());
    return true;
}

bool XmlLevelFiles::exists(const std::string& path)
{
    PakFileHandle* file = PakOpen(path.c_str(), "rb");
    if (!file)
        return false;
    PakClose(file);
    return true;
}

bool XmlLevelFiles::read_bytes(const std::string& path, std::string& bytes) { return PakReadFile(path, bytes); }

} // namespace tovak::brakken::core
