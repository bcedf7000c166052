/*
 * Reads a whole image file by passing the request straight on to PakReadFile.
 */
#include "engine/resources/ImageFileBytes.h"

#include "engine/resources/PakReadFile.h"

namespace ImageLib {

bool ReadImageFileBytes(const std::string& fileName, std::vector<unsigned char>& bytes)
{
    return PakReadFile(fileName, bytes);
}

} // namespace ImageLib
