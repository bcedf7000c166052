#pragma once
// Counted references and boost shared pointers in object streams. A counted reference is written
// as its object, then its count block as a shared raw block of 4 bytes named "long" (always 0:
// only its identity matters), so references to one object come back sharing one object and one
// count block. Shared pointers are paired with counted references per stream, so copies of one
// shared pointer come back as one object with one owner group.
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <typeinfo>

#include "library/BoostRegistry.h"
#include "library/Factory.h"
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/Refs.h"
#include "library/Registry.h"
#include "library/StreamValues.h"

namespace tovak::io {

template <class T>
void write_refs(OStream& stream, const Refs<T>& refs) {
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
void read_refs(IStream& stream, Refs<T>& target) {
  Object* read = stream.read_object();
  bool object_new = stream.last_object_new();
  uint32_t identity = stream.last_object_identity();
  T* object = read ? dynamic_cast<T*>(read) : nullptr;
  auto drop_new_object = [&] {
    if (object_new) {
      stream.ensure_registry().forget_read_object(identity);
      delete read;
    }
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
  PtrRefs* block = use_count ? RefsIoFactory<T>::block_of(use_count) : nullptr;
  // A new object comes with a new count block, a known one with the block it was read with.
  bool consistent = true;
  if (object && block) {
    auto* typed = dynamic_cast<typename RefsIoFactory<T>::Block*>(block);
    consistent = stream.last_raw_object_new() == object_new && typed && typed->get() == object;
  } else if (block) {
    consistent = false;
  } else if (object && !object_new) {
    consistent = false;  // a second count block for a known object would delete it twice
  }
  if (!consistent) {
    if (block && stream.last_raw_object_new()) block->destroy();
    drop_new_object();
    stream.fail("Counted reference does not match its object.");
    return;
  }
  if (!stream.good() && object_new && !block) {
    drop_new_object();
    return;
  }
  target.reset(object, block);
}

template <class T>
void write_shared(OStream& stream, const boost::shared_ptr<T>& shared) {
  stream::BoostRegistry& registry = stream.boost_registry();
  Refs<T> refs = registry.find_refs(shared);
  if (!refs && shared) refs = registry.add_new(shared);
  write_refs(stream, refs);
}

template <class T>
void read_shared(IStream& stream, boost::shared_ptr<T>& target) {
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
  if (refs.use_count() != 1) {
    target.reset();
    stream.fail("Shared pointer to an object held by counted references.");
    return;
  }
  boost::shared_ptr<T> owner(refs.get());
  registry.add(owner, refs);
  target = owner;
}

template <class T>
void read_weak(IStream& stream, boost::weak_ptr<T>& target) {
  boost::shared_ptr<T> shared;
  read_shared(stream, shared);
  if (shared) stream.keep_alive_set().insert(shared);
  target = shared;
}

template <class T>
void write_weak(OStream& stream, const boost::weak_ptr<T>& weak) {
  write_shared(stream, weak.lock());
}

// The element forms of containers of shared objects.
template <class T>
void write_value(OStream& s, const Refs<T>& refs) {
  write_refs(s, refs);
}
template <class T>
bool read_value(IStream& s, Refs<T>& refs) {
  read_refs(s, refs);
  return s.good();
}
template <class T>
void write_value(OStream& s, const boost::shared_ptr<T>& shared) {
  write_shared(s, shared);
}
template <class T>
bool read_value(IStream& s, boost::shared_ptr<T>& shared) {
  read_shared(s, shared);
  return s.good();
}
template <class T>
void write_value(OStream& s, const boost::weak_ptr<T>& weak) {
  write_weak(s, weak);
}
template <class T>
bool read_value(IStream& s, boost::weak_ptr<T>& weak) {
  read_weak(s, weak);
  return s.good();
}

}  // namespace tovak::io
