#pragma once
// How the logic reaches a level's files: the data files and their archive, any case of the name.
// The level file and its placement file are found through the same lookup, so that a packed level
// keeps its placements. The game's owner supplies it (the objects reader's side implements it).
#include "logic/LevelDocument.h"

#include <string>

namespace tovak::brakken::logic {

class LevelFiles {
public:
    virtual ~LevelFiles() = default;
    // Reads a data file's keys. False when it cannot be opened or is broken; `error` then says why.
    virtual bool load_document(const std::string& path, LevelDocument& document, std::string& error) = 0;
    virtual bool exists(const std::string& path) = 0;
    // The whole file; false when it cannot be read.
    virtual bool read_bytes(const std::string& path, std::string& bytes) = 0;
};

} // namespace tovak::brakken::logic
