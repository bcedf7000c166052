#pragma once
// Typed value updaters: each holds one setter and calls it with a property's text converted to
// the setter's type. A text that does not convert calls nothing. The reading of a type is given
// by a specialisation of PropertyTextReader (texts here; points, sizes and colours in the
// interface layer).
#include "library/Property.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <string>
#include <type_traits>

namespace tovak::properties {

template <class T>
struct PropertyTextReader;

// Texts are passed on unchanged.
template <>
struct PropertyTextReader<std::string> {
    static bool read(const std::string& text, std::string& value)
    {
        value = text;
        return true;
    }
};

template <class Arg>
class PropertyValueUpdater : public PropertyValueUpdaterBase {
public:
    using Value = std::remove_cvref_t<Arg>;
    using Setter = boost::function<void(Arg)>;

    explicit PropertyValueUpdater(Setter setter) : m_setter(std::move(setter)) { }

    void update(const std::string& text) override
    {
        Value value{};
        if (m_setter && PropertyTextReader<Value>::read(text, value))
            m_setter(value);
    }

private:
    Setter m_setter;
};

// An updater calling object->function(value).
template <class Object, class Arg>
boost::shared_ptr<PropertyValueUpdaterBase> make_value_updater(void (Object::*function)(Arg), Object* object)
{
    return boost::make_shared<PropertyValueUpdater<Arg>>([object, function](Arg value) { (object->*function)(value); });
}

} // namespace tovak::properties
