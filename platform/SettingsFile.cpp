/*
 * Turns settings entries into text lines and back. Writing escapes text so that tabs and line ends
 * occur only as separators, which lets the reader split a line before decoding its fields. Reading
 * is strict and stops at the first problem: a line helper returns a description of what is wrong,
 * and ParseSettingsFile adds the line number. SettingsStore uses the pair for saving and loading,
 * and moves a file refused here aside.
 */
#include "platform/SettingsFile.h"

#include "platform/HexDigits.h"

#include <charconv>

namespace platform {
namespace {

// Compared as a whole line, number included, so changing it makes files already written unreadable
// to ParseSettingsFile.
constexpr std::string_view kHeader = "brakken-settings 1";
constexpr std::string_view kEnd = "end";
constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        // Without the cast, a byte such as 0xE0 would be negative where char is signed, and the
        // shift would index outside kHex. As it is, 0xE0 becomes "%E0" and a tab "%09".
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || b == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
}

bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        const auto b = static_cast<unsigned char>(field[i]);
        // AppendEscaped never leaves such a byte in a field, so finding one raw means the file was
        // damaged or changed.
        if (b < 0x20 || b >= 0x7F)
            return false;
        if (b != '%') {
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: "%4" has size 2 and fails at i = 0, while "%41"
        // passes and gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= field.size())
            return false;
        const int high = HexDigitValue(field[i + 1]);
        const int low = HexDigitValue(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    return true;
}

bool ParseDWord(std::string_view field, uint32_t& value)
{
    if (field.empty())
        return false;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value, 10);
    // The whole field must be used up, so "12x" fails. 4294967296 fails as out of range, and
    // from_chars accepts neither blanks nor a sign here.
    return result.ec == std::errc() && result.ptr == field.data() + field.size();
}

bool ParseHex(std::string_view field, std::vector<uint8_t>& bytes)
{
    // An even length also makes the read of `i + 1` below valid. An empty field passes and gives
    // an empty binary value.
    if (field.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < field.size(); i += 2) {
        const int high = HexDigitValue(field[i]);
        const int low = HexDigitValue(field[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            // The rest of the line is always added, even when empty, so there is at least one
            // field and ParseLine may read fields[0] of a blank line. The views point into the
            // caller's text.
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// One entry line; an empty string when it is well formed, else what is wrong.
std::string ParseLine(std::string_view line, SettingsFileEntry& entry)
{
    const std::vector<std::string_view> fields = SplitFields(line);
    const std::string_view kind = fields[0];
    if (kind == "key") {
        if (fields.size() != 2)
            return "a key line needs 2 fields";
        entry.keyOnly = true;
        if (!Unescape(fields[1], entry.key))
            return "bad text in the key path";
        return {};
    }
    // Checked before the kind is known, so a blank line is also reported as lacking fields. Empty
    // names and empty strings still count as fields, because their tabs are present.
    if (fields.size() != 4)
        return "a value line needs 4 fields";
    if (!Unescape(fields[1], entry.key))
        return "bad text in the key path";
    if (!Unescape(fields[2], entry.name))
        return "bad text in the value name";
    if (kind == "dword") {
        entry.value.kind = SettingValue::Kind::DWord;
        if (!ParseDWord(fields[3], entry.value.dword))
            return "bad DWORD value";
    } else if (kind == "string") {
        entry.value.kind = SettingValue::Kind::String;
        if (!Unescape(fields[3], entry.value.string))
            return "bad text in the string value";
    } else if (kind == "binary") {
        entry.value.kind = SettingValue::Kind::Binary;
        if (!ParseHex(fields[3], entry.value.binary))
            return "bad hex in the binary value";
    } else {
        return "unknown entry kind";
    }
    return {};
}

} // namespace

std::string FormatSettingsFile(const std::vector<SettingsFileEntry>& entries)
{
    std::string out;
    out += kHeader;
    out += '\n';
    for (const SettingsFileEntry& entry : entries) {
        if (entry.keyOnly) {
            out += "key\t";
            AppendEscaped(out, entry.key);
            out += '\n';
            continue;
        }
        // The kind decides both the first and the last field of the line, hence a second switch
        // after the key and name.
        switch (entry.value.kind) {
        case SettingValue::Kind::DWord:
            out += "dword\t";
            break;
        case SettingValue::Kind::String:
            out += "string\t";
            break;
        case SettingValue::Kind::Binary:
            out += "binary\t";
            break;
        }
        AppendEscaped(out, entry.key);
        out += '\t';
        AppendEscaped(out, entry.name);
        out += '\t';
        switch (entry.value.kind) {
        case SettingValue::Kind::DWord:
            out += std::to_string(entry.value.dword);
            break;
        case SettingValue::Kind::String:
            AppendEscaped(out, entry.value.string);
            break;
        case SettingValue::Kind::Binary:
            for (uint8_t b : entry.value.binary) {
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            break;
        }
        out += '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

// On failure `entries` still holds the lines read before the bad one, so callers must discard it.
// On success `error` is left as it was.
bool ParseSettingsFile(std::string_view text, std::vector<SettingsFileEntry>& entries, std::string& error)
{
    entries.clear();
    size_t start = 0;
    size_t lineNumber = 0;
    bool ended = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A line without its line end is refused even if it reads "end". The number is one ahead
        // because this line has not been counted yet.
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber + 1) + ": the line is cut off";
            return false;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1); // edited on Windows
        // Even a blank line after the end line is refused.
        if (ended) {
            error = "line " + std::to_string(lineNumber) + ": text after the end line";
            return false;
        }
        if (lineNumber == 1) {
            if (line != kHeader) {
                error = "line 1: not a settings file (header \"" + std::string(kHeader) + "\" missing)";
                return false;
            }
            continue;
        }
        // Tested before ParseLine, which would refuse it as a value line with too few fields.
        if (line == kEnd) {
            ended = true;
            continue;
        }
        SettingsFileEntry entry;
        const std::string problem = ParseLine(line, entry);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        entries.push_back(std::move(entry));
    }
    // Catches a file cut exactly between two lines, where each remaining line is complete in
    // itself.
    if (!ended) {
        error = lineNumber == 0 ? "the file is empty" : "the end line is missing (the file is cut off)";
        return false;
    }
    return true;
}

} // namespace platform
