#pragma once
// The whole content of a file read through the file layer (the pak archive first, then the disk),
// into any byte container with resize and data (a string, a vector of bytes).
#include "engine/resources/PakInterface.h"

#include <cstdio>
#include <string>

// False when the file cannot be opened or read whole.
template <class Bytes>
bool PakReadFile(const std::string& path, Bytes& bytes)
{
    PakFileHandle* file = PakOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = PakSeek(file, 0, SEEK_END) == 0;
    const long size = ok ? PakTell(file) : -1;
    ok = ok && size >= 0 && PakSeek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = size == 0 || PakRead(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    PakClose(file);
    return ok;
}
