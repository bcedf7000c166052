/*
 * Gives its owner access to one group's properties, with defaults for what is missing. Reads go
 * from float_value through value to property, which finds or adds the property and subscribes the
 * updater. Without a group, reads return the default and no updater is called.
 */
#include "library/PropertyHolder.h"

#include "library/PropertyManager.h"

#include <charconv>
#include <locale>
#include <sstream>

namespace tovak::properties {
namespace {

// The leading number of a text as the C library's atof reads it in the "C" locale: blanks, an
// optional sign, then the longest number; 0 when there is none.
float leading_number(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    bool negative = false;
    // The sign is taken by hand because std::from_chars does not accept a leading plus.
    if (first != last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';
    // The number itself takes no second sign ("--5" is not a number).
    if (first != last && (*first == '+' || *first == '-'))
        return 0;
    double number = 0;
    if (std::from_chars(first, last, number).ec != std::errc())
        return 0;
    // Text after the number is ignored: " -2.5x" gives -2.5.
    return static_cast<float>(negative ? -number : number);
}

} // namespace

PropertyHolder::PropertyHolder(PropertyManager* manager, const std::string& group_name) : m_manager(manager)
{
    if (!manager)
        return;
    // Looked up first, since creating a group replaces the entry of that name and marks the
    // manager modified.
    m_group = manager->find_group(group_name);
    if (!m_group)
        m_group = manager->create_group(group_name);
    manager->add_holder(this);
}

PropertyHolder::~PropertyHolder()
{
    if (m_group)
        m_group->remove_updaters(this);
    // The manager is held by a plain pointer, so it must outlive the holder.
    if (m_manager)
        m_manager->remove_holder(this);
}

PropertyPtr PropertyHolder::property(
    const std::string& name, const std::string& default_text, const UpdaterPtr& updater)
{
    if (!m_group)
        return PropertyPtr();
    PropertyPtr found = m_group->find(name);
    if (!found)
        found = m_group->add(name, default_text);
    // Subscribed on the holder's own group even when the property was found in a linked one; the
    // change notice travels up the links to reach it.
    if (updater)
        m_group->add_updater(name, this, updater);
    return found;
}

std::string PropertyHolder::value(const std::string& name, const std::string& default_text, const UpdaterPtr& updater)
{
    if (!m_group)
        return default_text;
    PropertyPtr found = property(name, default_text, updater);
    const std::string text = found->value();
    if (updater)
        updater->update(text);
    return text;
}

float PropertyHolder::float_value(const std::string& name, float default_value, const UpdaterPtr& updater)
{
    if (!m_group)
        return default_value;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The classic locale writes a decimal point, which leading_number expects: 0.5 becomes "0.5".
    out << default_value;
    return leading_number(value(name, out.str(), updater));
}

} // namespace tovak::properties
