#include "engine/resources/PakInterface.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <string>
#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of the current folder at the start of `name`, followed by a separator, compared
// without regard to case (and with either separator); 0 when the name does not begin with it.
size_t CurrentFolderPrefix(std::string_view name)
{
    if (name.empty() || !IsSeparator(name[0]))
        return 0; // only a rooted name can begin with the current folder
    const std::string folder = platform::Utf8ToCp1251(platform::CurrentFolder());
    if (folder.empty() || folder == "/" || name.size() <= folder.size())
        return 0;
    for (size_t i = 0; i < folder.size(); ++i) {
        const char a = name[i], b = folder[i];
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (platform::ToUpper1251(a) != platform::ToUpper1251(b))
            return 0;
    }
    return IsSeparator(name[folder.size()]) ? folder.size() + 1 : 0;
}

} // namespace

bool PakNormalizeName(const char* name, std::string& normalized)
{
    normalized.clear();
    if (name == nullptr)
        return true;
    std::string_view text(name);
    text.remove_prefix(CurrentFolderPrefix(text));

    std::string& out = normalized;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSeparator(c)) {
            if (out.empty() || out.back() != '\\')
                out.push_back('\\');
            continue;
        }
        if (c == '.' && i + 1 < text.size() && text[i + 1] == '.' && i > 0 && IsSeparator(text[i - 1])) {
            // Back to just after the separator before the last folder, keeping the first character.
            if (!out.empty() && out.back() == '\\')
                out.pop_back();
            const size_t previous = out.rfind('\\');
            out.resize(previous == std::string::npos || previous < 1 ? std::min<size_t>(out.size(), 1) : previous + 1);
            ++i;
            continue;
        }
        out.push_back(UpperAscii(c));
    }
    return out.size() <= 255;
}
