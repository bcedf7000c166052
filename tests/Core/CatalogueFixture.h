#pragma once
// What the game data tests share: pictures served from memory through the image loader, with a
// count of the loads of each file, and settings changed for one test.
#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/Config.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace coretest {

// A memory image of one colour (0xAARRGGBB).
inline boost::shared_ptr<Engine::MemoryImage> picture(int width, int height, uint32_t pixel = 0xFF808080)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = pixel;
    image->OnBitsChanged();
    return image;
}

// Serves `pictures` by file name while it lives; other names do not load.
class MemoryPictures {
public:
    MemoryPictures()
    {
        tovak::brakken::core::set_image_loader([this](const std::string& file, bool dont_cache) {
            ++loads[file];
            requests.push_back({file, dont_cache});
            auto found = pictures.find(file);
            return found == pictures.end() ? tovak::brakken::core::SharedImage() : found->second;
        });
    }
    ~MemoryPictures() { tovak::brakken::core::set_image_loader({}); }
    MemoryPictures(const MemoryPictures&) = delete;
    MemoryPictures& operator=(const MemoryPictures&) = delete;

    struct Request {
        std::string file;
        bool dont_cache;
    };
    std::map<std::string, tovak::brakken::core::SharedImage> pictures;
    std::map<std::string, int> loads;
    std::vector<Request> requests;
};

// Sets application settings for one test and puts the earlier texts back afterwards.
class Settings {
public:
    ~Settings()
    {
        tovak::ui::Config& config = tovak::ui::app_config();
        for (const auto& [key, text] : m_saved)
            config.set_value<std::string>(key.c_str(), text);
        config.refresh_values();
    }
    template <class T>
    void set(const char* key, const T& value)
    {
        tovak::ui::Config& config = tovak::ui::app_config();
        config.refresh_values();
        if (!m_saved.count(key))
            m_saved[key] = config.value<std::string>(key, std::string());
        config.set_value<T>(key, value);
        config.refresh_values();
    }

private:
    std::map<std::string, std::string> m_saved;
};

} // namespace coretest
