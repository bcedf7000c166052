#pragma once
// The entry-point tables of the BASS- and FMOD-shaped libraries (used by SoundLibrary).
#include "platform/audio/SoundLibrary.h"

#include <vector>

namespace platform::audio {

struct LibraryEntry {
    const char* name;
    EntryPoint function;
};

struct LibraryTable {
    std::vector<LibraryEntry> entries;
};

const LibraryTable& BassTable();
const LibraryTable& BassTableVersion1();
const LibraryTable& FModTable();

} // namespace platform::audio
