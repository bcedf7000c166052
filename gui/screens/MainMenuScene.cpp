/*
 * Looks a picture up by name under the scene's shared folder and returns the result even when it
 * is empty, so callers must test it.
 */
#include "gui/screens/MainMenuScene.h"

#include "Core/ImageCache.h"
#include "library/Logger.h"

#include <ostream>

namespace tovak::brakken::gui::scene {

core::SharedImage required_picture(core::ImageCache& cache, const std::string& name)
{
    core::SharedImage picture = cache.get_image(pictures + name);
    if (!picture)
        error_log << "MainMenuEffects: no picture " << pictures << name << ", its effect is left out" << std::endl;
    return picture;
}

} // namespace tovak::brakken::gui::scene
