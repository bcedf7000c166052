#pragma once
// The one road by which the game data asks for pictures: object, shadow, icon and part images,
// the sources of masks, cursors and the named caches. Unless a loader is set, the main skin's
// image file loader serves them (none without a skin); tests serve memory images through a
// loader of their own.
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::brakken::core {

using SharedImage = boost::shared_ptr<Engine::Image>;
// (file name without extension, do-not-cache) -> the image, empty when the file does not load.
// With do-not-cache the loader keeps no reference of its own.
using ImageLoader = boost::function<SharedImage(const std::string& file, bool dont_cache)>;

// Replaces the loader; an empty one gives the requests back to the skin.
void set_image_loader(ImageLoader loader);
SharedImage load_image_file(const std::string& file, bool dont_cache);

} // namespace tovak::brakken::core
