#pragma once
// A data file read with the game's own XML parser into a tree, for the checks that need the order
// of repeated elements (a question's answers) or walk a file's structure (the campaign's levels).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datalint {

struct XmlTree {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<XmlTree> children; // in the file's order

    // The first child of that name; null when there is none.
    const XmlTree* Child(const std::string& child) const;
    // The attribute's value; empty when it is absent.
    std::string Attribute(const std::string& attribute) const;
    bool Has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    // Every attribute below this element (itself included) under "path/@attribute", the path
    // made of the element names from this one down, as the skin files are read.
    void Flatten(std::map<std::string, std::string>& keys, const std::string& path = {}) const;
};

// Reads `file` into `root`; false with the parser's error when it cannot be read.
bool ReadXmlTree(const std::filesystem::path& file, XmlTree& root, std::string& error);

} // namespace datalint
