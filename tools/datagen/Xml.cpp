// Writing the generator's XML in the one form the game's reader takes without surprises.
#include "tools/datagen/Xml.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace datagen {

// Builds an element tree from slash-separated paths, joins trees, and prints them as indented XML
// or prints a resource manifest straight from its sections. Paths create the nodes they name, and
// a second value for the same place throws instead of replacing the first. Values pass through one
// escaping function on their way out, and the byte-order mark is decided last, on the finished
// text.
XmlNode& XmlNode::At(const std::string& path)
{
    XmlNode* node = this;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path means this node.
        if (part.empty())
            continue;
        XmlNode* next = nullptr;
        for (auto& child : node->children)
            if (child->name == part)
                next = child.get();
        if (next == nullptr) {
            // Children are held by pointer, so a reference returned earlier stays valid when this
            // vector grows.
            node->children.push_back(std::make_unique<XmlNode>());
            next = node->children.back().get();
            next->name = part;
        }
        node = next;
    }
    return *node;
}

void XmlNode::Set(const std::string& path, const std::string& attribute, const std::string& value)
{
    XmlNode& node = At(path);
    for (auto& [key, old] : node.attributes)
        if (key == attribute)
            throw std::runtime_error("two values for " + path + "/@" + attribute);
    node.attributes.emplace_back(attribute, value);
}

void XmlNode::SetText(const std::string& path, const std::string& value)
{
    XmlNode& node = At(path);
    // Only a non-empty text counts as set, so an empty one may still be filled later.
    if (!node.text.empty())
        throw std::runtime_error("two texts for " + path);
    node.text = value;
}

// Conflicts throw in the middle of the work, so after an exception both trees may be partly
// merged.
void XmlNode::Merge(XmlNode&& other)
{
    for (auto& [key, value] : other.attributes) {
        for (auto& [mine, old] : attributes)
            if (mine == key)
                throw std::runtime_error("two values for attribute " + key + " of " + name);
        attributes.emplace_back(key, value);
    }
    if (!other.text.empty()) {
        if (!text.empty())
            throw std::runtime_error("two texts for " + name);
        text = other.text;
    }
    for (auto& child : other.children) {
        XmlNode* mine = nullptr;
        // The search includes children moved in by earlier rounds, so two children of the same
        // name in the other tree also end up as one node.
        for (auto& c : children)
            if (c->name == child->name)
                mine = c.get();
        if (mine != nullptr)
            mine->Merge(std::move(*child));
        else
            children.push_back(std::move(child));
    }
}

std::string EscapeXml(const std::string& value, bool attribute)
{
    // Checked on attributes only; a text may end in a slash, since a closing tag follows it.
    if (attribute && !value.empty() && value.back() == '/')
        throw std::runtime_error("value ends in '/': " + value);
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "&cr;";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative
            // there and be refused as control characters. A tab or carriage return does throw.
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::runtime_error("control character in: " + value);
            out += c;
        }
    }
    return out;
}

namespace {

void WriteNode(std::ostringstream& out, const XmlNode& node, int depth)
{
    std::string indent(size_t(depth) * 2, ' ');
    out << indent << '<' << node.name;
    for (const auto& [name, value] : node.attributes)
        out << ' ' << name << "=\"" << EscapeXml(value, true) << '"';
    if (node.children.empty() && node.text.empty()) {
        out << " />\n";
        return;
    }
    out << '>';
    // Text follows the opening tag directly, so no line break or indent becomes part of it; a node
    // with text alone stays on one line.
    if (!node.text.empty())
        out << EscapeXml(node.text, false);
    if (!node.children.empty()) {
        out << '\n';
        for (const auto& child : node.children)
            WriteNode(out, *child, depth + 1);
        out << indent;
    }
    out << "</" << node.name << ">\n";
}

} // namespace

// Call this once, on the finished text: the mark's own bytes are above 0x7F, so a second call
// would add another.
std::string WithBomIfNeeded(const std::string& utf8)
{
    for (unsigned char c : utf8)
        if (c > 0x7F)
            return "\xEF\xBB\xBF" + utf8;
    return utf8;
}

std::string WriteXmlDocument(const XmlNode& root, const std::string& comment)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    if (!comment.empty())
        out << "<!-- " << comment << " -->\n";
    WriteNode(out, root, 0);
    return WithBomIfNeeded(out.str());
}

std::string Pair(int a, int b) { return std::to_string(a) + "; " + std::to_string(b); }
std::string Pair(double a, double b) { return Number(a) + "; " + Number(b); }

// A negative alpha leaves the fourth number out: (255, 128, 0, -1) gives "255; 128; 0".
std::string ColorText(int r, int g, int b, int a)
{
    std::string s = std::to_string(r) + "; " + std::to_string(g) + "; " + std::to_string(b);
    if (a >= 0)
        s += "; " + std::to_string(a);
    return s;
}

std::string Number(double v)
{
    // Whole numbers print without a decimal point, and the size limit keeps the cast within range.
    // Others get four significant digits: 2.0 gives "2", 12.3456 gives "12.35", and 12345.6 gives
    // "1.235e+04".
    if (v == std::floor(v) && std::fabs(v) < 1e9)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string WriteManifest(const std::vector<ManifestSection>& sections)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n";
    for (const ManifestSection& s : sections) {
        out << "  <Resources id=\"" << EscapeXml(s.group, true) << "\">\n";
        out << "    <SetDefaults path=\"" << EscapeXml(s.defaultPath, true) << "\" idprefix=\"\" />\n";
        for (const Resource& r : s.resources) {
            // Indexed by Resource::Kind, so a new kind needs its tag at the same place here.
            static const char* const kTags[] = {"Image", "Sound", "Font"};
            out << "    <" << kTags[r.kind] << " id=\"" << EscapeXml(r.id, true) << "\" path=\""
                << EscapeXml(r.path, true) << '"';
            for (const auto& [name, value] : r.extra)
                out << ' ' << name << "=\"" << EscapeXml(value, true) << '"';
            out << " />\n";
        }
        out << "  </Resources>\n";
    }
    out << "</ResourceManifest>\n";
    return WithBomIfNeeded(out.str());
}

} // namespace datagen
