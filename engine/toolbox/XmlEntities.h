#pragma once
#include <string>

namespace Engine {

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a plain space) and cr (a line feed).
// An unknown or empty entity becomes a single ampersand; an ampersand without a following
// semicolon stays as it is. Numeric references are not decoded.
std::wstring DecodeXmlEntities(const std::wstring& text);
// The same on the text itself (a reference is never shorter than its replacement).
void DecodeXmlEntitiesInPlace(std::wstring& text);

} // namespace Engine
