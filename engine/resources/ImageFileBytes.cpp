#include "engine/resources/ImageFileBytes.h"

#include "engine/resources/PakInterface.h"

#include <cstdio>

namespace ImageLib {

bool ReadImageFileBytes(const std::string& fileName, std::vector<unsigned char>& bytes)
{
    PakFileHandle* file = PakOpen(fileName.c_str(), "rb");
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

} // namespace ImageLib
