/*
 * Turns the parser's stream of start and end elements into nested nodes that own their children,
 * with text converted to UTF-8. ReadXmlTree builds under a nameless holder and hands over the
 * first top element only after the parse succeeds, so a failed read leaves the caller's tree
 * untouched. Child and Attribute look at one node, while Flatten walks the whole subtree.
 */
#include "tools/datagen/lint/XmlTree.h"

#include "engine/resources/XMLElement.h"
#include "engine/resources/XMLParser.h"
#include "platform/CodePage.h"

namespace datalint {

const XmlTree* XmlTree::Child(const std::string& child) const
{
    for (const XmlTree& c : children)
        if (c.name == child)
            return &c;
    return nullptr;
}

std::string XmlTree::Attribute(const std::string& attribute) const
{
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? std::string() : found->second;
}

void XmlTree::Flatten(std::map<std::string, std::string>& keys, const std::string& path) const
{
    const std::string at = path.empty() ? name : path + "/" + name;
    // An x on b inside a becomes "a/b/@x"; siblings of one name share a path, so the later value
    // replaces the earlier.
    for (const auto& [attribute, value] : attributes)
        keys[at + "/@" + attribute] = value;
    for (const XmlTree& child : children)
        child.Flatten(keys, at);
}

bool ReadXmlTree(const std::filesystem::path& file, XmlTree& root, std::string& error)
{
    Engine::XMLParser parser;
    if (!parser.OpenFile(file.string())) {
        error = platform::WideToUtf8(parser.GetErrorText());
        return false;
    }
    // The parser ends every element it starts, an empty one included, so a stack of the open
    // elements follows the nesting.
    XmlTree top;
    std::vector<XmlTree*> open{&top};
    Engine::XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.mType == Engine::XMLElement::TYPE_START) {
            XmlTree node;
            node.name = platform::WideToUtf8(e.mValue);
            for (const auto& [attribute, value] : e.mAttributes)
                node.attributes[platform::WideToUtf8(attribute)] = platform::WideToUtf8(value);
            open.back()->children.push_back(std::move(node));
            // This pointer holds while the element is open, since its parent's vector grows only
            // after it is popped.
            open.push_back(&open.back()->children.back());
        } else if (e.mType == Engine::XMLElement::TYPE_END && open.size() > 1) {
            open.pop_back();
        }
    }
    // The loop also ends on a parse error, so a partial tree is dropped here.
    if (parser.HasFailed()) {
        error
            = "line " + std::to_string(parser.GetCurrentLineNum()) + ": " + platform::WideToUtf8(parser.GetErrorText());
        return false;
    }
    if (top.children.empty()) {
        error = "no root element";
        return false;
    }
    root = std::move(top.children.front());
    return true;
}

} // namespace datalint
