/*
 * Wraps a stdio stream in a PakFileHandle, so that loose files can be read through the same kind
 * of handle as archive entries. Open creates the handle and Close releases both it and the stream;
 * the calls between them pass the handle's stream to stdio and expect a valid handle. The
 * character readers add their own filtering on top.
 */
#include "engine/resources/PakDiskFile.h"

#include "engine/resources/PakInterface.h"
#include "engine/resources/PakTextLine.h"
#include "platform/StdioFile.h"

#include <cstdio>

namespace Engine {
namespace PakDisk {

PakFileHandle* Open(const char* name, const char* mode)
{
    if (name == nullptr || mode == nullptr)
        return nullptr;
    std::FILE* stream = platform::OpenStdioFile(name, mode);
    if (stream == nullptr)
        return nullptr;
    auto* file = new PakFileHandle;
    file->mFile = stream;
    return file;
}

int Close(PakFileHandle* file)
{
    if (file == nullptr)
        return -1;
    if (file->mFile != nullptr)
        std::fclose(file->mFile);
    delete file;
    return 0;
}

int Seek(PakFileHandle* file, long offset, int origin) { return std::fseek(file->mFile, offset, origin); }

long Tell(PakFileHandle* file) { return std::ftell(file->mFile); }

size_t Read(void* buffer, size_t elementSize, size_t count, PakFileHandle* file)
{
    return std::fread(buffer, elementSize, count, file->mFile);
}

int GetChar(PakFileHandle* file)
{
    int c;
    // Skips any run of carriage returns: "a\r\nb" is read as a, newline, b.
    do
        c = std::fgetc(file->mFile);
    while (c == '\r');
    return c == EOF ? -1 : c;
}

int GetCharWide(PakFileHandle* file)
{
    for (;;) {
        const int low = std::fgetc(file->mFile);
        const int high = low == EOF ? EOF : std::fgetc(file->mFile);
        // A single byte left over at the end counts as the end of the file.
        if (high == EOF)
            return 0xFFFF;
        const int unit = low | (high << 8);
        if (unit != 0x000D)
            return unit;
    }
}

int UngetChar(int c, PakFileHandle* file)
{
    // `c` is not stored: the next read fetches the file's own byte again. At position 0 there is
    // nothing to step back over.
    if (std::ftell(file->mFile) > 0)
        std::fseek(file->mFile, -1, SEEK_CUR);
    return c;
}

char* GetLine(char* buffer, int length, PakFileHandle* file)
{
    return ReadTextLine(buffer, length, [file] { return std::fgetc(file->mFile); });
}

// feof becomes nonzero after a read has run into the end, not when the position merely reaches it.
int AtEnd(PakFileHandle* file) { return std::feof(file->mFile); }

} // namespace PakDisk
} // namespace Engine
