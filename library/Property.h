#pragma once
// One named property of a group: a value kept as text. Setting a new value runs the updaters
// registered for its name in its group and marks the manager modified.
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace tovak::properties {

class PropertyManager;
class Properties;

// Re-applies a property's value wherever it is used; the interface layer supplies typed ones.
class PropertyValueUpdaterBase {
public:
    virtual ~PropertyValueUpdaterBase() = default;
    virtual void update(const std::string& value) = 0;
};

class Property {
public:
    Property(PropertyManager* manager, const std::string& name, const std::string& value);

    const std::string& name() const { return m_name; }
    const std::string& value() const { return m_value; }
    Properties* group() const { return m_group; }
    PropertyManager* manager() const { return m_manager; }
    bool link() const { return m_link != 0; }

    // Nothing happens for the current text; otherwise stores it, runs the updaters of the name,
    // marks the manager modified and tells its listeners.
    void set_value(const std::string& text);

private:
    friend class Properties;
    PropertyManager* m_manager;
    std::string m_name;
    std::string m_value;
    Properties* m_group = nullptr;
    uint8_t m_link = 0;
};

using PropertyPtr = boost::shared_ptr<Property>;

} // namespace tovak::properties
