/*
 * Keeps one loader function for the whole program and passes each image request to it, or to the
 * main skin while the function is empty.
 */
#include "Core/ImageLoader.h"

#include "library/ui/Skin.h"

namespace tovak::brakken::core {

namespace {
// Built on first use, so a loader can be set even during static initialisation.
ImageLoader& loader()
{
    static ImageLoader instance;
    return instance;
}
} // namespace

void set_image_loader(ImageLoader new_loader) { loader() = std::move(new_loader); }

SharedImage load_image_file(const std::string& file, bool dont_cache)
{
    if (loader())
        return loader()(file, dont_cache);
    ui::Skin* skin = ui::skin();
    return skin ? skin->load_image_file(file, dont_cache) : SharedImage();
}

} // namespace tovak::brakken::core
