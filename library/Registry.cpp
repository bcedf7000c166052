/*
 * Codes the identities and factory references of an object stream and keeps the tables that
 * reading and writing need. An object starts with its identity: 0 stands for no object, 1 for an
 * untracked one, and a larger number brings a factory reference only on its first appearance.
 * Factories are numbered from 1 in the order their names pass through the stream, so writer and
 * reader must add the same names in the same order. BasicRegistry holds the tables and the error
 * handling, while Registry2 and Registry1 each lay out the factory reference in their own way.
 */
#include "library/Registry.h"

#include "library/Factory.h"
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/IoLog.h"
#include "library/OStream.h"
#include "library/ThrowPoint.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tovak::io {
namespace {

// Copies `own`, cut to fit, and lets the base text continue at offset n. At most size - 1
// characters are taken so that the terminator has room: with size 8, "Invalid factory id" becomes
// "Invalid" and n is 7.
size_t print_then_base(const ErrorInfo& info, char* out, size_t size, const std::string& own)
{
    if (!out || size == 0)
        return 0;
    size_t n = own.size() < size - 1 ? own.size() : size - 1;
    std::memcpy(out, own.data(), n);
    out[n] = 0;
    return info.append_base_text(out, size, n);
}

} // namespace

size_t InvalidFactoryIdError::text(char* out, size_t size) const
{
    std::string own = "Invalid factory id (" + std::to_string(m_index) + ") while loading object. There are "
        + std::to_string(m_count) + " factories loaded at this time.";
    return print_then_base(*this, out, size, own);
}

size_t InvalidFactoryNameLengthError::text(char* out, size_t size) const
{
    std::string own = "Invalid factory name length (" + std::to_string(m_length) + ").";
    return print_then_base(*this, out, size, own);
}

BasicRegistry::BasicRegistry()
{
    m_read_objects.reserve(100);
    m_written.reserve(100);
    m_written_names.reserve(100);
}

// Factories stay known, since later objects may still name them by index. The read log restarts at
// zero, so a mark taken from registrations() before this call means nothing afterwards.
void BasicRegistry::clear_objects()
{
    m_read_objects.clear();
    m_raw_makers.clear();
    m_count_blocks.clear();
    m_read_log.clear();
    m_written.clear();
}

// Numbering starts again at 1 for both directions. The other end of the stream has to restart at
// the same point, or its indexes would name different factories.
void BasicRegistry::clear_factories()
{
    m_factories.clear();
    m_written_names.clear();
}

bool BasicRegistry::write_object_id(OStream& stream, uint32_t identity, const char* name, bool untracked)
{
    stream.put32(untracked ? 1u : identity);
    if (!stream.good())
        return false;
    // Identity 0 and an identity already written are complete in themselves: neither a factory
    // reference nor a body follows.
    if (!untracked && (identity == 0 || m_written.count(identity)))
        return false;
    if (!write_factory(stream, name))
        return false;
    // Recorded only after the factory reference is out, so a failed write does not leave the
    // identity marked as written.
    if (!untracked)
        m_written.insert(identity);
    return true;
}

bool BasicRegistry::read_object_id(IStream& stream, ReadResult& result, uint32_t& identity)
{
    identity = 0;
    uint32_t read = 0;
    if (!stream.get32(read) || read == 0)
        return false;
    identity = read;
    // Untracked objects all share identity 1, so it is never looked up; each brings its own
    // factory reference.
    if (read != 1) {
        auto it = m_read_objects.find(read);
        if (it != m_read_objects.end()) {
            result.object = it->second;
            return false;
        }
    }
    // The reference is read even when the caller preset a factory, because it occupies the stream
    // and may add a name to the table. The preset factory wins, and a missing one then gives no
    // warning.
    AbstractFactory* factory = read_factory(stream, result.factory == nullptr);
    if (!result.factory)
        result.factory = factory;
    return true;
}

