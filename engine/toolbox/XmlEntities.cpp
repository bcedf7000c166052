#include "engine/toolbox/XmlEntities.h"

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
    return L'&';
}

} // namespace

std::wstring DecodeXmlEntities(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t ampersand = text.find(L'&', i);
        if (ampersand == std::wstring::npos) {
            result.append(text, i, std::wstring::npos);
            break;
        }
        result.append(text, i, ampersand - i);
        const size_t semicolon = text.find(L';', ampersand);
        if (semicolon == std::wstring::npos) {
            // No reference can follow: the rest stays as it is.
            result.append(text, ampersand, std::wstring::npos);
            break;
        }
        result.push_back(EntityReplacement(std::wstring_view(text).substr(ampersand + 1, semicolon - ampersand - 1)));
        i = semicolon + 1;
    }
    return result;
}

} // namespace Engine
