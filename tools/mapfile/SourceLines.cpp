#include "SourceLines.h"

#include <algorithm>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <unordered_map>

namespace {

struct Row {
    uint64_t address = 0;
    std::string file;
    int line = 0;
};

// The rows of one unit's line table that hold a line: of several rows at one address the last
// is the one in force; a row repeating the line before it adds nothing.
void ReadUnitRows(Dwarf_Die& unit, std::vector<Row>& rows)
{
    Dwarf_Lines* lines = nullptr;
    size_t count = 0;
    if (dwarf_getsrclines(&unit, &lines, &count) != 0)
        return;
    // Names relative to the folder the unit was compiled in are made whole.
    Dwarf_Attribute attribute;
    const char* compiledIn = dwarf_formstring(dwarf_attr(&unit, DW_AT_comp_dir, &attribute));
    const std::filesystem::path folder = compiledIn != nullptr ? compiledIn : "";
    // The table hands out one name per file of the unit: each is made whole once.
    std::unordered_map<const char*, std::string> wholeNames;
    auto wholeName = [&](const char* file) -> const std::string& {
        auto [entry, added] = wholeNames.try_emplace(file);
        if (added)
            entry->second = (folder / file).lexically_normal().string();
        return entry->second;
    };
    std::vector<Row> sequence;
    auto endSequence = [&] {
        for (size_t r = 0; r < sequence.size(); ++r)
            if (r == 0 || sequence[r - 1].file != sequence[r].file || sequence[r - 1].line != sequence[r].line)
                rows.push_back(sequence[r]);
        sequence.clear();
    };
    for (size_t i = 0; i < count; ++i) {
        Dwarf_Line* line = dwarf_onesrcline(lines, i);
        Dwarf_Addr address = 0;
        int number = 0;
        bool last = false;
        const char* file = dwarf_linesrc(line, nullptr, nullptr);
        if (dwarf_lineaddr(line, &address) != 0 || dwarf_lineno(line, &number) != 0 || file == nullptr
            || dwarf_lineendsequence(line, &last) != 0)
            continue;
        if (last) {
            endSequence();
            continue;
        }
        if (number <= 0)
            continue;
        if (!sequence.empty() && sequence.back().address == address)
            sequence.pop_back();
        sequence.push_back(Row{address, wholeName(file), number});
    }
    endSequence();
}

} // namespace

std::map<std::string, std::vector<SourceLine>> ReadSourceLines(const char* program)
{
    std::vector<Row> rows;
    const int handle = open(program, O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return {};
    if (Dwarf* dwarf = dwarf_begin(handle, DWARF_C_READ)) {
        Dwarf_Off offset = 0;
        Dwarf_Off next = 0;
        size_t headerSize = 0;
        while (dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
            Dwarf_Die unit;
            if (dwarf_offdie(dwarf, offset + headerSize, &unit) != nullptr)
                ReadUnitRows(unit, rows);
            offset = next;
        }
        dwarf_end(dwarf);
    }
    close(handle);
    // Code of a header's inline function that the linker kept once is listed by every unit that
    // used it: one row per address.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.address < b.address; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.address == b.address; }),
        rows.end());
    std::map<std::string, std::vector<SourceLine>> files;
    for (const Row& row : rows)
        files[row.file].push_back(SourceLine{row.line, row.address});
    return files;
}
