#include "engine/app/CrashMapFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSearch.h"
#include "platform/HexDigits.h"
#include "platform/MappedFile.h"
#include "platform/Paths.h"
#include "platform/crash/Demangle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace Engine {

namespace {

constexpr size_t kMaxMapLine = 4096;

// Each character's hexadecimal value, or 0xFF for a character that is no hexadecimal digit.
constexpr std::array<uint8_t, 256> kHexValues = [] {
    std::array<uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int digit = platform::HexDigitValue(static_cast<char>(c));
        values[static_cast<size_t>(c)] = digit < 0 ? 0xFF : static_cast<uint8_t>(digit);
    }
    return values;
}();

// Every character of [text, text + count) a hexadecimal digit. Read from a table without a
// branch a digit: the map's addresses mix letters and figures in no order.
bool ParseHex(const char* text, size_t count, uint64_t& value)
{
    value = 0;
    unsigned seen = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned digit = kHexValues[static_cast<unsigned char>(text[i])];
        seen |= digit;
        value = value * 16 + (digit & 15);
    }
    return seen < 16;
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

// What one line of the map tells, handed to the sink: a public symbol (its key and name), the
// source file of the line numbers that follow, or up to four line numbers of that file.
template <class Sink>
void ParseMapLine(const char* line, size_t length, std::string_view& currentFile, Sink& sink)
{
    uint64_t section = 0;
    uint64_t offset = 0;
    if (length > 22 && line[5] == ':') {
        if (!ParseHex(line + 1, 4, section) || !ParseHex(line + 6, 8, offset) || line[20] != ' ')
            return;
        const char* nameEnd = static_cast<const char*>(std::memchr(line + 21, ' ', length - 21));
        if (nameEnd == nullptr)
            return;
        sink.Symbol(Key(section, offset), line + 21, static_cast<size_t>(nameEnd - (line + 21)));
        return;
    }
    if (length >= 12 && std::equal(line, line + 12, "Line numbers")) {
        const char* open = std::find(line, line + length, '(');
        const char* close = std::find(open, line + length, ')');
        currentFile = open == line + length ? std::string_view()
                                            : std::string_view(open + 1, static_cast<size_t>(close - open - 1));
        return;
    }
    if (!currentFile.empty() && length == 80) {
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
                sink.Line(Key(section, offset), currentFile, number);
        }
    }
}

// The line of `length` characters before a line feed, less a carriage return before it, and at
// most kMaxMapLine characters of it.
template <class Sink>
void ParseMapLineOf(const char* line, size_t length, std::string_view& currentFile, Sink& sink)
{
    if (length > 0 && line[length - 1] == '\r')
        --length;
    ParseMapLine(line, std::min(length, kMaxMapLine), currentFile, sink);
}

