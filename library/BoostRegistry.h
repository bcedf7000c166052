#pragma once
// Per stream: each object held by boost shared pointers, paired with the counted reference the
// stream keeps it under, so a shared object is written once and read back as one object.
// The registry holds one count of each block it knows; when it goes it gives back only the weak
// count, so an object owned by shared pointers is never deleted through its count block.
#include "library/Refs.h"

#include <boost/shared_ptr.hpp>
#include <unordered_map>

namespace tovak::io::stream {

class BoostRegistry {
public:
    BoostRegistry() = default;
    BoostRegistry(const BoostRegistry&) = delete;
    BoostRegistry& operator=(const BoostRegistry&) = delete;
    virtual ~BoostRegistry();

    // The counted reference paired with the object of `shared` (a copy), or an empty one.
    template <class T>
    Refs<T> find_refs(const boost::shared_ptr<T>& shared) const
    {
        auto it = m_entries.find(static_cast<const void*>(shared.get()));
        if (!shared || it == m_entries.end())
            return Refs<T>();
        return Refs<T>(shared.get(), it->second.refs);
    }

    // The shared pointer paired with the object of `refs`, or an empty one.
    template <class T>
    boost::shared_ptr<T> find_shared(const Refs<T>& refs) const
    {
        auto it = m_entries.find(static_cast<const void*>(refs.get()));
        if (!refs || it == m_entries.end())
            return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(it->second.shared);
    }

    // Whether shared pointers paired here own the object at `object`.
    bool knows(const void* object) const { return object && m_entries.count(object) != 0; }

    // Pairs `shared` with `refs` (replacing an earlier pair); the registry takes one count.
    template <class T>
    void add(const boost::shared_ptr<T>& shared, const Refs<T>& refs)
    {
        if (!shared || !refs)
            return;
        refs.refs()->add_ref();
        store(static_cast<const void*>(shared.get()), boost::shared_ptr<void>(shared), refs.refs());
    }

    // Pairs `shared` with a new count block for its object, whose counts (1 and 1) belong to the
    // registry; answers a counted reference to it.
    template <class T>
    Refs<T> add_new(const boost::shared_ptr<T>& shared)
    {
        if (!shared)
            return Refs<T>();
        PtrRefs* block = new PtrRefsImpl<T*, CheckedDeleter<T>>(shared.get());
        store(static_cast<const void*>(shared.get()), boost::shared_ptr<void>(shared), block);
        return Refs<T>(shared.get(), block);
    }

private:
    struct Entry {
        boost::shared_ptr<void> shared;
        PtrRefs* refs = nullptr;
    };
    void store(const void* object, boost::shared_ptr<void> shared, PtrRefs* refs);

    std::unordered_map<const void*, Entry> m_entries;
};

} // namespace tovak::io::stream
