#pragma once
// Counted references and boost shared pointers in object streams. A counted reference is written
// as its object, then its count block as a shared raw block of 4 bytes named "long" (always 0:
// only its identity matters), so references to one object come back sharing one object and one
// count block. Shared pointers are paired with counted references per stream, so copies of one
// shared pointer come back as one object with one owner group.
#include "library/BoostRegistry.h"
#include "library/Factory.h"
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/Refs.h"
#include "library/Registry.h"
#include "library/StreamValues.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <typeinfo>

namespace tovak::io {

template <class T>
void write_refs(OStream& stream, const Refs<T>& refs)
{
    const T* object = refs.get();
    stream.write_object(object, object ? factory_name_of(typeid(*object)) : factory_name_of(typeid(T)));
    PtrRefs* block = refs.refs();
    if (!block) {
        stream.write_raw_object(nullptr, sizeof(int32_t), "long");
        return;
    }
    // Only the block's identity matters: its stored use count is always 0.
    struct Restore {
        PtrRefs* block;
        int32_t count;
        ~Restore() { block->m_use_count = count; }
    } restore{block, block->m_use_count};
    block->m_use_count = 0;
    stream.write_raw_object(RefsIoFactory<T>::use_count_address(block), sizeof(int32_t), "long");
}

template <class T>
void read_refs(IStream& stream, Refs<T>& target)
{
    Object* read = stream.read_counted_object();
    const bool object_new = stream.last_object_new();
    const uint32_t identity = stream.last_object_identity();
    Registry& registry = stream.ensure_registry();
    T* object = read ? dynamic_cast<T*>(read) : nullptr;
    // A new object that is not kept leaves the stream's table with what its body read, and goes
    // (through its count block when references inside its own body made one).
    auto drop_new_object = [&] {
        if (!object_new)
            return;
        stream.forget_last_object();
        if (!stream.discard_held_object(identity))
            delete read;
    };
    if (read && !object) {
        drop_new_object();
        stream.fail("Counted reference to an object of another class.");
        return;
    }
    RefsIoFactory<T> factory(object);
    void* use_count;
    try {
        use_count = stream.read_raw_object(&factory);
    } catch (...) {
        drop_new_object();
        throw;
    }
    const bool block_new = use_count && stream.last_raw_object_new();
    PtrRefs* block = use_count ? RefsIoFactory<T>::block_of(use_count) : nullptr;
    // Each object has one count block, made with the first reference to it that the stream holds:
    // the reference that holds it, or one inside its own body that points back to it while it is
    // still being read (a cycle, or a child's pointer to its parent). Every later reference names
    // that block. Anything else would delete the object twice.
    void* known = object ? registry.count_block(identity) : nullptr;
    bool consistent;
    if (!object) {
        consistent = !block;
    } else if (!block) {
        consistent = object_new && !known;
    } else if (block_new) {
        consistent = !known && (object_new || stream.counted_object_in_progress(identity));
    } else {
        consistent = known == use_count;
    }
    if (!consistent) {
        if (block_new) {
            stream.forget_last_raw_object();
            block->destroy();
        }
        drop_new_object();
        stream.fail("Counted reference does not match its object.");
        return;
    }
    if (!stream.good() && object_new && !block) {
        drop_new_object();
        return;
    }
    target.reset(object, block);
    if (block_new) {
        registry.set_count_block(identity, use_count);
        // An object still being read stays alive until the reference that holds it is complete.
        if (!object_new)
            stream.hold_count_block(identity, use_count, object);
    }
    if (object_new)
        stream.release_count_block(identity);
}

template <class T>
void write_shared(OStream& stream, const boost::shared_ptr<T>& shared)
{
    stream::BoostRegistry& registry = stream.boost_registry();
    Refs<T> refs = registry.find_refs(shared);
    if (!refs && shared)
        refs = registry.add_new(shared);
    write_refs(stream, refs);
}

template <class T>
void read_shared(IStream& stream, boost::shared_ptr<T>& target)
{
    Refs<T> refs;
    read_refs(stream, refs);
    if (!refs) {
        target.reset();
        return;
    }
    stream::BoostRegistry& registry = stream.boost_registry();
    boost::shared_ptr<T> known = registry.find_shared(refs);
    if (known) {
        target = known;
        return;
    }
    // An object that counted references read from this stream already own cannot be handed to a
    // shared pointer as well: both would delete it.
    const int32_t held_by_stream = stream.holds_count_block(RefsIoFactory<T>::use_count_address(refs.refs())) ? 1 : 0;
    if (refs.use_count() != 1 + held_by_stream) {
        target.reset();
        stream.fail("Shared pointer to an object held by counted references.");
        return;
    }
    boost::shared_ptr<T> owner(refs.get());
    registry.add(owner, refs);
    target = owner;
}

template <class T>
void read_weak(IStream& stream, boost::weak_ptr<T>& target)
{
    boost::shared_ptr<T> shared;
    read_shared(stream, shared);
    if (shared)
        stream.keep_alive_set().insert(shared);
    target = shared;
}

template <class T>
void write_weak(OStream& stream, const boost::weak_ptr<T>& weak)
{
    write_shared(stream, weak.lock());
}

// The element forms of containers of shared objects.
template <class T>
void write_value(OStream& s, const Refs<T>& refs)
{
    write_refs(s, refs);
}
template <class T>
bool read_value(IStream& s, Refs<T>& refs)
{
    read_refs(s, refs);
    return s.good();
}
template <class T>
void write_value(OStream& s, const boost::shared_ptr<T>& shared)
{
    write_shared(s, shared);
}
template <class T>
bool read_value(IStream& s, boost::shared_ptr<T>& shared)
{
    read_shared(s, shared);
    return s.good();
}
template <class T>
void write_value(OStream& s, const boost::weak_ptr<T>& weak)
{
    write_weak(s, weak);
}
template <class T>
bool read_value(IStream& s, boost::weak_ptr<T>& weak)
{
    read_weak(s, weak);
    return s.good();
}

} // namespace tovak::io
