/*
 * Collects attribute keys and their values in a flat list and turns the list into a nested XML
 * document when asked. Edits touch the list alone; text() builds a fresh tree of Element from it
 * at each call, write_element() prints that tree, and write() and load() both take their content
 * from there. The order of the list decides the order of elements and attributes in the result.
 */
#include "MiniGamesXml.h"

#include "library/ui/XmlFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace minigametest {

namespace {

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;

    // Finds the child or appends it. The reference points into a vector, so adding a sibling later
    // can leave it dangling; text() holds it only while going down and starts from the root again
    // for the next key.
    Element& child(const std::string& child_name)
    {
        for (Element& c : children)
            if (c.name == child_name)
                return c;
        children.push_back({child_name, {}, {}});
        return children.back();
    }
};

// Attribute values in double quotes.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? std::string("&amp;")
            : c == '<'  ? std::string("&lt;")
            : c == '"'  ? std::string("&quot;")
                        : std::string(1, c);
    return out;
}

void write_element(const Element& element, int depth, std::string& out)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + "<" + element.name;
    for (const auto& [name, value] : element.attributes)
        out += " " + name + "=\"" + escaped(value) + "\"";
    if (element.children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const Element& child : element.children)
        write_element(child, depth + 1, out);
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + "</" + element.name + ">\n";
}

} // namespace

MiniGamesXml& MiniGamesXml::set(const std::string& key, const std::string& value)
{
    if (key.find("/@") == std::string::npos)
        throw std::invalid_argument("not an attribute key: " + key);
    // A replaced key keeps its place in the list, so its element does not move in the document.
    for (auto& entry : m_keys)
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    m_keys.emplace_back(key, value);
    return *this;
}

MiniGamesXml& MiniGamesXml::erase(const std::string& key)
{
    std::erase_if(m_keys, [&key](const auto& entry) { return entry.first == key; });
    return *this;
}

MiniGamesXml& MiniGamesXml::copy_board(const std::string& from, const std::string& to)
{
    // A copy, since set() may append to m_keys and upset a loop running over it. The slash added
    // to `from` keeps "pipe_a" from taking "pipe_ab/@x" too.
    const auto keys = m_keys;
    for (const auto& [key, value] : keys)
        if (key.rfind(from + "/", 0) == 0)
            set(to + key.substr(from.size()), value);
    return *this;
}

std::string MiniGamesXml::text() const
{
    Element root{"mini_games", {}, {}};
    for (const auto& [key, value] : m_keys) {
        // For "lm/board/@rows_cols" `at` is 8: the path "lm/board" leads through lm to board, and
        // the attribute name starts at 10.
        const size_t at = key.find("/@");
        Element* element = &root;
        const std::string path = key.substr(0, at);
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            element = &element->child(name);
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        element->attributes.emplace_back(key.substr(at + 2), value);
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    write_element(root, 0, out);
    return out;
}

void MiniGamesXml::write(const std::string& file) const
{
    const std::filesystem::path path(file);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so load() can read the whole file
    // right after.
    std::ofstream(path, std::ios::binary) << text();
}

std::shared_ptr<tovak::ui::XmlFile> MiniGamesXml::load(const std::string& file) const
{
    write(file);
    auto document = std::make_shared<tovak::ui::XmlFile>();
    if (!document->load(file.c_str()))
        throw std::runtime_error("the fixture does not read back: " + file);
    return document;
}

} // namespace minigametest
