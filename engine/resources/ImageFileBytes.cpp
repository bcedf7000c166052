#include "engine/resources/ImageFileBytes.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace ImageLib {

bool ReadImageFileBytes(const std::string& fileName, std::vector<unsigned char>& bytes)
{
    std::string content;
    if (!platform::ReadWholeFile(platform::MapPath(fileName), content))
        return false;
    bytes.assign(content.begin(), content.end());
    return true;
}

} // namespace ImageLib
