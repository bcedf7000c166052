/*
 * Turns property groups into XML text and back. For writing, the slash-separated group names are
 * first gathered into a temporary tree of elements, which write_element prints depth first; for
 * reading, read_element walks the parsed nodes and builds each path on its parent's. Numbered
 * components stay distinct in the tree and lose their number only when printed, and one
 * XmlNumbering shared by the whole read numbers them again.
 */
#include "library/ui/PropertyFile.h"

#include "library/ui/XmlNames.h"
#include "library/ui/XmlNumbering.h"

#include <boost/make_shared.hpp>

namespace tovak {
namespace ui {
namespace {

// The group pointer is borrowed, so the caller's groups must outlive the tree. It is null for an
// element that exists only as a step on the way to deeper ones.
struct Element {
    const properties::Properties* group = nullptr;
    std::map<std::string, Element> children;
};

void write_element(std::string& text, const std::string& component, const Element& element, int depth)
{
    const std::string indent(2 * depth, ' ');
    const std::string raw_name = unnumbered_name(component);
    const std::string name = written_xml_name(raw_name);
    // "/>" makes the reader repeat the name as an end tag, which only a plain name survives.
    const bool closed_by_end_tag = !element.children.empty() || !is_plain_xml_name(raw_name);
    text += indent + "<" + name;
    if (element.group) {
        text += "\n";
        const auto& listed = element.group->ordered();
        for (const properties::PropertyPtr& property : listed)
            text += indent + "  " + written_xml_name(property->name()) + "=\""
                + Engine::XMLEncodeString(property->value()) + "\"\n";
        text += indent;
        // Only the last attribute counts here, and only when a bare ">" follows it instead of
        // "/>".
        if (closed_by_end_tag && !listed.empty() && needs_closing_equals(listed.back()->name(), listed.back()->value()))
            text += "=";
    }
    if (!closed_by_end_tag) {
        text += "/>";
        return;
    }
    text += ">";
    for (const auto& [child_name, child] : element.children) {
        text += "\n";
        write_element(text, child_name, child, depth + 1);
    }
    if (!element.children.empty())
        text += "\n" + indent;
    text += "</" + name + ">";
}

void read_element(const xml::XmlNodeReader& reader, const xml::Node& node, const std::string& parent,
    XmlNumbering& numbering, properties::PropertyManager& manager)
{
    // Numbered even without attributes, because the children build their names on this result.
    const std::string name = numbering.number(parent.empty() ? node.name : parent + "/" + node.name);
    if (!node.attributes.empty()) {
        auto group = boost::make_shared<properties::Properties>(&manager, name);
        for (const auto& [attribute, value] : node.attributes)
            group->add(attribute, reader.narrow(value));
        manager.group(name) = group;
    }
    for (const xml::NodePtr& child : node.children)
        read_element(reader, *child, name, numbering, manager);
}

} // namespace

std::string properties_file_text(const PropertyGroups& groups)
{
    Element root;
    for (const auto& [group_name, group] : groups) {
        Element* element = &root;
        size_t start = 0;
        // In a//b the middle component is empty and skipped, so the name reaches the same element
        // as a/b.
        while (start <= group_name.size()) {
            size_t slash = group_name.find('/', start);
            if (slash == std::string::npos)
                slash = group_name.size();
            // An empty component would write a nameless element and spoil the whole file.
            if (slash > start)
                element = &element->children[group_name.substr(start, slash - start)];
            start = slash + 1;
        }
        // A name that is empty or only slashes never leaves the root and is not written.
        if (element != &root)
            element->group = group.get();
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\n";
    for (const auto& [name, element] : root.children) {
        write_element(text, name, element, 0);
        text += "\n\n";
    }
    return text;
}

void read_properties_file(const xml::XmlNodeReader& reader, properties::PropertyManager& manager)
{
    XmlNumbering numbering;
    for (const xml::NodePtr& node : reader.nodes())
        read_element(reader, *node, "", numbering, manager);
}

} // namespace ui
} // namespace tovak