void BasicRegistry::register_read_object(void* object, uint32_t identity)
{
    if (identity == 1)
        return;
    m_read_objects[identity] = object;
    // An identity can be registered again. Entries left by its earlier holder would make the new
    // object pass for a raw block or give it a foreign count block.
    m_raw_makers.erase(identity);
    m_count_blocks.erase(identity);
    m_read_log.push_back(identity);
}

// The read log keeps its entry, so positions already handed out as marks stay valid.
void BasicRegistry::forget_read_object(uint32_t identity)
{
    if (identity == 1)
        return;
    m_read_objects.erase(identity);
    m_raw_makers.erase(identity);
    m_count_blocks.erase(identity);
}

void BasicRegistry::register_read_raw_object(void* block, uint32_t identity, const std::type_info& maker)
{
    if (identity == 1)
        return;
    m_read_objects[identity] = block;
    // Keeping the address is enough, as type_info objects last until the program ends.
    m_raw_makers[identity] = &maker;
    m_count_blocks.erase(identity);
    m_read_log.push_back(identity);
}

void BasicRegistry::forget_registered_since(size_t mark)
{
    // With a mark of 5 and eight entries in the log, the identities at positions 5, 6 and 7 are
    // forgotten.
    for (size_t i = mark; i < m_read_log.size(); ++i)
        forget_read_object(m_read_log[i]);
}

void* BasicRegistry::count_block(uint32_t identity) const
{
    auto it = m_count_blocks.find(identity);
    return it == m_count_blocks.end() ? nullptr : it->second;
}

void BasicRegistry::set_count_block(uint32_t identity, void* block)
{
    // Identities 0 and 1 name no single object, so a block stored under them could be picked up by
    // an unrelated one.
    if (identity > 1)
        m_count_blocks[identity] = block;
}

const std::type_info* BasicRegistry::raw_block_maker(uint32_t identity) const
{
    auto it = m_raw_makers.find(identity);
    return it == m_raw_makers.end() ? nullptr : it->second;
}

bool BasicRegistry::skip_object_id(IStream& stream)
{
    uint32_t identity = 0;
    if (!stream.get32(identity) || identity == 0)
        return false;
    // A first appearance carries a factory reference that must be consumed even when skipping: a
    // new name in it takes the next index, and later references count on that.
    if (identity == 1 || !m_read_objects.count(identity))
        read_factory(stream, false);
    return true;
}

uint32_t BasicRegistry::written_index(const char* name) const
{
    auto it = m_written_names.find(name ? name : "");
    return it == m_written_names.end() ? 0 : it->second;
}

bool BasicRegistry::write_factory_name(OStream& stream, const char* name, uint32_t length)
{
    stream.write(name, length);
    if (!stream.good())
        return false;
    // The right side is evaluated before operator[] inserts the name, so the first name gets 1 and
    // 0 stays free to mean "not written".
    m_written_names[name] = static_cast<uint32_t>(m_written_names.size() + 1);
    return true;
}

AbstractFactory* BasicRegistry::read_factory_name(IStream& stream, int32_t length, bool warn_if_missing)
{
    // Checked before the buffer is allocated, so a damaged length cannot ask for a huge one.
    if (length <= 0 || length > 4096) {
        io_error_log() << "Invalid factory name length (" << length << ")." << std::endl;
        InvalidFactoryNameLengthError error(length);
        stream.setstate(state_fail | (stream.rdbuf() ? 0 : state_bad), &error);
        return nullptr;
    }
    // The stream holds no terminator; the extra zero byte supplies it for the lookup below.
    std::vector<char> name(static_cast<size_t>(length) + 1, 0);
    if (!stream.read(name.data(), static_cast<size_t>(length))) {
        io_error_log() << "Reading factory name failed." << std::endl;
        return nullptr;
    }
    AbstractFactory* factory = find_factory(name.data());
    // An unknown factory is stored as null too. Leaving it out would shift the index of every
    // factory read after it.
    m_factories.push_back(factory);
    if (!factory && warn_if_missing)
        io_warning_log() << "`" << name.data() << "' factory not found." << std::endl;
    return factory;
}

