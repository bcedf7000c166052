/*
 * Answers picture requests from three separate maps, so one name can stand for a different picture
 * in each, and runs the matching load only on a miss. Requests served by the objects reader check
 * that it is set before taking the lock. Lookup, load and insertion then happen under one hold of
 * the lock, so two threads asking for the same name load it once, the second waiting for the
 * first.
 */
#include "Core/ImageCache.h"

#include "Core/ObjsDataReader.h"
#include "engine/graphics/Image.h"
#include "library/Logger.h"

#include <ostream>

namespace tovak::brakken::core {

namespace {

// Reads and changes the map without locking, so the caller must hold the cache's lock. If the load
// throws, nothing is stored and the next request tries again.
template <class Load>
SharedImage find_or_load(std::map<std::string, SharedImage>& cache, const std::string& name, Load load)
{
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    SharedImage image = load();
    cache.emplace(name, image);
    return image;
}

bool has_reader(const ObjsDataReader* objects, const std::string& name)
{
    if (objects)
        return true;
    error_log << "ImageCache: no objects reader set when asked for " << name << std::endl;
    return false;
}

} // namespace

SharedImage ImageCache::get_image(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return find_or_load(m_images, name, [&] { return load_image_file(name, true); });
}

SharedImage ImageCache::get_object_image(const std::string& presentation)
{
    if (!has_reader(m_objects, presentation))
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return find_or_load(m_object_images, presentation, [&] { return m_objects->get_object_image(presentation, true); });
}

SharedImage ImageCache::get_shadow_image(const std::string& shadow)
{
    if (!has_reader(m_objects, shadow))
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return find_or_load(m_shadow_images, shadow, [&] { return m_objects->get_shadow_image(shadow, true); });
}

void ImageCache::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Pictures already handed out stay alive through their shared pointers; only the cache's own
    // references go.
    m_images.clear();
    m_object_images.clear();
    m_shadow_images.clear();
}

} // namespace tovak::brakken::core
