/*
 * Opens, writes and closes in one call.
 */
#include "platform/TextFile.h"

#include "platform/Paths.h"

#include <cstdio>

namespace platform {

bool WriteTextFile(const std::string& narrowPath, std::string_view text, bool append)
{
    std::FILE* file = std::fopen(MapPath(narrowPath).c_str(), append ? "ab" : "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that it runs even after a short write; its final flush can fail too.
    return std::fclose(file) == 0 && written;
}

} // namespace platform
