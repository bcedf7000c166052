/*
 * Holds a property's text and passes each real change first to its group, then to its manager.
 */
#include "library/Property.h"

#include "library/Properties.h"
#include "library/PropertyManager.h"

namespace tovak::properties {

Property::Property(PropertyManager* manager, const std::string& name, const std::string& value)
    : m_manager(manager), m_name(name), m_value(value)
{
}

void Property::set_value(const std::string& text)
{
    if (text == m_value)
        return;
    std::string old = m_value;
    // Stored before anyone is told, so updaters and listeners read the new text.
    m_value = text;
    if (m_group)
        m_group->property_changed(*this);
    if (m_manager)
        m_manager->property_changed(*this);
}

} // namespace tovak::properties
