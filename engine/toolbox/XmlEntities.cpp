/*
 * Decodes named entities within the string's own buffer, using a read and a write position that
 * start at the first ampersand.
 */
#include "engine/toolbox/XmlEntities.h"

#include <cwchar>
#include <string_view>

namespace Engine {
namespace {

wchar_t EntityReplacement(std::wstring_view name)
{
    static const struct {
        const wchar_t* name;
        wchar_t replacement;
    } entities[] = {
        {L"lt", L'<'},
        {L"amp", L'&'},
        {L"gt", L'>'},
        {L"quot", L'"'},
        {L"apos", L'\''},
        {L"nbsp", L' '},
        {L"cr", L'\n'},
    };
    for (const auto& entity : entities)
        if (name == entity.name)
            return entity.replacement;
    // The caller has already consumed the name and its semicolon, so an unknown entity leaves only
    // this character.
    return L'&';
}

} // namespace

void DecodeXmlEntitiesInPlace(std::wstring& text)
{
    size_t ampersand = text.find(L'&');
    if (ampersand == std::wstring::npos)
        return;
    // A reference is never shorter than what it stands for: the text shrinks as it is read.
    size_t read = ampersand, written = ampersand;
    while (read < text.size()) {
        // At the top of the loop `read` is on an ampersand. For "a&lt;b" it is 1 and the semicolon
        // 4: '<' goes to index 1, reading resumes at 5, and moving "b" to index 2 leaves a length
        // of 3.
        const size_t semicolon = text.find(L';', read);
        if (semicolon == std::wstring::npos) {
            // No reference can follow: the rest stays as it is.
            std::wmemmove(&text[written], &text[read], text.size() - read);
            written += text.size() - read;
            break;
        }
        text[written++] = EntityReplacement(std::wstring_view(text).substr(read + 1, semicolon - read - 1));
        read = semicolon + 1;
        ampersand = text.find(L'&', read);
        const size_t plain = (ampersand == std::wstring::npos ? text.size() : ampersand) - read;
        // Source and target may overlap, as the write position trails the read position by only a
        // few units, hence a move and not a copy.
        std::wmemmove(&text[written], &text[read], plain);
        written += plain;
        read += plain;
    }
    text.resize(written);
}

std::wstring DecodeXmlEntities(const std::wstring& text)
{
    std::wstring result = text;
    DecodeXmlEntitiesInPlace(result);
    return result;
}

} // namespace Engine
