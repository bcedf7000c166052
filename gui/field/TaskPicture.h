#pragma once
// The picture of a task in the by-image mode, as the tasks panel shows it: mirrored as flagged,
// turned about its centre, scaled to the panel's picture height within its width, and, for the
// "contour" type, outlined.
#include "logic/PresentationData.h"

#include <boost/shared_ptr.hpp>

namespace Engine {
class Color;
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

struct TaskPictureLook {
    float angle = 0.0f; // radians
    bool mirror_x = false;
    bool mirror_y = false;
    logic::PresentationData::Representation type = logic::PresentationData::contour;
    int image_height = 0; // the panel's "image_height"
    int panel_width = 0;
    int contour_width = 4; // "game/@contour_width"
    const Engine::Color* contour_color = nullptr; // null: black
};

// Null without a picture or with an empty one; every side is at least 1 pixel.
boost::shared_ptr<Engine::MemoryImage> make_task_picture(Engine::Image* picture, const TaskPictureLook& look);

} // namespace tovak::brakken::gui
