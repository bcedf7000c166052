/*
 * Lets constants of the running program take new values from its edited source files. The first
 * ReloadModVals scans the program image and files the slots it finds by source path and sequence
 * number, while RegisterModValSite gives a slot its record and marks the file as used. Each reload
 * parses the used files, pairs marks with sites by line and writes the values into the records.
 * Sites, records and the newest write time live in one Registry without a lock of its own. Records
 * are only ever added, so a pointer to one stays valid.
 */
#include "engine/app/TunableConstants.h"

#include "engine/toolbox/NumberParsing.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileSearch.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ProgramImage.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine {

namespace {

const char kMarker[] = "ENGINEMODVAL";
constexpr size_t kMarkerLength = sizeof(kMarker) - 1;
constexpr size_t kSlotSize = 5;
// Only this many bytes of a source line are scanned; the rest of the line is skipped.
constexpr size_t kMaxTunableLine = 8192;
constexpr uint64_t kFileTimeOf1970 = 116444736000000000ULL;

struct Site {
    char* slot;
    int line;
};

// A scan alone leaves `used` false. Registration sets it, and a reload passes over files without
// it.
struct FileEntry {
    bool used = false;
    std::map<int, Site> sites; // by sequence number
};

struct Registry {
    std::map<std::string, FileEntry> files;
    // Held by pointer so that a record keeps its address when the vector grows; slots refer to a
    // record by its index plus 1.
    std::vector<std::unique_ptr<ModValRecord>> records;
    bool scanned = false;
    // The newest write time seen so far, in seconds since 1970, starting from that of the program
    // itself.
    int baseline = 0;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// The path of the site whose slot this is (numbers split off); false when the text does not
// split.
bool SitePath(const char* slot, std::string& path, int& sequence, int& line)
{
    // Slot and marker take 5 + 12 bytes; the text after them is read up to its terminating zero.
    path = slot + kSlotSize + kMarkerLength;
    return SplitTrailingNumbers(path, sequence, line);
}

void ShowError(const std::string& text, const char* caption)
{
    platform::ShowMessageBox(platform::Cp1251ToWide(caption), platform::Cp1251ToWide(text),
        platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

bool IsSiteMark(const std::string& line, size_t i)
{
    // std::isalpha needs a value in the range of unsigned char, and a plain char of a non-ASCII
    // letter may be negative.
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // A character that is not a letter must stand before the M, so "= M(" is a mark and "NUM(" is
    // not.
    if (i >= 2 && line[i - 1] == 'M' && !letter(line[i - 2]))
        return true;
    return i >= 3 && line[i - 2] == 'M' && line[i - 1] >= '1' && line[i - 1] <= '9' && !letter(line[i - 3]);
}

bool EndsWithBackslash(const std::string& line) { return !line.empty() && line.back() == '\\'; }

// One source file's marks; false (after its message) on an error.
bool ParseFile(const std::string& path, FileEntry& entry)
{
    std::string text;
    if (!platform::ReadWholeFile(platform::MapPath(path), text)) {
        ShowError("ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!");
        return false;
    }
    enum class State { Code, String, BlockComment, LineComment };
    State state = State::Code;
    // Only moves forward, so pairing relies on sequence numbers that rise with the line numbers.
    auto next = entry.sites.begin();
    auto fail = [&path](int line, const char* what) {
        char message[128];
        std::snprintf(message, sizeof(message), " on line %d%s", line, what);
        ShowError("ERROR in " + path + message, "MODVAL ERROR");
        return false;
    };
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, std::min(end - start, kMaxTunableLine));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        ++lineNumber;
        // A line comment reaches the next line only through a backslash at the end, and nothing in
        // the continued line is looked at.
        if (state == State::LineComment) {
            if (!EndsWithBackslash(line))
                state = State::Code;
            continue;
        }
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char after = i + 1 < line.size() ? line[i + 1] : '\0';
            if (state == State::String) {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    state = State::Code;
            } else if (state == State::BlockComment) {
                if (c == '*' && after == '/') {
                    state = State::Code;
                    ++i;
                }
            } else if (c == '"') {
                state = State::String;
            } else if (c == '/' && after == '*') {
                state = State::BlockComment;
                ++i;
            } else if (c == '/' && after == '/') {
                state = EndsWithBackslash(line) ? State::LineComment : State::Code;
                break;
            } else if (c == '(' && IsSiteMark(line, i)) {
                while (next != entry.sites.end() && next->second.line < lineNumber)
                    ++next;
                if (next == entry.sites.end() || next->second.line != lineNumber)
                    continue;
                Site& site = next->second;
                ++next;
                const std::string value = line.substr(i + 1);
                ModValRecord parsed;
                // The first parser that accepts the text wins: "1.5)" fails as an integer at the
                // point and is read as a double. Only that parser's field gets the value; the
                // other two are stored as zero or empty.
                if (!ParseModValString(value, parsed.mString) && !ParseModValInt(value, parsed.mInt)
                    && !ParseModValDouble(value, parsed.mDouble))
                    return fail(lineNumber, ".  Parsing Error.");
                // A slot still waiting is registered now, so its value is ready before the
                // constant is first used. Its sequence number is already in the map, so
                // entry.sites does not change during this walk.
                ModValRecord* record = site.slot[0] != 0 ? RegisterModValSite(site.slot) : GetModValRecord(site.slot);
                if (record != nullptr) {
                    record->mDouble = parsed.mDouble;
                    record->mInt = parsed.mInt;
                    record->mString = parsed.mString;
                    record->mSet = true;
                }
            }
        }
        // A string may run on to the next line only after a backslash.
        if (state == State::String && !EndsWithBackslash(line))
            return fail(lineNumber, ": Error parsing quotes");
    }
    if (state == State::String)
        return fail(lineNumber, ": Error parsing quotes");
    if (state == State::BlockComment)
        return fail(lineNumber, ": Error parsing c comment");
    // Reached only when the last line of the file belongs to a line comment and ends with a
    // backslash.
    if (state == State::LineComment)
        return fail(lineNumber, ": Error parsing c++ comment");
    return true;
}

} // namespace

