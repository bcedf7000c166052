/*
 * Decodes named entities in a single pass, so decoded text is not decoded again: "&amp;lt;"
 * becomes "&lt;".
 */
#include "engine/app/toolbox/XmlEntities.h"

namespace Engine {
namespace {

wchar_t EntityReplacement(const std::wstring& name) {
  static const struct {
    const wchar_t* name;
    wchar_t replacement;
  } entities[] = {
      {L"lt", L'<'},   {L"amp", L'&'},  {L"gt", L'>'}, {L"quot", L'"'},
      {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
  };
  for (const auto& entity : entities)
    if (name == entity.name) return entity.replacement;
  return L'&';
}

}  // namespace

std::wstring DecodeXmlEntities(const std::wstring& text) {
  std::wstring result;
  // An entity shrinks to one character, so the result never outgrows the text.
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      result.push_back(text[i]);
      continue;
    }
    const size_t semicolon = text.find(L';', i);
    if (semicolon == std::wstring::npos) {
      result.push_back(L'&');
      continue;
    }
    result.push_back(EntityReplacement(text.substr(i + 1, semicolon - i - 1)));
    // The loop's increment then steps past the semicolon: for "&lt;" at 0, i becomes 3, then 4.
    i = semicolon;
  }
  return result;
}

}  // namespace Engine
