/*
 * Turns one parameter of a stack frame into printable text: a type such as "int* p" and the values
 * found by following its pointers. The constructor does all the work, building the type text and
 * then walking from the parameter's address down its pointer levels; the accessors afterwards only
 * hand out or join the stored results. Every access to the examined memory goes through the reader
 * given at construction, so the same walk serves live memory and a dump. A failed read becomes a
 * marker in the value list and ends the walk there.
 */
#include "library/TypeAndValue.h"

#include "platform/CodePage.h"
#include "platform/crash/SafeIo.h"

#include <algorithm>
#include <sstream>

namespace tovak {

namespace {

// Limits, in characters, both the scan for a terminator and the length taken from a string object,
// so a garbage pointer or length cannot cause an endless scan or a huge allocation.
constexpr size_t kMaxString = 1024;

const char* const kBadPtr = "<bad ptr>";
const char* const kBadString = "<bad string>";

// A zero-ended text of `unit`-sized characters at `address`; false when it cannot be read.
template <class Unit>
bool read_text(const TypeAndValue::MemoryReader& read, uintptr_t address, std::basic_string<Unit>& text)
{
    text.clear();
    for (size_t i = 0; i < kMaxString; ++i) {
        Unit c{};
        // Reading one unit at a time lets a text that ends just before unreadable memory still
        // succeed; a larger block read would cross the boundary and fail.
        if (!read(address + i * sizeof(Unit), &c, sizeof(Unit)))
            return false;
        if (c == 0)
            return true;
        text += c;
    }
    // No terminator within the limit still counts as success: the text is cut at 1024 characters,
    // with no mark of the cut.
    return true;
}

bool read_live_memory(uintptr_t address, void* out, size_t size)
{
    return platform::crash::ProbeRead(reinterpret_cast<const void*>(address), out, size);
}

std::string pointer_text(uintptr_t pointer)
{
    // Streams differ in how they print a null pointer, so null gets a fixed form.
    if (pointer == 0)
        return "0x00000000";
    std::ostringstream out;
    out << reinterpret_cast<const void*>(pointer);
    return out.str();
}

} // namespace

struct TypeAndValue::Impl {
    std::string type_text;
    std::string type_name;
    std::string short_type_name;
    std::string symbol_name;
    int pointer_depth = 0;
    uintptr_t value_address = 0;
    bool user_defined = false;
    int basic_type = btNoType;
    std::vector<std::string> values;
    MemoryReader read;

