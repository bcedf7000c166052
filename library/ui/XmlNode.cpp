/*
 * Builds a tree of nodes from an XML file by recursive descent and looks nodes and attributes up
 * in it. XmlNodeReader::load calls read_node for each top-level element, and read_node calls
 * itself for the children. The lookups then walk the finished tree, and attribute_int turns a
 * found value into a number.
 */
#include "library/ui/XmlNode.h"

#include "library/TextConversion.h"
#include "library/ui/XmlParseStop.h"

#include <boost/make_shared.hpp>
#include <climits>
#include <exception>

namespace tovak {
namespace ui {
namespace xml {

XmlNodeReader::XmlNodeReader(const std::string& path)
{
    if (!path.empty())
        load(path);
}

bool XmlNodeReader::load(const std::string& path)
{
    m_nodes.clear();
    m_error.clear();
    m_encoding = Engine::XMLParser::ENCODING_SINGLE_BYTE;
    if (path.empty())
        return false;
    Engine::XMLParser parser;
    try {
        if (!parser.OpenFile(path))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    m_encoding = parser.GetEncoding();
    while (NodePtr node = read_node(parser, nullptr))
        m_nodes.push_back(node);
    // An empty node ends the loop both at the end of the input and at a fault, so the parser has
    // to be asked which it was.
    m_error = xml_parse_stop(parser);
    if (!m_error.empty()) {
        log_xml_parse_stop(parser);
        return false;
    }
    return true;
}

std::wstring XmlNodeReader::shown(const std::wstring& text) const
{
    if (m_encoding != Engine::XMLParser::ENCODING_SINGLE_BYTE)
        return text;
    // Narrowing restores the file's own bytes, which are then converted as code-page text; for
    // other encodings the parser's wide text is already right.
    return to_wide_string(narrow(text));
}

NodePtr read_node(Engine::XMLParser& parser, Node* parent)
{
    Engine::XMLElement item;
    while (parser.NextElement(&item)) {
        switch (item.mType) {
        case Engine::XMLElement::TYPE_START: {
            auto node = boost::make_shared<Node>();
            const Engine::XMLParser::Encoding encoding = parser.GetEncoding();
            node->name = Engine::XMLNarrowString(item.mValue, encoding);
            for (const auto& [name, value] : item.mAttributes)
                node->attributes[Engine::XMLNarrowString(name, encoding)] = value;
            // The child loop consumes this element's end tag. A fault inside ends it too, and the
            // node is still returned with the children read so far.
            while (NodePtr child = read_node(parser, node.get()))
                node->children.push_back(child);
            return node;
        }
        case Engine::XMLElement::TYPE_TEXT:
            // At the top level there is no parent and the text is dropped. Later runs replace
            // earlier ones.
            if (parent)
                parent->text = item.mValue;
            break;
        case Engine::XMLElement::TYPE_END:
            return NodePtr();
        default:
            break;
        }
    }
    return NodePtr();
}

NodePtr find_node(const XmlNodeReader& reader, const std::string& path)
{
    std::string names = path;
    for (char& c : names)
        if (c == '\\')
            c = '/';
    const std::vector<NodePtr>* current = &reader.nodes();
    size_t start = 0;
    for (;;) {
        const size_t slash = names.find('/', start);
        const std::string name = names.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        NodePtr found;
        for (const NodePtr& node : *current) {
            // Only the first node of a name is followed, without backtracking: with two "a"
            // elements of which only the second holds "b", "a/b" finds nothing.
            if (node->name == name) {
                found = node;
                break;
            }
        }
        if (!found || slash == std::string::npos)
            return found;
        current = &found->children;
        start = slash + 1;
    }
}

bool get_attribute(const XmlNodeReader& reader, const std::string& path, const std::string& name, std::wstring& value)
{
    NodePtr node = find_node(reader, path);
    if (!node)
        return false;
    auto it = node->attributes.find(name);
    if (it == node->attributes.end())
        return false;
    value = it->second;
    return true;
}

int attribute_int(const std::wstring& value)
{
    size_t i = 0;
    while (i < value.size() && (value[i] == L' ' || (value[i] >= L'\t' && value[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == L'+' || value[i] == L'-'))
        negative = value[i++] == L'-';
    long long number = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i) {
        number = number * 10 + (value[i] - L'0');
        // Clamping at 2147483648 after every digit keeps long digit strings from overflowing. One
        // above INT_MAX is allowed so that "-2147483648" comes out exactly; without the minus sign
        // it is cut to INT_MAX below.
        if (number > static_cast<long long>(INT_MAX) + 1)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        return INT_MAX;
    return static_cast<int>(number);
}

} // namespace xml
} // namespace ui
} // namespace tovak
