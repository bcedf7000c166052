#pragma once
// The level files as the game reads them: data files through the flat XML reader and the file
// layer (the archives first, then the disk, any case of the name).
#include "logic/LevelFiles.h"

namespace tovak::brakken::core {

class XmlLevelFiles : public logic::LevelFiles {
public:
    bool load_document(const std::string& path, logic::LevelDocument& document, std::string& error) override;
    bool exists(const std::string& path) override;
    bool read_bytes(const std::string& path, std::string& bytes) override;
};

} // namespace tovak::brakken::core
