#pragma once
// Class names as the program prints them in logs, error boxes and stream factory names: the word
// "class", a blank and the fully qualified name ("class tovak::Exception").
#include <string>
#include <typeinfo>

namespace tovak {

std::string type_name(const std::type_info& type);

template <class T>
std::string type_name_of(const T& object)
{
    return type_name(typeid(object));
}

} // namespace tovak
