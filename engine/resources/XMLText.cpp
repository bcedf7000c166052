/*
 * Turns parsed text back into narrow bytes and prepares text for writing as XML. XMLNarrowString
 * must be given the encoding the parser reported for that same text, since it picks the way back.
 */
#include "engine/resources/XMLParser.h"
#include "platform/CodePage.h"

namespace Engine {

std::string XMLNarrowString(const std::wstring& text, XMLParser::Encoding encoding)
{
    if (encoding != XMLParser::ENCODING_SINGLE_BYTE)
        return platform::WideToCp1251(text);
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t unit : text) {
        // A unit up to 0xFF is the byte it was read from: 0x00E9 goes back to byte 0xE9.
        if (static_cast<unsigned>(unit) <= 0xFF) {
            narrow.push_back(static_cast<char>(unit));
            continue;
        }
        // Not made by this decoder; the code page's form is the nearest.
        narrow += platform::WideToCp1251(std::wstring_view(&unit, 1));
    }
    return narrow;
}

namespace {

template <class String>
String Encode(const String& text)
{
    String out;
    out.reserve(text.size());
    // One pass over the input, so an "&" just written is not escaped again. Text already escaped
    // is: "&lt;" becomes "&amp;lt;".
    for (auto c : text) {
        switch (c) {
        case '&':
            out += {'&', 'a', 'm', 'p', ';'};
            break;
        case '"':
            out += {'&', 'q', 'u', 'o', 't', ';'};
            break;
        case '<':
            out += {'&', 'l', 't', ';'};
            break;
        case '>':
            out += {'&', 'g', 't', ';'};
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string XMLEncodeString(const std::string& text) { return Encode(text); }
std::wstring XMLEncodeString(const std::wstring& text) { return Encode(text); }

} // namespace Engine