// Every line of the text (the file names handed to the sink point into it).
template <class Sink>
void ParseMapText(const char* text, size_t size, Sink& sink)
{
    std::string_view currentFile;
    const char* const end = text + size;
    for (const char* start = text; start < end;) {
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        const char* stop = feed ? feed : end;
        ParseMapLineOf(start, static_cast<size_t>(stop - start), currentFile, sink);
        start = stop + 1;
    }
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

// Every "SSSS:OOOOOOOO" of a report that a symbol may replace, in the report's order (an address
// overlapping one replaced before it is passed over when the report is written), and their keys.
struct ReportAddresses {
    struct Address {
        size_t colon;
        size_t key; // its place in keys
    };
    std::vector<Address> addresses;
    std::vector<uint64_t> keys; // sorted, each once

    ReportAddresses(const std::string& report, const std::string& module)
    {
        std::vector<std::pair<size_t, uint64_t>> found;
        for (size_t colon = report.find(':', 4); colon != std::string::npos; colon = report.find(':', colon + 1)) {
            uint64_t section = 0;
            uint64_t offset = 0;
            if (colon + 9 > report.size() || !ParseHex(report.data() + colon - 4, 4, section)
                || !ParseHex(report.data() + colon + 1, 8, offset))
                continue;
            if (!module.empty()) {
                const std::string holder = ModuleOf(report, colon);
                if (!holder.empty() && holder != module)
                    continue;
            }
            found.emplace_back(colon, Key(section, offset));
            keys.push_back(Key(section, offset));
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        addresses.reserve(found.size());
        for (const auto& [colon, key] : found)
            addresses.push_back(
                {colon, static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin())});
    }
};

// What the map tells of one address: the symbol (or the line entry) with the greatest key not
// above it, in its section.
struct Nearest {
    bool found = false;
    uint64_t key = 0;
    std::string_view text; // the symbol's name, or the line's source file
    int line = 0;
};

// Replaces the report's addresses that have a symbol, as the map tells them by the place of
// their key; true when anything changed.
bool Replace(std::string& report, const ReportAddresses& found, const std::vector<Nearest>& symbols,
    const std::vector<Nearest>& lines)
{
    // The result is built beside the report (replacing in place would move its tail each time).
    std::string out;
    size_t copied = 0;
    for (const ReportAddresses::Address& address : found.addresses) {
        const Nearest& symbol = symbols[address.key];
        if (address.colon - 4 < copied || !symbol.found)
            continue;
        const uint64_t key = found.keys[address.key];
        out.append(report, copied, address.colon - 4 - copied);
        out += platform::crash::Demangle(std::string(symbol.text));
        char number[64];
        if (key > symbol.key) {
            std::snprintf(number, sizeof(number), "+0x%llX", static_cast<unsigned long long>(key - symbol.key));
            out += number;
        }
        const Nearest& line = lines[address.key];
        if (line.found) {
            std::snprintf(
                number, sizeof(number), " line %d +0x%llX", line.line, static_cast<unsigned long long>(key - line.key));
            out += "\r\n    ";
            out += line.text;
            out += number;
        }
        copied = address.colon + 9;
    }
    if (copied == 0)
        return false;
    out.append(report, copied, std::string::npos);
    report.swap(out);
    return true;
}

// Reads the map once for the addresses of one report: each symbol or line entry is kept only
// while it is the nearest below one of the report's keys.
class NearestOfReport {
public:
    explicit NearestOfReport(const std::vector<uint64_t>& keys)
        : mKeys(keys), mSymbols(keys.size()), mLines(keys.size())
    {
    }

    void Symbol(uint64_t key, const char* name, size_t length)
    {
        if (Slot* slot = Take(mSymbols, key))
            slot->text = std::string_view(name, length);
    }
    void Line(uint64_t key, std::string_view file, int number)
    {
        if (Slot* slot = Take(mLines, key)) {
            slot->text = file;
            slot->line = number;
        }
    }

    // Each key's nearest symbol and line entry, once the map is read.
    std::vector<Nearest> Symbols() const { return Resolve(mSymbols); }
    std::vector<Nearest> Lines() const { return Resolve(mLines); }

private:
    // The entries between two neighbouring keys of the report, kept by the upper one: the
    // greatest of them, the later one of equal keys. Its text points into the map.
    struct Slot {
        bool taken = false;
        uint64_t key = 0;
        std::string_view text;
        int line = 0;
    };

    Slot* Take(std::vector<Slot>& slots, uint64_t key)
    {
        // The first report key not below the entry's; maps mostly list entries by address
        // within each section, so the place of the last entry of the same section is tried
        // first, then the next one.
        const size_t count = mKeys.size();
        size_t& hint = mHints[(key >> 32) % mHints.size()];
        size_t at = hint;
        auto fits = [&](size_t k) { return k < count && key <= mKeys[k] && (k == 0 || mKeys[k - 1] < key); };
        if (!fits(at)) {
            at = fits(at + 1) ? at + 1
                              : static_cast<size_t>(std::lower_bound(mKeys.begin(), mKeys.end(), key) - mKeys.begin());
            hint = at;
        }
        if (at == count)
            return nullptr;
        Slot& slot = slots[at];
        if (slot.taken && key < slot.key)
            return nullptr;
        slot.taken = true;
        slot.key = key;
        return &slot;
    }

    // A key's nearest entry below is its own slot's, else the one of the key before it; it counts
    // only in the key's own section.
    std::vector<Nearest> Resolve(const std::vector<Slot>& slots) const
    {
        std::vector<Nearest> nearest(slots.size());
        const Slot* last = nullptr;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].taken)
                last = &slots[i];
            if (last && (last->key >> 32) == (mKeys[i] >> 32))
                nearest[i] = {true, last->key, last->text, last->line};
        }
        return nearest;
    }

    const std::vector<uint64_t>& mKeys;
    std::vector<Slot> mSymbols;
    std::vector<Slot> mLines;
    std::array<size_t, 16> mHints{};
};

// Keeps every symbol and line entry of the map.
struct TableSink {
    std::vector<MapFileSymbols::Symbol>& symbols;
    std::vector<MapFileSymbols::Line>& lines;
    const char* text;

    void Symbol(uint64_t key, const char* name, size_t length)
    {
        symbols.push_back({key, static_cast<size_t>(name - text), length});
    }
    void Line(uint64_t key, std::string_view file, int number) { lines.push_back({key, std::string(file), number}); }
};

// Annotates the report from the map file for the module, reading the map once.
void AnnotateFromFile(std::string& report, const std::string& mapPath, const std::string& module)
{
    const ReportAddresses found(report, module);
    if (found.keys.empty())
        return;
    // The map runs to megabytes of which only a few lines matter: it is read where it lies,
    // without a copy, the names kept pointing into it.
    platform::MappedFile map;
    if (!map.Open(mapPath))
        return;
    NearestOfReport nearest(found.keys);
    ParseMapText(reinterpret_cast<const char*>(map.Data()), map.Size(), nearest);
    Replace(report, found, nearest.Symbols(), nearest.Lines());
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
    TableSink sink{mSymbols, mLines, mText.data()};
    ParseMapText(mText.data(), mText.size(), sink);
    auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };
    std::stable_sort(mSymbols.begin(), mSymbols.end(), byKey);
    std::stable_sort(mLines.begin(), mLines.end(), byKey);
}

bool MapFileSymbols::Annotate(std::string& report, const std::string& module) const
{
    const ReportAddresses found(report, module);
    std::vector<Nearest> symbols(found.keys.size()), lines(found.keys.size());
    for (size_t i = 0; i < found.keys.size(); ++i) {
        if (const Symbol* symbol = Below(mSymbols, found.keys[i]))
            symbols[i] = {true, symbol->key, std::string_view(mText).substr(symbol->name, symbol->length)};
        if (const Line* line = Below(mLines, found.keys[i]))
            lines[i] = {true, line->key, line->file, line->line};
    }
    return Replace(report, found, symbols, lines);
}

void AnnotateFromMapFile(std::string& report)
{
    std::vector<platform::FoundFile> found;
    if (!platform::FindFiles("*.map", found))
        return;
    for (const platform::FoundFile& file : found) {
        if (!file.isDirectory) {
            AnnotateFromFile(report, platform::MapPath(file.name), file.name.substr(0, file.name.size() - 4));
            return;
        }
    }
}

void AnnotateFromMapFile(std::string& report, const std::string& mapPath)
{
    AnnotateFromFile(report, mapPath, std::string());
}

} // namespace Engine