// Logs the index, fails the stream with a matching error and returns null, so callers can return
// its result directly.
AbstractFactory* BasicRegistry::invalid_factory_id(IStream& stream, uint32_t index)
{
    io_error_log() << "Invalid factory id (" << index << ") while loading object. There are " << m_factories.size()
                   << " factories loaded at the time." << std::endl;
    InvalidFactoryIdError error(index, m_factories.size());
    stream.setstate(state_fail | (stream.rdbuf() ? 0 : state_bad), &error);
    return nullptr;
}

// The first use of "Abc" writes 0, 3 and the three letters; if it became factory 1, each later use
// writes just 1.
bool Registry2::write_factory(OStream& stream, const char* name)
{
    uint32_t index = written_index(name);
    if (index == 0) {
        if (!name || !*name) {
            throw_traced(ThrowPoint{"Registry2", 45, "tovak::io::Registry2::write_factory"},
                Exception("Invalid attempt to store empty factory name."));
        }
        uint32_t length = static_cast<uint32_t>(std::strlen(name));
        stream.put32(0u);
        stream.put32(length);
        if (!stream.good() || !write_factory_name(stream, name, length)) {
            io_error_log() << "Failed to write factory name." << std::endl;
            return false;
        }
        return true;
    }
    stream.put32(index);
    if (!stream.good()) {
        io_error_log() << "Failed to write factory id." << std::endl;
        return false;
    }
    return true;
}

AbstractFactory* Registry2::read_factory(IStream& stream, bool warn_if_missing)
{
    uint32_t index = 0;
    if (!stream.get32(index))
        return nullptr;
    if (index != 0) {
        // The entry may be null, when the name was read earlier but no factory was found for it.
        if (index <= m_factories.size())
            return m_factories[index - 1];
        return invalid_factory_id(stream, index);
    }
    int32_t length = 0;
    if (!stream.get32(length)) {
        io_error_log() << "Failed to read factory name length." << std::endl;
        return nullptr;
    }
    return read_factory_name(stream, length, warn_if_missing);
}

// The first use of "Abc" writes 3 and the letters, a later one 0 and its index. An empty name must
// be refused, because its length 0 would read as the mark of a known factory.
bool Registry1::write_factory(OStream& stream, const char* name)
{
    uint32_t index = written_index(name);
    if (index == 0) {
        if (!name || !*name) {
            throw_traced(ThrowPoint{"Registry1", 43, "tovak::io::Registry1::write_factory"},
                Failure("Invalid attempt to store empty factory name."));
        }
        uint32_t length = static_cast<uint32_t>(std::strlen(name));
        stream.put32(length);
        if (!stream.good() || !write_factory_name(stream, name, length)) {
            io_error_log() << "Failed to write factory name." << std::endl;
            return false;
        }
        return true;
    }
    stream.put32(0u);
    stream.put32(index);
    if (!stream.good()) {
        io_error_log() << "Failed to write factory id." << std::endl;
        return false;
    }
    return true;
}

AbstractFactory* Registry1::read_factory(IStream& stream, bool warn_if_missing)
{
    int32_t value = 0;
    if (!stream.get32(value))
        return nullptr;
    // Negative values also go this way and are refused there as invalid lengths.
    if (value != 0)
        return read_factory_name(stream, value, warn_if_missing);
    uint32_t index = 0;
    if (!stream.get32(index)) {
        io_error_log() << "Failed to read factory id." << std::endl;
        return nullptr;
    }
    // Unlike in Registry2, index 0 can arrive here, and index - 1 would then wrap around.
    if (index >= 1 && index <= m_factories.size())
        return m_factories[index - 1];
    return invalid_factory_id(stream, index);
}

} // namespace tovak::io
