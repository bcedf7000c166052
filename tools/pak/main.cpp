// brakken-pak FOLDER ARCHIVE: packs every file below FOLDER into the pak archive ARCHIVE, named
// relative to FOLDER, as the game's file layer reads it ("main.pak").
#include "platform/AtomicFile.h"
#include "tools/pak/PakBuilder.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER ARCHIVE\n", argv[0]);
        return 2;
    }
    std::vector<tools::PakSource> entries;
    std::string error;
    if (!tools::CollectFolder(argv[1], entries, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!platform::WriteFileAtomically(argv[2], tools::MakePak(entries), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%zu entries written to %s\n", entries.size(), argv[2]);
    return 0;
}