    bool read_word(uintptr_t address, uintptr_t& value) const { return read(address, &value, sizeof(value)); }
    template <class T>
    bool read_value(uintptr_t address, T& value) const
    {
        return read(address, &value, sizeof(T));
    }
    bool readable(uintptr_t address, size_t size) const
    {
        // The buffer bounds the probe: at most 8 bytes are tested, whatever size is asked for.
        unsigned char bytes[8];
        return read(address, bytes, std::min(size, sizeof(bytes)));
    }
    void read_values(uintptr_t address, int depth);
    void read_basic(uintptr_t address);
    void read_user_defined(uintptr_t address);
};

// Each call handles one pointer level, appends its value and recurses with one level less. An
// int** gives three values: the outer pointer, the inner pointer and the int. The depth must not
// start below zero, since zero is what ends the recursion.
void TypeAndValue::Impl::read_values(uintptr_t address, int depth)
{
    // The last pointer level of a character type is shown as quoted text in place of the address,
    // so char* gives one value and char** gives a pointer followed by the text.
    if (depth == 1 && !user_defined && (basic_type == btChar || basic_type == btWChar)) {
        uintptr_t text_address = 0;
        // An unreadable pointer, or one whose first target byte is unreadable, is a bad pointer; a
        // text that starts readable but fails later is a bad string.
        if (!read_word(address, text_address) || !readable(text_address, 1)) {
            values.push_back(kBadPtr);
            return;
        }
        if (basic_type == btChar) {
            std::string text;
            values.push_back(read_text(read, text_address, text) ? "\"" + text + "\"" : kBadString);
        } else {
            std::u16string text;
            if (!read_text(read, text_address, text)) {
                values.push_back(kBadString);
                return;
            }
            // Units are read as 16 bits whatever the size of the host's wchar_t, then widened one
            // by one for the conversion.
            values.push_back("\"" + platform::WideToCp1251(std::wstring(text.begin(), text.end())) + "\"");
        }
        return;
    }
    if (depth == 0) {
        if (user_defined)
            read_user_defined(address);
        else
            read_basic(address);
        return;
    }
    uintptr_t pointer = 0;
    if (!read_word(address, pointer)) {
        values.push_back(kBadPtr);
        return;
    }
    values.push_back(pointer_text(pointer));
    read_values(pointer, depth - 1);
}

void TypeAndValue::Impl::read_basic(uintptr_t address)
{
    // No case below reads more than 4 bytes, so this one probe covers them and their own results
    // go unchecked.
    if (!readable(address, 4)) {
        values.push_back(kBadPtr);
        return;
    }
    switch (basic_type) {
    case btChar: {
        char c = 0;
        read_value(address, c);
        values.push_back(std::string("'") + c + "'");
        break;
    }
    case btWChar: {
        uint16_t c = 0;
        read_value(address, c);
        // Printed as the unit's number, not as a character: "A" gives 65.
        values.push_back(std::to_string(c));
        break;
    }
    case btInt:
    case btLong:
    case btHresult: {
        // Long is taken as 32 bits even where the host's long is wider. An HRESULT prints as
        // signed decimal, so 0x80004005 appears as -2147467259.
        int32_t v = 0;
        read_value(address, v);
        values.push_back(std::to_string(v));
        break;
    }
    case btUInt:
    case btULong: {
        uint32_t v = 0;
        read_value(address, v);
        values.push_back(std::to_string(v));
        break;
    }
    case btFloat: {
        float v = 0;
        read_value(address, v);
        std::ostringstream out;
        out << v;
        values.push_back(out.str());
        break;
    }
    case btBool: {
        // Read as a byte because a bool object holding anything but 0 or 1 is undefined; any
        // nonzero byte prints as true.
        unsigned char v = 0;
        read_value(address, v);
        values.push_back(v != 0 ? "true" : "false");
        break;
    }
    // Other types add no value, so a void* shows only its address.
    default:
        break;
    }
}

void TypeAndValue::Impl::read_user_defined(uintptr_t address)
{
    const bool float_triple = type_name == "tovak::math::Vector3<float>" || type_name == "tovak::math::Point3<float>";
    const bool int_triple = type_name == "tovak::math::Vector3<int>" || type_name == "tovak::math::Point3<int>";
    const bool text = type_name == "std::string" || type_name == "std::basic_string<char>";
    // An unlisted class adds nothing; a pointer to one still shows the address pushed by the level
    // above.
    if (!float_triple && !int_triple && !text)
        return;
    if (!readable(address, 4)) {
        values.push_back(kBadPtr);
        return;
    }
    std::ostringstream out;
    if (text) {
        // The string's characters through its data pointer and length.
        uintptr_t data = 0;
        // Relies on the string object starting with its data pointer, followed by its length in
        // one word.
        uintptr_t length = 0;
        if (!read_word(address, data) || !read_word(address + sizeof(uintptr_t), length)) {
            values.push_back(kBadPtr);
            return;
        }
        std::string characters(std::min<uintptr_t>(length, kMaxString), '\0');
        if (!read(data, characters.data(), characters.size())) {
            values.push_back(kBadPtr);
            return;
        }
        values.push_back("\"" + characters + "\"");
        return;
    }
    if (float_triple) {
        float v[3] = {};
        // T is the whole array here, so all 12 bytes are read at once or the triple is reported as
        // bad.
        if (!read_value(address, v)) {
            values.push_back(kBadPtr);
            return;
        }
        out << "{" << v[0] << ", " << v[1] << ", " << v[2] << "}";
    } else {
        int32_t v[3] = {};
        if (!read_value(address, v)) {
            values.push_back(kBadPtr);
            return;
        }
        out << "{" << v[0] << ", " << v[1] << ", " << v[2] << "}";
    }
    values.push_back(out.str());
}

const char* basic_type_name(int code)
{
    switch (code) {
    case btNoType:
        return "no_type";
    case btVoid:
        return "void";
    case btChar:
        return "char";
    case btWChar:
        return "WCHAR";
    case btInt:
        return "int";
    case btUInt:
        return "UINT";
    case btFloat:
        return "float";
    case btBCD:
        return "BCD";
    case btBool:
        return "bool";
    case btLong:
        return "long";
    case btULong:
        return "ULONG";
    case btCurrency:
        return "currency";
    case btDate:
        return "date";
    case btVariant:
        return "variant";
    case btComplex:
        return "complex";
    case btBit:
        return "bit";
    case btBSTR:
        return "BSTR";
    case btHresult:
        return "HRESULT";
    default:
        return "unknown_type";
    }
}

TypeAndValue::TypeAndValue(
    const std::string& name, const ParameterType& type, uintptr_t value_address, const Abbreviations& abbreviations)
    : TypeAndValue(name, type, value_address, abbreviations, read_live_memory)
{
}

TypeAndValue::TypeAndValue(const std::string& name, const ParameterType& type, uintptr_t value_address,
    const Abbreviations& abbreviations, MemoryReader read)
    : m_impl(new Impl)
{
    Impl& impl = *m_impl;
    // The reader must be in place before read_values runs at the end.
    impl.read = std::move(read);
    impl.symbol_name = name;
    impl.user_defined = type.user_defined;
    impl.basic_type = type.basic_type;
    impl.pointer_depth = type.pointer_depth;
    impl.value_address = value_address;
    // The full name is kept beside the short one because read_user_defined compares full names.
    // Vector3<float> at depth 1 named "v" prints as "Vector3F* v".
    impl.type_name = type.user_defined ? type.type_name : basic_type_name(type.basic_type);
    const auto found = abbreviations.find(impl.type_name);
    impl.short_type_name = found != abbreviations.end() ? found->second : impl.type_name;
    impl.type_text = impl.short_type_name + std::string(static_cast<size_t>(type.pointer_depth), '*') + " " + name;
    impl.read_values(value_address, type.pointer_depth);
}

const std::string& TypeAndValue::type_text() const { return m_impl->type_text; }

const std::vector<std::string>& TypeAndValue::values() const { return m_impl->values; }

std::string TypeAndValue::text() const
{
    std::string out = type_text();
    const std::vector<std::string>& list = values();
    if (!list.empty())
        out += " = " + list[0];
    // Only the first two values are shown: an int* to 5 reads as "int* p = address(5)". Deeper
    // levels remain available through values().
    if (list.size() > 1)
        out += "(" + list[1] + ")";
    return out;
}

TypeAndValue::Abbreviations default_abbreviations()
{
    // Keys must equal the full type name exactly; a name without an entry is printed unshortened.
    return {{"std::string", "string"}, {"tovak::math::Vector3<float>", "Vector3F"},
        {"tovak::math::Vector3<int>", "Vector3I"}, {"tovak::math::Point3<float>", "Point3F"},
        {"tovak::math::Point3<int>", "Point3I"}};
}

} // namespace tovak
