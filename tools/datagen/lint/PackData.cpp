// Packs a generated data folder into the game's archive ("main.pak" beside the program), each
// file named "data\..." as the program reads it from its own folder. Time stamps are left 0 so
// the same folder gives the same archive.
#include "platform/AtomicFile.h"
#include "tools/pak/PakBuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_data DATA_FOLDER ARCHIVE\n");
        return 2;
    }
    std::vector<tools::PakSource> entries;
    std::string error;
    if (!tools::CollectFolder(argv[1], entries, error)) {
        std::fprintf(stderr, "pack_data: %s\n", error.c_str());
        return 1;
    }
    for (tools::PakSource& e : entries) {
        e.name = "data\\" + e.name;
        e.fileTime = 0;
    }
    if (!platform::WriteFileAtomically(argv[2], tools::MakePak(entries), &error)) {
        std::fprintf(stderr, "pack_data: %s\n", error.c_str());
        return 1;
    }
    std::printf("pack_data: %zu files packed into %s\n", entries.size(), argv[2]);
    return 0;
}