bool SplitTrailingNumbers(std::string& text, int& first, int& second)
{
    if (text.empty())
        return false;
    size_t i = text.size() - 1;
    bool comma = false;
    // Walks back over digits and at most one comma and stops on the last character of the path.
    // For "ab12,34" it stops at index 1, and sscanf then reads "12,34".
    while (i >= 1) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            --i;
        } else if (c == ',' && !comma) {
            comma = true;
            --i;
        } else {
            break;
        }
    }
    // Fails when fewer than two characters would remain as the path, or when the text does not end
    // in a number or comma.
    if (i == 0 || i + 1 >= text.size())
        return false;
    int a = 0;
    int b = 0;
    if (std::sscanf(text.c_str() + i + 1, "%d,%d", &a, &b) != 2)
        return false;
    text.resize(i + 1);
    first = a;
    second = b;
    return true;
}

int GetFileWriteTime(const std::string& path)
{
    uint64_t fileTime = 0;
    if (!platform::GetLastWriteFileTime(platform::MapPath(path), fileTime))
        return 0;
    // File times count units of 100 ns, 10000000 to the second: 116444736010000000 gives 1.
    return static_cast<int>((fileTime - kFileTimeOf1970) / 10000000ULL);
}

void ScanModValSites()
{
    Registry& registry = GetRegistry();
    platform::FindInProgramImage(kMarker, [&registry](const char* at, const std::string& following) {
        std::string path = following;
        int sequence = 0;
        int line = 0;
        if (!SplitTrailingNumbers(path, sequence, line))
            return false;
        // The slot lies directly before the marker. A sequence number met again for the same path
        // replaces the earlier site.
        registry.files[path].sites[sequence] = Site{const_cast<char*>(at - kSlotSize), line};
        return true;
    });
}

