/*
 * Stores and releases the pairs behind the header's templates.
 */
#include "library/BoostRegistry.h"

namespace tovak::io::stream {

void BoostRegistry::store(const void* object, boost::shared_ptr<void> shared, PtrRefs* refs)
{
    Entry& entry = m_entries[object];
    // A new entry has no block yet. add() takes its count before this release, so pairing the same
    // block again never drops its last count.
    if (entry.refs)
        entry.refs->release_weak();
    entry.shared = std::move(shared);
    entry.refs = refs;
}

BoostRegistry::~BoostRegistry()
{
    for (auto& item : m_entries) {
        if (item.second.refs)
            item.second.refs->release_weak();
        item.second.refs = nullptr;
    }
    m_entries.clear(); // the shared pointers go last
}

} // namespace tovak::io::stream
