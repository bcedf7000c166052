#pragma once
// One parameter of a stack frame of a crash record: its printed type and the values read from its
// address, outermost first. Every read is probed (or goes to a dump's memory): unreadable memory
// prints as "<bad ptr>" or "<bad string>".
#include "library/Refs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tovak {

// The debugger's basic type codes.
enum BasicType : int {
    btNoType = 0,
    btVoid = 1,
    btChar = 2,
    btWChar = 3,
    btInt = 6,
    btUInt = 7,
    btFloat = 8,
    btBCD = 9,
    btBool = 10,
    btLong = 13,
    btULong = 14,
    btCurrency = 25,
    btDate = 26,
    btVariant = 27,
    btComplex = 28,
    btBit = 29,
    btBSTR = 30,
    btHresult = 31
};

// The name of a basic type code ("unknown_type" for a code not in the list).
const char* basic_type_name(int code);

// What is known of a parameter's type: a basic type, or a user-defined type by its full name,
// under a number of pointer levels.
struct ParameterType {
    bool user_defined = false;
    int basic_type = btNoType;
    std::string type_name; // the user-defined type's full name
    int pointer_depth = 0;
};

class TypeAndValue {
public:
    // Full type names and their short forms.
    using Abbreviations = std::map<std::string, std::string>;

    // Reads `size` bytes at `address` into `out`; false when they cannot be read.
    using MemoryReader = std::function<bool(uintptr_t address, void* out, size_t size)>;

    // The parameter in this process's memory.
    TypeAndValue(const std::string& name, const ParameterType& type, uintptr_t value_address,
        const Abbreviations& abbreviations);
    // The parameter in memory read otherwise (a dump's copy of a stack).
    TypeAndValue(const std::string& name, const ParameterType& type, uintptr_t value_address,
        const Abbreviations& abbreviations, MemoryReader read);

    // Short type name (or the type name), one "*" per pointer level, a blank, the name.
    const std::string& type_text() const;
    const std::vector<std::string>& values() const;
    // The parameter as a frame line shows it: type text, " = " first value, "(" second ")".
    std::string text() const;

    struct Impl;

private:
    Refs<Impl> m_impl;
};

// The five abbreviations a call stack starts with.
TypeAndValue::Abbreviations default_abbreviations();

} // namespace tovak
