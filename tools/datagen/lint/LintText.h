#pragma once
// Reading the sample data's texts as the checks need them: files of UTF-16 or UTF-8, and the
// skin's "a; b" pairs.
#include <string>

namespace datalint {

// Text of a file as UTF-8: a UTF-16 file (FF FE) is converted, a UTF-8 byte-order mark dropped.
// `hadBom` (may be null) tells whether the file began with a byte-order mark.
std::string DecodeText(const std::string& bytes, bool* hadBom = nullptr);

// "a; b" as two numbers, truncated as the game's readers truncate them; false without both.
bool SkinPair(const std::string& text, int& a, int& b);

} // namespace datalint
