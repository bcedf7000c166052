#pragma once
// A key set from a list of names.
#include "logic/KeysHolder.h"

#include <initializer_list>

namespace logictest {

inline tovak::brakken::logic::KeysHolder keys(std::initializer_list<const char*> names)
{
    tovak::brakken::logic::KeysHolder holder;
    for (const char* name : names)
        holder.add(name);
    return holder;
}

} // namespace logictest
