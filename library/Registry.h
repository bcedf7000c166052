#pragma once
// The per-stream registry: which identities and factories a stream has already seen, and the
// coding of factory references (Registry2 for streams with header and memory streams, Registry1
// for legacy streams without header).
#include "library/ErrorInfo.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tovak {
class AbstractFactory;
}

namespace tovak::io {

class IStream;
class OStream;

struct ReadResult {
    void* object = nullptr;
    AbstractFactory* factory = nullptr;
};

class Registry {
public:
    virtual ~Registry() = default;
    virtual void clear()
    {
        clear_objects();
        clear_factories();
    }
    virtual void clear_objects() = 0;
    virtual void clear_factories() = 0;
    // Writes the identity and, for a new or untracked object, the factory reference; true when a
    // body follows.
    virtual bool write_object_id(OStream& stream, uint32_t identity, const char* name, bool untracked) = 0;
    // Reads the identity and, when a body follows, the factory reference; true when a body follows.
    virtual bool read_object_id(IStream& stream, ReadResult& result, uint32_t& identity) = 0;
    virtual void register_read_object(void* object, uint32_t identity) = 0;
    virtual void forget_read_object(uint32_t identity) = 0;
    virtual bool skip_object_id(IStream& stream) = 0;
    // Shared raw blocks share the identities of objects. A block read is registered with what made
    // it (the type of its factory, or typeid(void) for the allocator), so that a back-reference of
    // the wrong kind in a damaged file is refused instead of being used as an object or count block.
    virtual void register_read_raw_object(void* block, uint32_t identity, const std::type_info& maker) = 0;
    // What made the raw block read under `identity`; none when the identity names no raw block.
    virtual const std::type_info* raw_block_maker(uint32_t identity) const = 0;
    // How many identities were registered while reading so far: a mark for forget_registered_since.
    virtual size_t registrations() const = 0;
    // Forgets every identity registered after `mark` (what the body of a destroyed object read).
    virtual void forget_registered_since(size_t mark) = 0;
    // The count block that counted references read for the object of `identity` share (the address
    // of its use count); none before the first of them. Forgotten with the object.
    virtual void* count_block(uint32_t identity) const = 0;
    virtual void set_count_block(uint32_t identity, void* block) = 0;
};

class BasicRegistry : public Registry {
public:
    BasicRegistry();
    void clear_objects() override;
    void clear_factories() override;
    bool write_object_id(OStream& stream, uint32_t identity, const char* name, bool untracked) override;
    bool read_object_id(IStream& stream, ReadResult& result, uint32_t& identity) override;
    void register_read_object(void* object, uint32_t identity) override;
    void forget_read_object(uint32_t identity) override;
    bool skip_object_id(IStream& stream) override;
    void register_read_raw_object(void* block, uint32_t identity, const std::type_info& maker) override;
    const std::type_info* raw_block_maker(uint32_t identity) const override;
    size_t registrations() const override { return m_read_log.size(); }
    void forget_registered_since(size_t mark) override;
    void* count_block(uint32_t identity) const override;
    void set_count_block(uint32_t identity, void* block) override;

    virtual bool write_factory(OStream& stream, const char* name) = 0;
    virtual AbstractFactory* read_factory(IStream& stream, bool warn_if_missing) = 0;

    size_t factories_read() const { return m_factories.size(); }

protected:
    bool write_factory_name(OStream& stream, const char* name, uint32_t length);
    AbstractFactory* read_factory_name(IStream& stream, int32_t length, bool warn_if_missing);
    AbstractFactory* invalid_factory_id(IStream& stream, uint32_t index);
    // The 1-based index of a name written, or 0.
    uint32_t written_index(const char* name) const;

    std::unordered_map<uint32_t, void*> m_read_objects;
    std::unordered_map<uint32_t, const std::type_info*> m_raw_makers; // the raw blocks among them
    std::unordered_map<uint32_t, void*> m_count_blocks; // by object identity
    std::vector<uint32_t> m_read_log; // identities in the order read
    std::vector<AbstractFactory*> m_factories;
    std::unordered_set<uint32_t> m_written;
    std::unordered_map<std::string, uint32_t> m_written_names;
};

// Current coding: a known factory is its int32 index; a new one int32 0, int32 length, name.
class Registry2 : public BasicRegistry {
public:
    bool write_factory(OStream& stream, const char* name) override;
    AbstractFactory* read_factory(IStream& stream, bool warn_if_missing) override;
};

// Legacy coding: a new factory is int32 length and name; a known one int32 0, int32 index.
class Registry1 : public BasicRegistry {
public:
    bool write_factory(OStream& stream, const char* name) override;
    AbstractFactory* read_factory(IStream& stream, bool warn_if_missing) override;
};

class InvalidFactoryIdError : public ErrorInfo {
public:
    InvalidFactoryIdError(uint32_t index, size_t count) : m_index(index), m_count(count) { }
    size_t text(char* out, size_t size) const override;

private:
    uint32_t m_index;
    size_t m_count;
};

class InvalidFactoryNameLengthError : public ErrorInfo {
public:
    explicit InvalidFactoryNameLengthError(int32_t length) : m_length(length) { }
    size_t text(char* out, size_t size) const override;

private:
    int32_t m_length;
};

} // namespace tovak::io
