#pragma once
// An XML file kept as a tree: readers that need repeated elements in order, nesting or element
// text load the file into nodes and walk them, or find one by a path of element names from the
// root ("quests/q/sub_quests"). Names are narrow; attribute values and text stay as the parser
// read them, and the reader remembers how the file's bytes were decoded so that values can be
// narrowed back to the file's own bytes.
#include "engine/resources/XMLParser.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

namespace tovak {
namespace ui {
namespace xml {

struct Node {
    std::string name;
    // The last run of text read directly inside the element.
    std::wstring text;
    std::map<std::string, std::wstring> attributes;
    std::vector<boost::shared_ptr<Node>> children;
};

using NodePtr = boost::shared_ptr<Node>;

class XmlNodeReader {
public:
    XmlNodeReader() = default;
    // Loads the file at once when the path is not empty (the result is not reported).
    explicit XmlNodeReader(const std::string& path);

    // Empties the reader and reads the file. False for an empty path or a file that cannot be
    // opened (the reader stays empty), and for XML broken part-way: then the tree read before the
    // fault stays, and the stop is logged and kept in error().
    bool load(const std::string& path);

    const std::vector<NodePtr>& nodes() const { return m_nodes; }
    // How the last file's bytes became wide text.
    Engine::XMLParser::Encoding encoding() const { return m_encoding; }
    const std::string& error() const { return m_error; }

    // A value of the last file as narrow text: the file's own bytes for a single-byte file, the
    // code page's form of UTF-8 and UTF-16 text.
    std::string narrow(const std::wstring& text) const { return Engine::XMLNarrowString(text, m_encoding); }
    // A value of the last file as text for the player: a single-byte file holds code-page bytes.
    std::wstring shown(const std::wstring& text) const;

private:
    std::vector<NodePtr> m_nodes;
    Engine::XMLParser::Encoding m_encoding = Engine::XMLParser::ENCODING_SINGLE_BYTE;
    std::string m_error;
};

// Reads one element with everything inside it from the parser's position; empty when the end of
// the enclosing element or of the input comes first. Text read directly in `parent` becomes its
// text.
NodePtr read_node(Engine::XMLParser& parser, Node* parent);

// The first node at a path of names joined by "/" (or "\"), starting with a top-level node.
NodePtr find_node(const XmlNodeReader& reader, const std::string& path);
// Copies the attribute of the node at the path into `value`; false (value untouched) when the
// node or the attribute is missing.
bool get_attribute(const XmlNodeReader& reader, const std::string& path, const std::string& name, std::wstring& value);

// An attribute's value read as an int: optional blanks and sign, then decimal digits up to the
// first other character ("12px" gives 12); 0 without digits. Out-of-range values saturate.
int attribute_int(const std::wstring& value);

} // namespace xml
} // namespace ui
} // namespace tovak
