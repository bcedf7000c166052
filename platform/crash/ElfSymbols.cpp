/*
 * Maps an ELF file read-only and answers questions about its symbols straight from the mapping.
 * Open checks the headers and points at the symbol entries and their names; the queries depend on
 * that and find nothing without it. Names handed out point into the mapping, so they last only
 * until Close, which a new Open and the destructor both run. FunctionAt takes run-time addresses
 * and subtracts the load bias, while SegmentOf and ForEachSymbol work in file addresses.
 */
#include "platform/crash/ElfSymbols.h"

#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crash {

namespace {

using Header = ElfW(Ehdr);
using Section = ElfW(Shdr);
using Program = ElfW(Phdr);
using Symbol = ElfW(Sym);

} // namespace

ElfSymbols::~ElfSymbols() { Close(); }

// Can be run repeatedly. The mapping and name sizes keep their old values, which the queries do
// not reach while the pointers are null.
void ElfSymbols::Close()
{
    if (mMapping != nullptr)
        munmap(mMapping, mSize);
    mMapping = nullptr;
    mSymbols = nullptr;
    mSymbolCount = 0;
    mNames = nullptr;
}

bool ElfSymbols::Open(const char* path)
{
    Close();
    const int handle = open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat info { };
    if (fstat(handle, &info) != 0 || info.st_size < static_cast<off_t>(sizeof(Header))) {
        close(handle);
        return false;
    }
    mSize = static_cast<size_t>(info.st_size);
    void* mapping = mmap(nullptr, mSize, PROT_READ, MAP_PRIVATE, handle, 0);
    // The mapping stays valid after its descriptor is closed.
    close(handle);
    if (mapping == MAP_FAILED)
        return false;
    mMapping = mapping;
    const auto* bytes = static_cast<const unsigned char*>(mapping);
    const auto* header = reinterpret_cast<const Header*>(bytes);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_shoff == 0
        || header->e_shoff + static_cast<uint64_t>(header->e_shnum) * sizeof(Section) > mSize) {
        Close();
        return false;
    }
    const auto* sections = reinterpret_cast<const Section*>(bytes + header->e_shoff);
    for (unsigned i = 0; i < header->e_shnum; ++i) {
        // A symbol table's sh_link is the index of the section holding its names. A stripped
        // program has no SHT_SYMTAB section, so the loop runs out and Open fails.
        if (sections[i].sh_type != SHT_SYMTAB || sections[i].sh_link >= header->e_shnum)
            continue;
        const Section& names = sections[sections[i].sh_link];
        if (sections[i].sh_offset + sections[i].sh_size > mSize || names.sh_offset + names.sh_size > mSize)
            break;
        mSymbols = bytes + sections[i].sh_offset;
        mSymbolCount = sections[i].sh_size / sizeof(Symbol);
        mNames = reinterpret_cast<const char*>(bytes + names.sh_offset);
        mNamesSize = names.sh_size;
        return true;
    }
    Close();
    return false;
}

bool ElfSymbols::OpenRunningProgram()
{
    if (!Open("/proc/self/exe"))
        return false;
    // The load bias: where the program headers are in memory less where the file puts them.
    const auto* programs = reinterpret_cast<const Program*>(getauxval(AT_PHDR));
    const unsigned long count = getauxval(AT_PHNUM);
    mLoadBias = 0;
    for (unsigned long i = 0; programs != nullptr && i < count; ++i) {
        // PT_PHDR gives the file address of the table whose run-time address the kernel passed in
        // AT_PHDR. With 0x40 in the file and 0x555555554040 in memory the bias is 0x555555554000;
        // without such an entry it stays 0.
        if (programs[i].p_type == PT_PHDR)
            mLoadBias = reinterpret_cast<uintptr_t>(programs) - programs[i].p_vaddr;
    }
    return true;
}

const char* ElfSymbols::FunctionAt(uintptr_t address) const
{
    if (mSymbols == nullptr)
        return nullptr;
    const uintptr_t fileAddress = address - mLoadBias;
    const auto* symbols = static_cast<const Symbol*>(mSymbols);
    for (size_t i = 0; i < mSymbolCount; ++i) {
        const Symbol& symbol = symbols[i];
        if ((symbol.st_info & 0xF) != STT_FUNC || symbol.st_shndx == SHN_UNDEF)
            continue;
        // The end is exclusive: a function at 0x1200 of size 0x40 covers 0x1200 to 0x123F, and one
        // of size 0 never matches.
        if (fileAddress >= symbol.st_value && fileAddress < symbol.st_value + symbol.st_size
            && symbol.st_name < mNamesSize)
            return mNames + symbol.st_name;
    }
    return nullptr;
}

bool ElfSymbols::SegmentOf(uint64_t address, unsigned& segment, uint64_t& offset) const
{
    if (mMapping == nullptr)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(mMapping);
    const auto* header = reinterpret_cast<const Header*>(bytes);
    if (header->e_phoff + static_cast<uint64_t>(header->e_phnum) * sizeof(Program) > mSize)
        return false;
    const auto* programs = reinterpret_cast<const Program*>(bytes + header->e_phoff);
    unsigned number = 0;
    for (unsigned p = 0; p < header->e_phnum; ++p) {
        if (programs[p].p_type != PT_LOAD)
            continue;
        // Only loadable segments are numbered. With a PT_PHDR entry, then loads at 0 and 0x1000 of
        // 0x500 bytes each, address 0x1200 gives segment 2 and offset 0x200.
        ++number;
        // The size in memory is used, not the size in the file, so that zero-initialised data is
        // found too.
        if (address >= programs[p].p_vaddr && address < programs[p].p_vaddr + programs[p].p_memsz) {
            segment = number;
            offset = address - programs[p].p_vaddr;
            return true;
        }
    }
    return false;
}

void ElfSymbols::ForEachSymbol(const std::function<void(const char*, unsigned, uint64_t)>& visit) const
{
    if (mSymbols == nullptr)
        return;
    const auto* symbols = static_cast<const Symbol*>(mSymbols);
    for (size_t i = 0; i < mSymbolCount; ++i) {
        const Symbol& symbol = symbols[i];
        const int type = (symbol.st_info & 0xF);
        // Name index 0 means the symbol has no name. Symbols whose value lies in no loadable
        // segment are dropped further down.
        if ((type != STT_FUNC && type != STT_OBJECT) || symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0
            || symbol.st_name >= mNamesSize)
            continue;
        unsigned segment = 0;
        uint64_t offset = 0;
        if (SegmentOf(symbol.st_value, segment, offset))
            visit(mNames + symbol.st_name, segment, offset);
    }
}

} // namespace platform::crash