ModValRecord* RegisterModValSite(char* slot)
{
    Registry& registry = GetRegistry();
    std::string path;
    int sequence = 0;
    int line = 0;
    if (SitePath(slot, path, sequence, line)) {
        FileEntry& entry = registry.files[path];
        entry.used = true;
        // emplace keeps a site that the scan has already entered; a slot registered before the
        // scan is added here.
        entry.sites.emplace(sequence, Site{slot, line});
    }
    registry.records.push_back(std::make_unique<ModValRecord>());
    const uint32_t number = static_cast<uint32_t>(registry.records.size());
    // Byte 0 becomes 0 for "registered", and the number follows with its low byte first: record
    // 300 is stored as 0, 44, 1, 0, 0.
    const unsigned char bytes[kSlotSize]
        = {0, static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
            static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
    platform::WriteProgramImage(slot, bytes, kSlotSize);
    return registry.records.back().get();
}

ModValRecord* GetModValRecord(const char* slot)
{
    if (slot[0] != 0)
        return nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(slot);
    const uint32_t number = bytes[1] | (bytes[2] << 8) | (bytes[3] << 16) | (static_cast<uint32_t>(bytes[4]) << 24);
    Registry& registry = GetRegistry();
    // Number 0 and numbers past the last record give null; 44, 1, 0, 0 reads back as 300 and picks
    // records[299].
    return number >= 1 && number <= registry.records.size() ? registry.records[number - 1].get() : nullptr;
}

bool ReloadModVals()
{
    Registry& registry = GetRegistry();
    // The scan runs once per program run, at the first reload.
    if (!registry.scanned) {
        registry.scanned = true;
        registry.baseline = GetFileWriteTime(platform::ProgramPath());
        ScanModValSites();
    }
    bool changed = false;
    std::string parsed;
    for (auto& [path, entry] : registry.files) {
        if (!entry.used)
            continue;
        const int time = GetFileWriteTime(path);
        // The raised baseline also serves the files that follow, but `changed` stays true once
        // set. With a baseline of 100 and files of 200 and 150, the result is true and the
        // baseline ends at 200.
        if (time > registry.baseline) {
            registry.baseline = time;
            changed = true;
        }
        if (!parsed.empty())
            parsed += "\r\n  ";
        parsed += path;
        // Every used file is parsed, changed or not. An error ends the reload, yet values stored
        // before it remain in their records.
        if (!ParseFile(path, entry))
            return false;
    }
    if (changed)
        return true;
    platform::ShowMessageBox(L"MODVAL WARNING!",
        platform::Cp1251ToWide("WARNING: No file changes detected.  Files parsed: \r\n  "
            + (parsed.empty() ? std::string("none") : parsed)),
        platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return false;
}

bool ParseModValString(const std::string& text, std::string& out)
{
    // Handles the escapes for quote, backslash, n and t; another escape or a missing closing quote
    // fails and leaves `out` untouched.
    if (text.empty() || text[0] != '"')
        return false;
    std::string value;
    size_t i = 1;
    for (;; ++i) {
        if (i >= text.size())
            return false;
        const char c = text[i];
        if (c == '"')
            break;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '"':
            value += '"';
            break;
        case '\\':
            value += '\\';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        default:
            return false;
        }
    }
    out = value;
    return true;
}

bool ParseModValInt(const std::string& text, int& out)
{
    out = 0;
    // A word is looked up whole among the named constants, and an unknown one fails.
    if (!text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) != 0 || text[0] == '_')) {
        size_t end = 0;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
            ++end;
        const auto& names = ModValNamedConstants();
        const auto found = names.find(text.substr(0, end));
        if (found == names.end())
            return false;
        out = found->second;
        return true;
    }
    // Letters are taken along with the digits, so ParseInt decides on the whole word. The closing
    // parenthesis must follow directly, which turns "1.5)" away.
    size_t end = text.empty() || text[0] != '-' ? 0 : 1;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])) != 0)
        ++end;
    int value = 0;
    if (end >= text.size() || text[end] != ')' || !ParseInt(text.substr(0, end), &value))
        return false;
    out = value;
    return true;
}

bool ParseModValDouble(const std::string& text, double& out)
{
    out = 0.0;
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    double value = 0.0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    // For "-1.25f)" the value goes from 1 to 1.2 to 1.25 as the scale falls from 0.1 to 0.01, and
    // the sign is applied last. An exponent or a space before the parenthesis fails.
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value += (text[i++] - '0') * scale;
            scale *= 0.1;
        }
    }
    if (i < text.size() && text[i] == 'f')
        ++i;
    if (i >= text.size() || text[i] != ')')
        return false;
    out = negative ? -value : value;
    return true;
}

std::map<std::string, int>& ModValNamedConstants()
{
    static std::map<std::string, int> names;
    return names;
}

} // namespace Engine
