/*
 * The constructor makes the folder and the destructor deletes it, so a path taken from path(),
 * str() or operator/ is good only while the object lives. The two free functions move whole files
 * in and out byte for byte.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tovak::test {

class TestFolder {
public:
    TestFolder()
    {
        std::random_device random;
        // create_directory returns false for a directory that already exists, so a number already
        // taken leads to another draw.
        for (;;) {
            m_path = std::filesystem::temp_directory_path() / ("brakken-library-" + std::to_string(random()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TestFolder()
    {
        std::error_code ignored;
        // Owner rights come back first, since a folder left read-only by a test would keep its
        // entries from being removed.
        std::filesystem::permissions(
            m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return (m_path / relative).string(); }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace tovak::test
