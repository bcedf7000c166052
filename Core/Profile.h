#pragma once
// One player: a name and the player's state objects (properties), keyed by the registered
// factory name of their class ("class tovak::brakken::core::CampaignPlayer").
#include "Core/ProfileProperty.h"
#include "library/Factory.h"
#include "library/Object.h"

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <typeinfo>

namespace tovak::brakken::core {

class Profile : public io::Object {
public:
    using Properties = std::map<std::string, boost::shared_ptr<ProfileProperty>>;

    Profile() = default;
    explicit Profile(std::string name) : m_name(std::move(name)) { }
    ~Profile() override;

    const std::string& name() const { return m_name; }
    const Properties& properties() const { return m_properties; }

    template <class T>
    boost::shared_ptr<T> get_property() const
    {
        auto it = m_properties.find(key_of<T>());
        return it == m_properties.end() ? boost::shared_ptr<T>() : boost::dynamic_pointer_cast<T>(it->second);
    }
    template <class T>
    bool has_property() const
    {
        return m_properties.count(key_of<T>()) != 0;
    }
    template <class T>
    void set_property(const boost::shared_ptr<T>& property)
    {
        m_properties[key_of<T>()] = property;
    }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

private:
    // The name the class's factory is registered under, worked out once per class: properties are
    // looked up every frame.
    template <class T>
    static const std::string& key_of()
    {
        static const std::string key = factory_name_of(typeid(T));
        return key;
    }

    Properties m_properties;
    std::string m_name;
};

} // namespace tovak::brakken::core
