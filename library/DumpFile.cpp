/*
 * Writes and reads the crash dump format, a short header followed by tagged records with their
 * lengths. A record's length precedes its data, so the writer collects the parts of unknown size
 * in static buffers first and then sends them through Out. The reader steps from record to record
 * and decodes each one through In, a cursor that checks its bounds. The static buffers are shared
 * by all calls of write_dump_file, so two dumps must not be written at the same time.
 */
#include "library/DumpFile.h"

#include "platform/crash/SafeIo.h"

#include <cstring>

namespace tovak {

namespace {

constexpr size_t kMaxStack = 256 * 1024;
constexpr size_t kRedZone = 128;
constexpr int kMaxFrames = 512;

// The writer's storage, reserved before any fault.
char g_map[1024 * 1024];
char g_stack[kMaxStack];
// Sized by the same constant that is passed to the walk as its frame limit. The frame callback
// stores without a bounds check of its own, so the two must stay equal.
uint64_t g_frames[kMaxFrames];
char g_registers[4096];

// A failed write is remembered: m_ok stays false and later calls send nothing, so write_dump_file
// need only ask ok() once, at the end. The descriptor is not closed here; that is left to the
// caller.
class Out {
public:
    explicit Out(int handle) : m_handle(handle) { }
    void bytes(const void* data, size_t length) { m_ok = m_ok && platform::crash::WriteAll(m_handle, data, length); }
    // Shifting gives the same file on any host byte order: 0x01020304 is written as 04 03 02 01.
    void u32(uint32_t value)
    {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, 4);
    }
    void u64(uint64_t value)
    {
        u32(static_cast<uint32_t>(value));
        u32(static_cast<uint32_t>(value >> 32));
    }
    // Starts a record. Nothing checks that `length` agrees with the bytes sent afterwards, and a
    // wrong value would make the reader look for the next record in the wrong place.
    void record(uint32_t tag, uint32_t length)
    {
        u32(tag);
        u32(length);
    }
    bool ok() const { return m_ok; }

private:
    int m_handle;
    bool m_ok = true;
};

// The same byte order as Out::u64, but into memory, because the register list is built before its
// length can be written.
void put_u64(char* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
}

// Reads from a part of a string it refers to but does not copy, so the string must outlive it. The
// start must not lie beyond the end, or the unsigned result of left() would wrap to a huge number.
// A read that does not fit returns false and leaves the position where it was.
class In {
public:
    explicit In(const std::string& bytes, size_t start = 0, size_t end = std::string::npos)
        : m_bytes(bytes), m_pos(start), m_end(end == std::string::npos ? bytes.size() : end)
    {
    }
    size_t left() const { return m_end - m_pos; }
    size_t position() const { return m_pos; }
    bool u8(uint32_t& value)
    {
        if (left() < 1)
            return false;
        value = static_cast<unsigned char>(m_bytes[m_pos++]);
        return true;
    }
    bool u32(uint32_t& value)
    {
        if (left() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool u64(uint64_t& value)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        // All 8 bytes are checked before the first half is read; otherwise a value with only 4 to
        // 7 bytes left would fail with the position already moved.
        if (left() < 8 || !u32(low) || !u32(high))
            return false;
        value = low | static_cast<uint64_t>(high) << 32;
        return true;
    }
    bool text(size_t length, std::string& out)
    {
        if (left() < length)
            return false;
        out.assign(m_bytes, m_pos, length);
        m_pos += length;
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_pos;
    size_t m_end;
};

} // namespace

bool write_dump_file(int handle, const platform::crash::FaultInfo& fault)
{
    Out out(handle);
    out.bytes("TOVAKDMP", 8);
    out.u32(1);

    // The sum is 28 and must follow the fields written below. With 12 bytes of file header and 8
    // of record header, the next record starts at byte 48.
    out.record(dump_fault, 4 + 4 + 8 + 4 + 8);
    out.u32(static_cast<uint32_t>(fault.signal));
    out.u32(fault.exceptionCode);
    out.u64(fault.faultAddress);
    out.u32(static_cast<uint32_t>(fault.processId));
    out.u64(static_cast<uint64_t>(fault.threadId));

    struct Registers {
        char* data;
        size_t size;
    } registers{g_registers, 0};
    platform::crash::ForEachRegister(
        fault,
        [](const char* name, uint64_t value, void* raw) {
            Registers& list = *static_cast<Registers*>(raw);
            const size_t length = std::strlen(name);
            // An entry takes one length byte, the name and 8 value bytes, so a three-letter name
            // needs 12. A register whose name exceeds the length byte's range, or whose entry
            // would overrun the buffer, is left out whole, which keeps the list readable.
            if (length > 255 || list.size + 1 + length + 8 > sizeof(g_registers))
                return;
            list.data[list.size++] = static_cast<char>(length);
            std::memcpy(list.data + list.size, name, length);
            list.size += length;
            put_u64(list.data + list.size, value);
            list.size += 8;
        },
        &registers);
    out.record(dump_registers, static_cast<uint32_t>(registers.size));
    out.bytes(g_registers, registers.size);

    const size_t map = platform::crash::ReadMemoryMap(g_map, sizeof(g_map));
    out.record(dump_memory_map, static_cast<uint32_t>(map));
    out.bytes(g_map, map);

    // The stack from its pointer upwards, a page at a time, up to the first unreadable page. The
    // red zone below the pointer comes first: a function that calls nothing keeps its locals and
    // parameters there.
    size_t stack = 0;
    uintptr_t sp = fault.stackPointer;
    // The comparison keeps the subtraction from wrapping below zero. This read only tests that the
    // red zone is readable: the loop starts again at the lowered address, so the first byte of
    // g_stack belongs to sp.
    if (sp > kRedZone && platform::crash::ProbeRead(reinterpret_cast<const void*>(sp - kRedZone), g_stack, kRedZone))
        sp -= kRedZone;
    while (sp != 0 && stack < kMaxStack) {
        const uintptr_t at = sp + stack;
        // Each read ends at a page boundary, so an unreadable page does not cost the readable
        // bytes before it. From an address ending in 0xF80 the first part is 4096 - 3968 = 128
        // bytes, and whole pages follow.
        size_t part = 4096 - (at % 4096);
        if (part > kMaxStack - stack)
            part = kMaxStack - stack;
        if (!platform::crash::ProbeRead(reinterpret_cast<const void*>(at), g_stack + stack, part))
            break;
        stack += part;
    }
    // The 8 covers the start address. With a null stack pointer the loop does not run and the
    // record holds that address alone.
    out.record(dump_stack, static_cast<uint32_t>(8 + stack));
    out.u64(sp);
    out.bytes(g_stack, stack);

    struct Frames {
        int count;
    } frames{0};
    platform::crash::WalkFramePointers(
        fault.instruction, fault.framePointer, kMaxFrames,
        [](uintptr_t instruction, uintptr_t, void* raw) {
            Frames& list = *static_cast<Frames*>(raw);
            g_frames[list.count++] = instruction;
            return true;
        },
        &frames);
    out.record(dump_frames, static_cast<uint32_t>(frames.count * 8));
    for (int i = 0; i < frames.count; ++i)
        out.u64(g_frames[i]);
    return out.ok();
}

// Stores fields as it goes, so `out` may be partly filled when the result is false. Repeated
// register or frame records add to the lists, whereas a repeated record of another known kind
// overwrites the earlier values.
bool read_dump_file(const std::string& bytes, DumpContents& out, std::string& error)
{
    if (bytes.size() < 12 || bytes.compare(0, 8, "TOVAKDMP") != 0) {
        error = "not a dump file (no TOVAKDMP signature)";
        return false;
    }
    In header(bytes, 8);
    uint32_t version = 0;
    header.u32(version);
    if (version != 1) {
        error = "unknown dump version " + std::to_string(version);
        return false;
    }
    size_t pos = 12;
    while (pos < bytes.size()) {
        In record(bytes, pos);
        uint32_t tag = 0;
        uint32_t length = 0;
        // left() is asked after both header words have been read, so it counts only the bytes
        // behind them. Passing this test guarantees that start + length stays within the file.
        if (!record.u32(tag) || !record.u32(length) || record.left() < length) {
            error = "record at byte " + std::to_string(pos) + " runs past the end of the file";
            return false;
        }
        const size_t start = pos + 8;
        // Limiting the cursor to this record keeps a damaged inner length, such as a register name
        // longer than the record, from reading into the next one.
        In body(bytes, start, start + length);
        bool ok = true;
        uint32_t value32 = 0;
        switch (tag) {
        case dump_fault:
            ok = body.u32(value32) && body.u32(out.code) && body.u64(out.fault_address) && body.u32(out.process_id)
                && body.u64(out.thread_id);
            out.signal = static_cast<int>(value32);
            break;
        case dump_registers:
            while (ok && body.left() > 0) {
                uint32_t name_length = 0;
                std::string name;
                uint64_t value = 0;
                ok = body.u8(name_length) && body.text(name_length, name) && body.u64(value);
                if (ok)
                    out.registers.emplace_back(name, value);
            }
            break;
        case dump_memory_map:
            ok = body.text(length, out.memory_map);
            break;
        case dump_stack:
            // The && makes sure the address is read first, so left() then gives the size of the
            // stack bytes alone: 4096 for a record of 4104.
            ok = body.u64(out.stack_address) && body.text(body.left(), out.stack);
            break;
        case dump_frames:
            while (ok && body.left() > 0) {
                uint64_t frame = 0;
                ok = body.u64(frame);
                if (ok)
                    out.frames.push_back(frame);
            }
            break;
        default:
            break;
        }
        if (!ok) {
            error = "record " + std::to_string(tag) + " at byte " + std::to_string(pos) + " is damaged";
            return false;
        }
        // Moves by the stated length, not by what was decoded, so surplus bytes in a fault record
        // are skipped. The step is at least 8 bytes, so the loop ends even with empty records.
        pos = start + length;
    }
    return true;
}

} // namespace tovak
