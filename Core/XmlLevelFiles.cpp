#include "Core/XmlLevelFiles.h"

#include "engine/resources/PakInterface.h"
#include "library/ui/XmlFile.h"

#include <cstdio>

namespace tovak::brakken::core {

bool XmlLevelFiles::load_document(const std::string& path, logic::LevelDocument& document, std::string& error)
{
    document.clear();
    ui::XmlFile file;
    const bool loaded = file.load(path.c_str());
    if (!loaded) {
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

bool XmlLevelFiles::read_bytes(const std::string& path, std::string& bytes)
{
    PakFileHandle* file = PakOpen(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = PakSeek(file, 0, SEEK_END) == 0;
    const long size = ok ? PakTell(file) : -1;
    ok = ok && size >= 0 && PakSeek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = PakRead(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    PakClose(file);
    return ok;
}

} // namespace tovak::brakken::core
