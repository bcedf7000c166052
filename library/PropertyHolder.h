#pragma once
// Something whose settings come from one property group; the manager keeps a set of holders and
// clears their group when that group is removed.
#include "library/Properties.h"

#include <boost/shared_ptr.hpp>

namespace tovak::properties {

class PropertyHolder {
public:
    virtual ~PropertyHolder() = default;
    const boost::shared_ptr<Properties>& group() const { return m_group; }
    virtual void set_group(const boost::shared_ptr<Properties>& group) { m_group = group; }
    // Forgets the group (its updaters registered by this holder are taken back first).
    virtual void clear_group()
    {
        if (m_group)
            m_group->remove_updaters(this);
        m_group.reset();
    }

private:
    boost::shared_ptr<Properties> m_group;
};

// Watches a manager: groups made, properties changed, holders added and removed.
class PropertyManagerListener {
public:
    virtual ~PropertyManagerListener() = default;
    virtual void group_created(Properties& group) = 0;
    virtual void property_changed(Property& property) = 0;
    virtual void holder_added(PropertyHolder& holder) = 0;
    virtual void holder_removed(PropertyHolder& holder) = 0;
};

} // namespace tovak::properties
