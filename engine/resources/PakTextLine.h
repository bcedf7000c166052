#pragma once
// One line of text read the way the file layer reads lines from disk and from the archive alike:
// carriage returns are dropped, the newline is kept, and at most `length - 1` characters are
// stored before the terminating zero.

namespace Engine {
namespace PakDisk {

// `nextByte` gives the next byte (0..255) or a negative value at the end of the file. Returns
// `buffer`, or null when the end came before any byte was read.
template <class NextByte>
char* ReadTextLine(char* buffer, int length, NextByte nextByte)
{
    int stored = 0;
    bool readAny = false;
    while (stored < length - 1) {
        const int c = nextByte();
        if (c < 0)
            break;
        readAny = true;
        if (c == '\r')
            continue;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (!readAny)
        return nullptr;
    buffer[stored] = 0;
    return buffer;
}

} // namespace PakDisk
} // namespace Engine
