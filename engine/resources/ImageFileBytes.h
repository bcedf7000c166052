#pragma once
// The whole content of an image file, read through the file layer (the pak archive first, then
// the disk).
#include <string>
#include <vector>

namespace ImageLib {

// False when the file cannot be opened or read.
bool ReadImageFileBytes(const std::string& fileName, std::vector<unsigned char>& bytes);

} // namespace ImageLib
