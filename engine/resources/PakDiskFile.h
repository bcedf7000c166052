#pragma once
// Reading a file on disk through a file-layer handle, with the archive's rules: character and line
// reads drop carriage returns (the files were written for text-mode reading), wide characters are
// two bytes little-endian, and putting characters back steps the position back, so several in a
// row work. `Read` stays byte-exact.
#include <cstddef>

struct PakFileHandle;

namespace Engine {
namespace PakDisk {

// A handle on the disk file (the program path mapped to the disk), or null.
PakFileHandle* Open(const char* name, const char* mode);
int Close(PakFileHandle* file);
int Seek(PakFileHandle* file, long offset, int origin);
long Tell(PakFileHandle* file);
size_t Read(void* buffer, size_t elementSize, size_t count, PakFileHandle* file);
int GetChar(PakFileHandle* file);
int GetCharWide(PakFileHandle* file);
int UngetChar(int c, PakFileHandle* file);
char* GetLine(char* buffer, int length, PakFileHandle* file);
int AtEnd(PakFileHandle* file);

} // namespace PakDisk
} // namespace Engine
