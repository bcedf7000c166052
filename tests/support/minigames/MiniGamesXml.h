#pragma once
// A "mini_games.xml" of a test's own, given as the keys the flat reader makes of it
// ("lm/board/@rows_cols" = "3;4") and written as nested elements below a root element.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tovak::ui {
class XmlFile;
}

namespace minigametest {

class MiniGamesXml {
public:
    // Sets or replaces a key "element/path/@attribute".
    MiniGamesXml& set(const std::string& key, const std::string& value);
    MiniGamesXml& erase(const std::string& key);
    // Every key below `prefix` copied below `node` ("pipe_a" -> "pipe_b").
    MiniGamesXml& copy_board(const std::string& from, const std::string& to);

    // The document: elements in the order their first key was set.
    std::string text() const;
    // Writes the document to `file`, making its folders.
    void write(const std::string& file) const;
    // Written to `file` and read back as the games read it.
    std::shared_ptr<tovak::ui::XmlFile> load(const std::string& file) const;

private:
    std::vector<std::pair<std::string, std::string>> m_keys;
};

} // namespace minigametest
