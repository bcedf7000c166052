#pragma once
// A name reduced to a pointer into one process-wide pool of distinct strings: equal names share
// one pointer, so comparing and ordering are pointer operations. The empty string is a valid
// name (and the default).
#include <functional>
#include <string>
#include <string_view>

namespace tovak {

class InternedName {
public:
    InternedName();
    InternedName(std::string_view text);
    InternedName(const char* text) : InternedName(std::string_view(text ? text : "")) { }
    InternedName(const std::string& text) : InternedName(std::string_view(text)) { }

    const std::string& str() const { return *m_text; }
    const char* c_str() const { return m_text->c_str(); }
    bool empty() const { return m_text->empty(); }
    const std::string* pointer() const { return m_text; }

    friend bool operator==(InternedName a, InternedName b) { return a.m_text == b.m_text; }
    friend bool operator!=(InternedName a, InternedName b) { return a.m_text != b.m_text; }
    // Ordered by identity, not by text.
    friend bool operator<(InternedName a, InternedName b)
    {
        return std::less<const std::string*>()(a.m_text, b.m_text);
    }

private:
    const std::string* m_text;
};

} // namespace tovak

template <>
struct std::hash<tovak::InternedName> {
    size_t operator()(tovak::InternedName name) const { return std::hash<const void*>()(name.pointer()); }
};
