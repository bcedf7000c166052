#pragma once
// A program file's symbol table, mapped read-only. Made before any fault, it is searched inside a
// fault handler without allocating; the map-file writer reads it to list the program's symbols.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::crash {

class ElfSymbols {
public:
    ElfSymbols() = default;
    ~ElfSymbols();
    ElfSymbols(const ElfSymbols&) = delete;
    ElfSymbols& operator=(const ElfSymbols&) = delete;

    // Maps the file and finds its symbol table; false when it has none.
    bool Open(const char* path);
    // The running program's own file, with the distance between its file addresses and where
    // it is loaded.
    bool OpenRunningProgram();
    bool IsOpen() const { return mSymbols != nullptr; }

    // The name of the function whose code holds the address (a run-time address of the running
    // program), as the table holds it; null when none does.
    const char* FunctionAt(uintptr_t address) const;

    // Each defined function or object symbol: its name, the 1-based number of the loadable
    // segment holding it and its offset there.
    void ForEachSymbol(const std::function<void(const char* name, unsigned segment, uint64_t offset)>& visit) const;
    // The 1-based loadable segment holding a file address and the offset in it; false when none does.
    bool SegmentOf(uint64_t address, unsigned& segment, uint64_t& offset) const;

private:
    void Close();

    void* mMapping = nullptr;
    size_t mSize = 0;
    const void* mSymbols = nullptr; // the symbol entries
    size_t mSymbolCount = 0;
    const char* mNames = nullptr;
    size_t mNamesSize = 0;
    uintptr_t mLoadBias = 0;
};

} // namespace platform::crash
