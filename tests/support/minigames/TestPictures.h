#pragma once
// While it lives, the pictures the games ask for through the game data's image loader come from
// memory: pictures a test adds by path, and, when asked for, a plain picture of a fixed size for
// every other path, each path in its own colour with a darker rim. Removed paths do not load.
#include <boost/shared_ptr.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class Image;
class MemoryImage;
} // namespace Engine

namespace minigametest {

class TestPictures {
public:
    TestPictures();
    ~TestPictures();
    TestPictures(const TestPictures&) = delete;
    TestPictures& operator=(const TestPictures&) = delete;

    // Every path neither added nor removed gets a width x height picture.
    void serve_any(int width, int height);
    // A picture for the path; transparent black for argb 0 unless `path_colour`.
    Engine::MemoryImage& add(const std::string& path, int width, int height, uint32_t argb);
    Engine::MemoryImage& add(const std::string& path, int width, int height);
    void remove(const std::string& path);

    // Paths in the order they were asked for.
    const std::vector<std::string>& requests() const { return m_requests; }
    int request_count(const std::string& path) const;

    // The opaque colour a path gets (0xFFRRGGBB).
    static uint32_t path_colour(const std::string& path);

private:
    boost::shared_ptr<Engine::Image> load(const std::string& path);

    std::map<std::string, boost::shared_ptr<Engine::MemoryImage>> m_pictures;
    std::set<std::string> m_removed;
    std::vector<std::string> m_requests;
    int m_width = 0;
    int m_height = 0;
};

} // namespace minigametest
