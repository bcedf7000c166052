#pragma once
// One configuration or data-file value: the text as written in the file, with strict typed
// conversions. A text that does not convert raises std::domain_error ("Cannot convert value to
// bool", "... Int", "... UInt", "... float").
#include <string>

namespace tovak {
namespace ui {

class ConfigAttribute {
public:
    ConfigAttribute() = default;
    explicit ConfigAttribute(const std::string& text) : m_text(text) { }
    explicit ConfigAttribute(const char* text) : m_text(text) { }
    // Text forms: "true"/"false"; plain decimal; general notation with 7 significant digits.
    explicit ConfigAttribute(bool value);
    explicit ConfigAttribute(int value);
    explicit ConfigAttribute(unsigned int value);
    explicit ConfigAttribute(float value);

    // Exactly "true" or "1", "false" or "0".
    explicit operator bool() const;
    // The whole text as one number, without leading blanks.
    operator int() const;
    operator unsigned int() const;
    operator float() const;
    operator std::string() const { return m_text; }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace ui
} // namespace tovak
