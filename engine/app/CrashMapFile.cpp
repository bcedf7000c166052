#include "engine/app/CrashMapFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSearch.h"
#include "platform/HexDigits.h"
#include "platform/Paths.h"
#include "platform/crash/Demangle.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {

constexpr size_t kMaxLine = 4096;

// Every character of [text, text + count) a hexadecimal digit.
bool ParseHex(const char* text, size_t count, uint64_t& value)
{
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = platform::HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

uint64_t Key(uint64_t section, uint64_t offset) { return section << 32 | offset; }

template <typename Entry>
const Entry* Below(const std::vector<Entry>& entries, uint64_t key)
{
    auto it = std::upper_bound(
        entries.begin(), entries.end(), key, [](uint64_t k, const Entry& entry) { return k < entry.key; });
    if (it == entries.begin())
        return nullptr;
    --it;
    return (it->key >> 32) == (key >> 32) ? &*it : nullptr;
}

// The module the report places the address at `at` in: the last word of a frame line, or the
// "Module: " line above a logical address; empty when the line tells none.
std::string ModuleOf(const std::string& report, size_t at)
{
    size_t lineStart = report.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t lineEnd = report.find('\r', at);
    if (lineEnd == std::string::npos)
        lineEnd = report.size();
    if (report.compare(lineStart, 17, "Logical Address: ") == 0) {
        const std::string module = "Module: ";
        const size_t previous = lineStart >= 2 ? report.rfind('\n', lineStart - 2) : std::string::npos;
        const size_t start = previous == std::string::npos ? 0 : previous + 1;
        if (report.compare(start, module.size(), module) != 0)
            return std::string();
        return report.substr(start + module.size(), lineStart - 2 - start - module.size());
    }
    const size_t space = report.rfind(' ', lineEnd);
    if (space == std::string::npos || space < at + 9)
        return std::string();
    return report.substr(space + 1, lineEnd - space - 1);
}

} // namespace

bool MapFileSymbols::Load(const std::string& path)
{
    std::string text;
    if (!platform::ReadWholeFile(path, text))
        return false;
    Parse(text);
    return true;
}

void MapFileSymbols::Parse(const std::string& map)
{
    mSymbols.clear();
    mLines.clear();
    mText = map;
    const std::string& text = mText;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t length = end - start;
        if (length > 0 && text[start + length - 1] == '\r')
            --length;
        ParseLine(start, std::min(length, kMaxLine));
        start = end + 1;
    }
    Sort();
}

void MapFileSymbols::ParseLine(size_t start, size_t length)
{
    const char* line = mText.data() + start;
    uint64_t section = 0;
    uint64_t offset = 0;
    if (length > 22 && line[5] == ':') {
        if (!ParseHex(line + 1, 4, section) || !ParseHex(line + 6, 8, offset) || line[20] != ' ')
            return;
        const char* nameEnd = std::find(line + 21, line + length, ' ');
        if (nameEnd == line + length)
            return;
        mSymbols.push_back(Symbol{Key(section, offset), start + 21, static_cast<size_t>(nameEnd - (line + 21))});
        return;
    }
    if (length >= 12 && std::equal(line, line + 12, "Line numbers")) {
        const char* open = std::find(line, line + length, '(');
        const char* close = std::find(open, line + length, ')');
        mCurrentFile = open == line + length ? std::string() : std::string(open + 1, close);
        return;
    }
    if (!mCurrentFile.empty() && length == 80) {
        for (size_t c = 0; c < 80; c += 20) {
            int number = 0;
            bool digits = true;
            for (size_t i = c; i < c + 6; ++i) {
                if (line[i] == ' ' && number == 0)
                    continue;
                if (line[i] < '0' || line[i] > '9') {
                    digits = false;
                    break;
                }
                number = number * 10 + (line[i] - '0');
            }
            if (digits && ParseHex(line + c + 7, 4, section) && ParseHex(line + c + 12, 8, offset))
                mLines.push_back(Line{Key(section, offset), mCurrentFile, number});
        }
    }
}

void MapFileSymbols::Sort()
{
    auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };
    std::stable_sort(mSymbols.begin(), mSymbols.end(), byKey);
    std::stable_sort(mLines.begin(), mLines.end(), byKey);
}

bool MapFileSymbols::Annotate(std::string& report, const std::string& module) const
{
    // The result is built beside the report (replacing in place would move its tail each time).
    std::string out;
    size_t copied = 0;
    for (size_t colon = report.find(':', 4); colon != std::string::npos; colon = report.find(':', colon + 1)) {
        uint64_t section = 0;
        uint64_t offset = 0;
        if (colon - 4 < copied || colon + 9 > report.size() || !ParseHex(report.data() + colon - 4, 4, section)
            || !ParseHex(report.data() + colon + 1, 8, offset))
            continue;
        if (!module.empty()) {
            const std::string holder = ModuleOf(report, colon);
            if (!holder.empty() && holder != module)
                continue;
        }
        const uint64_t key = Key(section, offset);
        const Symbol* symbol = Below(mSymbols, key);
        if (symbol == nullptr)
            continue;
        out.append(report, copied, colon - 4 - copied);
        out += platform::crash::Demangle(mText.substr(symbol->name, symbol->length));
        char number[64];
        if (key > symbol->key) {
            std::snprintf(number, sizeof(number), "+0x%llX", static_cast<unsigned long long>(key - symbol->key));
            out += number;
        }
        if (const Line* line = Below(mLines, key)) {
            std::snprintf(number, sizeof(number), " line %d +0x%llX", line->line,
                static_cast<unsigned long long>(key - line->key));
            out += "\r\n    " + line->file + number;
        }
        copied = colon + 9;
        colon = copied - 1;
    }
    if (copied == 0)
        return false;
    out.append(report, copied, std::string::npos);
    report.swap(out);
    return true;
}

void AnnotateFromMapFile(std::string& report)
{
    std::vector<platform::FoundFile> found;
    if (!platform::FindFiles("*.map", found))
        return;
    for (const platform::FoundFile& file : found) {
        if (!file.isDirectory) {
            MapFileSymbols symbols;
            if (symbols.Load(platform::MapPath(file.name)))
                symbols.Annotate(report, file.name.substr(0, file.name.size() - 4));
            return;
        }
    }
}

void AnnotateFromMapFile(std::string& report, const std::string& mapPath)
{
    MapFileSymbols symbols;
    if (symbols.Load(mapPath))
        symbols.Annotate(report);
}

} // namespace Engine
