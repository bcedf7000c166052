/*
 * Turns the frame addresses of a dump into texts of function, parameters and source position.
 * DescribeFrames finds the mapping that holds each address, opens its file once as a Module and
 * converts the run-time address to a file address, by which libdw finds the compile unit, the line
 * and the enclosing function. Parameter values come from the dump's stack copy: the frame pointer
 * gives FrameBase, the base gives ParameterAddress, and DumpMemory serves the bytes. Where a step
 * fails, the text keeps what was found before it, down to the bare address. Frames are walked in
 * order, since each frame pointer is read through the one before.
 */
#include "DumpFrames.h"

#include "library/TypeAndValue.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <gelf.h>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A stretch of memory that shows a file: run-time addresses from start up to but not including
// end, with offset the place in the file that start shows.
struct Mapping {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t offset = 0;
    std::string path;
};

std::vector<Mapping> ParseMemoryMap(const std::string& text)
{
    std::vector<Mapping> mappings;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Mapping mapping;
        char path[4096] = "";
        // Suppressed fields (%*s) are not counted, so 4 means both addresses, the offset and a
        // path were read. Lines without a path, or with one like "[stack]", are dropped because
        // there is no file to open. The width 4095 leaves room for the closing zero.
        if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64 " %*s %" SCNx64 " %*s %*s %4095s", &mapping.start,
                &mapping.end, &mapping.offset, path)
                == 4
            && path[0] == '/') {
            mapping.path = path;
            mappings.push_back(mapping);
        }
    }
    return mappings;
}

// A program file's debug information.
class Module {
public:
    explicit Module(const std::string& path)
    {
        // Nothing is thrown on failure: a file that cannot be opened, or has no debug information,
        // leaves mDwarf null, and FileAddress then returns false.
        mHandle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (mHandle >= 0)
            mDwarf = dwarf_begin(mHandle, DWARF_C_READ);
    }
    ~Module()
    {
        // libdw reads through the descriptor, so its handle is ended before the descriptor is
        // closed.
        if (mDwarf != nullptr)
            dwarf_end(mDwarf);
        if (mHandle >= 0)
            close(mHandle);
    }
    // A copy would end and close the same handles a second time.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Dwarf* Debug() const { return mDwarf; }

    // The file address of a run-time address inside `mapping`; false when no segment holds it.
    bool FileAddress(const Mapping& mapping, uint64_t address, uint64_t& out) const
    {
        Elf* elf = mDwarf != nullptr ? dwarf_getelf(mDwarf) : nullptr;
        size_t count = 0;
        if (elf == nullptr || elf_getphdrnum(elf, &count) != 0)
            return false;
        for (size_t i = 0; i < count; ++i) {
            GElf_Phdr header;
            if (gelf_getphdr(elf, static_cast<int>(i), &header) == nullptr || header.p_type != PT_LOAD)
                continue;
            // Mappings begin on page boundaries while a segment may begin inside a page, so its
            // offset is rounded down before comparing. With p_offset 0x2DB0 and p_align 0x1000 the
            // mapping's offset is 0x2000, below p_offset yet part of this segment. An alignment of
            // 0 leaves the offset as it is.
            const uint64_t first = header.p_offset & ~(header.p_align > 0 ? header.p_align - 1 : 0);
            if (mapping.offset >= first && mapping.offset < header.p_offset + header.p_filesz) {
                // First the place in the file, then the segment's shift from file offset to
                // address. For start 0x50000000, offset 0x2000, p_offset 0x2DB0 and p_vaddr
                // 0x3DB0, the address 0x50000E00 gives 0xE00 + 0x2000 + 0x1000 = 0x3E00. Unsigned
                // wrapping keeps the sum right even when p_vaddr is below p_offset.
                out = address - mapping.start + mapping.offset + header.p_vaddr - header.p_offset;
                return true;
            }
        }
        return false;
    }

private:
    int mHandle = -1;
    Dwarf* mDwarf = nullptr;
};

