#pragma once
// Pictures kept by name for a screen or a renderer that draws them many times: image files,
// presentation images and shadow images. An entry is loaded once and kept until the cache goes;
// a picture that failed to load is kept as an empty image. The level-loading thread fills the game
// field's cache while the main thread may ask it too, so every request holds the cache's lock.
#include "Core/ImageLoader.h"

#include <map>
#include <mutex>
#include <string>

namespace tovak::brakken::core {

class ObjsDataReader;

class ImageCache {
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The reader that serves presentation and shadow images; not owned.
    void set_objects(ObjsDataReader* objects) { m_objects = objects; }

    SharedImage get_image(const std::string& name);
    // Without a reader these answer an empty image and keep nothing.
    SharedImage get_object_image(const std::string& presentation);
    SharedImage get_shadow_image(const std::string& shadow);
    // Forgets every picture kept, so the next request reads its file again (pictures changed on
    // disk while the game runs).
    void clear();

private:
    std::mutex m_lock;
    std::map<std::string, SharedImage> m_images;
    ObjsDataReader* m_objects = nullptr;
    std::map<std::string, SharedImage> m_object_images;
    std::map<std::string, SharedImage> m_shadow_images;
};

} // namespace tovak::brakken::core
