/*
 * Takes the image loader's place while it lives and answers from pictures kept by path. load()
 * notes each request, refuses removed paths, then looks for a kept picture and last makes one if
 * serve_any() gave a size. Made pictures are kept as well, so a path gets the same one again.
 */
#include "TestPictures.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace minigametest {

namespace {

boost::shared_ptr<Engine::MemoryImage> filled(int width, int height, uint32_t argb, bool rim)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(width, height);
    // Halves each colour channel; the mask drops the bit shifted in from the channel beside it.
    // 0xFFC08040 becomes 0xFF604020.
    const uint32_t dark = (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            bits[y * width + x] = rim && edge ? dark : argb;
        }
    image->OnBitsChanged();
    return image;
}

} // namespace

TestPictures::TestPictures()
{
    // The loader captures `this`, so the destructor must take it out again.
    tovak::brakken::core::set_image_loader([this](const std::string& file, bool) { return load(file); });
}

TestPictures::~TestPictures() { tovak::brakken::core::set_image_loader({}); }

void TestPictures::serve_any(int width, int height)
{
    m_width = width;
    m_height = height;
}

Engine::MemoryImage& TestPictures::add(const std::string& path, int width, int height, uint32_t argb)
{
    // Adding a path lifts an earlier remove().
    m_removed.erase(path);
    auto image = filled(width, height, argb, false);
    m_pictures[path] = image;
    return *image;
}

Engine::MemoryImage& TestPictures::add(const std::string& path, int width, int height)
{
    m_removed.erase(path);
    auto image = filled(width, height, path_colour(path), true);
    m_pictures[path] = image;
    return *image;
}

void TestPictures::remove(const std::string& path)
{
    m_pictures.erase(path);
    // Needed beside the erase, or a size given to serve_any() would bring the path a new picture.
    m_removed.insert(path);
}

int TestPictures::request_count(const std::string& path) const
{
    return static_cast<int>(std::count(m_requests.begin(), m_requests.end(), path));
}

uint32_t TestPictures::path_colour(const std::string& path)
{
    // The colour depends on the path's bytes alone, so it is the same in each run.
    uint32_t h = 2166136261u;
    for (unsigned char c : path)
        h = (h ^ c) * 16777619u;
    // Bright enough to tell apart on black, never black itself.
    const uint32_t r = 64 + (h & 0xBF), g = 64 + ((h >> 8) & 0xBF), b = 64 + ((h >> 16) & 0xBF);
    // Masked with 0xBF a byte is at most 191, so each channel lies in 64 to 255 and does not spill
    // into the next.
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

boost::shared_ptr<Engine::Image> TestPictures::load(const std::string& path)
{
    m_requests.push_back(path);
    if (m_removed.count(path) != 0)
        return {};
    auto found = m_pictures.find(path);
    if (found == m_pictures.end()) {
        if (m_width <= 0 || m_height <= 0)
            return {};
        found = m_pictures.emplace(path, filled(m_width, m_height, path_colour(path), true)).first;
    }
    return found->second;
}

} // namespace minigametest