// The die `attribute` refers to, through declarations and abstract origins.
bool RefDie(Dwarf_Die* die, int attribute, Dwarf_Die& out)
{
    Dwarf_Attribute value;
    return dwarf_attr_integrate(die, attribute, &value) != nullptr && dwarf_formref_die(&value, &out) != nullptr;
}

// The name with its namespaces and classes ("tovak::math::Vector3<float>").
std::string QualifiedName(Dwarf_Die* die)
{
    Dwarf_Die declaration;
    Dwarf_Die* named = die;
    // A member function defined outside its class has a die outside that class too; only the
    // declaration it points to lies within the scopes that make up the full name.
    if (RefDie(die, DW_AT_specification, declaration) || RefDie(die, DW_AT_abstract_origin, declaration))
        named = &declaration;
    const char* name = dwarf_diename(named);
    std::string text = name != nullptr ? name : "";
    Dwarf_Die* scopes = nullptr;
    const int count = dwarf_getscopes_die(named, &scopes);
    // Entry 0 is the die itself and the rest run from the inside out, so putting each in front
    // leaves the outermost first. On an error count is negative and the plain name stays.
    for (int i = 1; i < count; ++i) {
        const int tag = dwarf_tag(&scopes[i]);
        if (tag != DW_TAG_namespace && tag != DW_TAG_structure_type && tag != DW_TAG_class_type
            && tag != DW_TAG_union_type)
            continue;
        const char* scope = dwarf_diename(&scopes[i]);
        text = std::string(scope != nullptr ? scope : "(anonymous namespace)") + "::" + text;
    }
    // libdw allocates the array and leaves it to the caller; it is still null, which free accepts,
    // if nothing was found.
    free(scopes);
    return text;
}

// What the printed type needs: pointer levels, then a basic type or a named type. Types without
// a 32-bit basic code keep their own name and print no value.
tovak::ParameterType ParameterTypeOf(Dwarf_Die* parameter)
{
    tovak::ParameterType type;
    Dwarf_Die current;
    if (!RefDie(parameter, DW_AT_type, current)) {
        type.basic_type = tovak::btNoType;
        return type;
    }
    // Each turn peels one layer: "const char*" goes pointer, const, char and ends with depth 1 and
    // btChar. The limit keeps a chain of references that loops in damaged debug information from
    // running forever.
    for (int guard = 0; guard < 64; ++guard) {
        const int tag = dwarf_tag(&current);
        Dwarf_Die next;
        switch (tag) {
        case DW_TAG_pointer_type:
        case DW_TAG_reference_type:
        case DW_TAG_rvalue_reference_type:
            ++type.pointer_depth;
            // DWARF writes void as a missing type, so a pointer to nothing named is a void*.
            if (!RefDie(&current, DW_AT_type, next)) {
                type.basic_type = tovak::btVoid;
                return type;
            }
            current = next;
            continue;
        case DW_TAG_typedef:
            // Checked before the typedef is followed, since the type behind it carries the long
            // basic_string template name.
            if (QualifiedName(&current) == "std::string") {
                type.user_defined = true;
                type.type_name = "std::string";
                return type;
            }
            [[fallthrough]];
        case DW_TAG_const_type:
        case DW_TAG_volatile_type:
        case DW_TAG_restrict_type:
            if (!RefDie(&current, DW_AT_type, next)) {
                type.basic_type = tovak::btVoid;
                return type;
            }
            current = next;
            continue;
        case DW_TAG_base_type: {
            Dwarf_Word encoding = 0;
            Dwarf_Attribute value;
            dwarf_formudata(dwarf_attr(&current, DW_AT_encoding, &value), &encoding);
            // Encoding and size must both match: an 8-byte signed integer is not btInt but goes to
            // the last branch and keeps its own name, such as "long int".
            const int size = dwarf_bytesize(&current);
            if (encoding == DW_ATE_boolean && size == 1)
                type.basic_type = tovak::btBool;
            else if ((encoding == DW_ATE_signed_char || encoding == DW_ATE_unsigned_char) && size == 1)
                type.basic_type = tovak::btChar;
            else if (encoding == DW_ATE_UTF && size == 2)
                type.basic_type = tovak::btWChar;
            else if (encoding == DW_ATE_signed && size == 4)
                type.basic_type = tovak::btInt;
            else if (encoding == DW_ATE_unsigned && size == 4)
                type.basic_type = tovak::btUInt;
            else if (encoding == DW_ATE_float && size == 4)
                type.basic_type = tovak::btFloat;
            else {
                const char* name = dwarf_diename(&current);
                type.user_defined = true;
                type.type_name = name != nullptr ? name : "";
            }
            return type;
        }
        default:
            type.user_defined = true;
            type.type_name = QualifiedName(&current);
            return type;
        }
    }
    return type;
}

