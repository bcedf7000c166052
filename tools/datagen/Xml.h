#pragma once
// The XML the generator writes: an element tree built from key paths ("menu/main/play" +
// attribute), and the writer that keeps the rules the game's reader needs: double-quoted values,
// no value ending in "/", named references only, line breaks as "&cr;", UTF-8 with a byte-order
// mark when the text is not plain ASCII.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // UTF-8; written between the tags
    std::vector<std::unique_ptr<XmlNode>> children;

    // The descendant at a "/"-separated path below this node, made when missing.
    XmlNode& At(const std::string& path);
    // Sets an attribute of the node at `path`; a second value for one key is a generator fault.
    void Set(const std::string& path, const std::string& attribute, const std::string& value);
    void SetText(const std::string& path, const std::string& text);
    // Moves every node and attribute of `other` (same root name) into this tree.
    void Merge(XmlNode&& other);
};

// Escapes a value for a double-quoted attribute or for text; throws on what the reader would
// misread (a value ending in "/", a carriage return, a character below U+0020 other than LF).
std::string EscapeXml(const std::string& value, bool attribute);
// The whole document, with a byte-order mark when any byte is above 0x7F.
std::string WriteXmlDocument(const XmlNode& root, const std::string& comment = "");
// Adds the byte-order mark when the text is not plain ASCII.
std::string WithBomIfNeeded(const std::string& utf8);

// Point, size and colour values as the skin reads them.
std::string Pair(int a, int b);
std::string Pair(double a, double b);
std::string ColorText(int r, int g, int b, int a = -1);
std::string Number(double v);

// One resource of a manifest.
struct Resource {
    enum Kind { Image, Sound, Font } kind = Image;
    std::string id;
    std::string path; // relative to the section's default path; pictures and sounds without extension
    std::vector<std::pair<std::string, std::string>> extra; // rows, cols, ...
};

struct ManifestSection {
    std::string group; // "Init" or "Common"
    std::string defaultPath; // SetDefaults path, e.g. "data"
    std::vector<Resource> resources;
};

std::string WriteManifest(const std::vector<ManifestSection>& sections);

} // namespace datagen