// The frame base of a function at `pc` from the frame's frame pointer; false when it is kept
// some other way.
bool FrameBase(Dwarf_Die* function, uint64_t framePointer, uint64_t& base)
{
    Dwarf_Attribute attribute;
    Dwarf_Op* expression = nullptr;
    size_t length = 0;
    // Only an expression of a single operation is understood; longer ones would need a full
    // evaluator.
    if (dwarf_attr(function, DW_AT_frame_base, &attribute) == nullptr
        || dwarf_getlocation(&attribute, &expression, &length) != 0 || length != 1)
        return false;
    switch (expression[0].atom) {
    case DW_OP_call_frame_cfa:
        // With frame pointers the frame starts above the saved frame pointer and return address.
        base = framePointer + 16;
        return true;
    // Register 6 is RBP in the x86-64 DWARF numbering. The operand is stored unsigned but means a
    // signed offset, hence the cast through int64_t.
    case DW_OP_breg6:
        base = framePointer + static_cast<uint64_t>(static_cast<int64_t>(expression[0].number));
        return true;
    case DW_OP_reg6:
        base = framePointer;
        return true;
    default:
        return false;
    }
}

// The parameter's address when it lies at a fixed place in the frame at `pc`.
bool ParameterAddress(Dwarf_Die* parameter, uint64_t pc, uint64_t frameBase, uint64_t& address)
{
    Dwarf_Attribute attribute;
    Dwarf_Op* expression = nullptr;
    size_t length = 0;
    // The place may differ along the function, so the one valid at `pc`, a file address, is asked
    // for. Only DW_OP_fbreg is accepted, an offset from the frame base: base 0x7FFE1010 with
    // offset -20 gives 0x7FFE0FFC.
    if (dwarf_attr(parameter, DW_AT_location, &attribute) == nullptr
        || dwarf_getlocation_addr(&attribute, pc, &expression, &length, 1) != 1 || length != 1
        || expression[0].atom != DW_OP_fbreg)
        return false;
    address = frameBase + static_cast<uint64_t>(static_cast<int64_t>(expression[0].number));
    return true;
}

// Answers reads at run-time addresses from the dump's stack copy. It holds only a reference, so
// the dump must outlive it.
class DumpMemory {
public:
    explicit DumpMemory(const tovak::DumpContents& dump) : mDump(dump) { }

    bool Read(uint64_t address, void* out, size_t size) const
    {
        if (size == 0)
            return true;
        const uint64_t start = mDump.stack_address;
        // The order of the tests keeps the subtractions from wrapping, and size is compared with
        // what remains instead of being added to the address. With 0x100 bytes from 0x1000, 8
        // bytes at 0x10F8 are read, but 8 at 0x10FC are refused whole.
        if (address < start || address - start > mDump.stack.size() || size > mDump.stack.size() - (address - start))
            return false;
        std::memcpy(out, mDump.stack.data() + (address - start), size);
        return true;
    }

private:
    const tovak::DumpContents& mDump;
};

} // namespace

std::vector<std::string> DescribeFrames(const tovak::DumpContents& dump)
{
    const std::vector<Mapping> mappings = ParseMemoryMap(dump.memory_map);
    // Keyed by path, so the several mappings of one file share a Module, and a file that failed to
    // open is not tried again.
    std::map<std::string, std::unique_ptr<Module>> modules;
    const DumpMemory memory(dump);
    const tovak::TypeAndValue::MemoryReader read
        = [&memory](uintptr_t address, void* out, size_t size) { return memory.Read(address, out, size); };
    const tovak::TypeAndValue::Abbreviations abbreviations = tovak::default_abbreviations();

    // Each frame's frame pointer: the register for the innermost, then along the saved chain.
    bool knownFrame = false;
    uint64_t framePointer = 0;
    for (const auto& [name, value] : dump.registers) {
        if (name == "RBP") {
            knownFrame = true;
            framePointer = value;
        }
    }

    std::vector<std::string> lines;
    for (size_t i = 0; i < dump.frames.size(); ++i) {
        // The word at a frame pointer is the caller's saved one. This step comes before any lookup
        // so that the chain keeps pace with the frames even where no file is found. After one
        // failed read the flag stays false, and all further frames show parameter types without
        // values.
        if (i > 0 && knownFrame)
            knownFrame = memory.Read(framePointer, &framePointer, sizeof(framePointer));
        const uint64_t address = dump.frames[i];
        char number[32];
        std::snprintf(number, sizeof(number), "0x%08" PRIX64, address);
        std::string name = number;
        std::string parameters;
        std::string source;
        const Mapping* mapping = nullptr;
        for (const Mapping& m : mappings)
            if (address >= m.start && address < m.end)
                mapping = &m;
        uint64_t pc = 0;
        if (mapping != nullptr) {
            // The map makes an empty pointer for a new path, filled just below.
            std::unique_ptr<Module>& module = modules[mapping->path];
            if (!module)
                module = std::make_unique<Module>(mapping->path);
            Dwarf_Die unit;
            // A return address lies after its call: the call's own line is one byte back.
            if (module->Debug() != nullptr && module->FileAddress(*mapping, address - (i > 0 ? 1 : 0), pc)
                && dwarf_addrdie(module->Debug(), pc, &unit) != nullptr) {
                if (Dwarf_Line* line = dwarf_getsrc_die(&unit, pc)) {
                    int lineNumber = 0;
                    const char* file = dwarf_linesrc(line, nullptr, nullptr);
                    dwarf_lineno(line, &lineNumber);
                    if (file != nullptr)
                        source = std::string(file) + " line " + std::to_string(lineNumber);
                }
                Dwarf_Die* scopes = nullptr;
                const int count = dwarf_getscopes(&unit, pc, &scopes);
                // Scopes run from the inside out; blocks and inlined calls are passed over,
                // because the frame pointer belongs to the real function around them.
                for (int s = 0; s < count; ++s) {
                    if (dwarf_tag(&scopes[s]) != DW_TAG_subprogram)
                        continue;
                    name = QualifiedName(&scopes[s]);
                    uint64_t base = 0;
                    const bool based = knownFrame && FrameBase(&scopes[s], framePointer, base);
                    Dwarf_Die child;
                    if (dwarf_child(&scopes[s], &child) == 0) {
                        do {
                            // In a do-while, continue goes to the condition, so the walk still
                            // moves on to the next sibling.
                            if (dwarf_tag(&child) != DW_TAG_formal_parameter)
                                continue;
                            const char* parameterName = dwarf_diename(&child);
                            uint64_t at = 0;
                            const tovak::ParameterType type = ParameterTypeOf(&child);
                            const std::string shown = parameterName != nullptr ? parameterName : "";
                            if (based && ParameterAddress(&child, pc, base, at))
                                parameters += (parameters.empty() ? "" : ", ")
                                    + tovak::TypeAndValue(shown, type, at, abbreviations, read).text();
                            else // kept in a register: the type alone
                                parameters += (parameters.empty() ? "" : ", ")
                                    + tovak::TypeAndValue(shown, type, 0, abbreviations, [](uintptr_t, void*, size_t) {
                                          return false;
                                      }).type_text();
                        } while (dwarf_siblingof(&child, &child) == 0);
                    }
                    break;
                }
                free(scopes);
            }
        }
        // A frame with no function found keeps its address as the name, as in "0x00401A2C();".
        std::string text = name + "(" + parameters + ");";
        if (!source.empty())
            text += "\n      " + source;
        lines.push_back(text);
    }
    return lines;
}
