#pragma once
// One line (or picture) of the panel's tasks list: what it says in each play mode and the picture
// it is drawn from.
#include "Core/ImageLoader.h"
#include "gui/field/TaskElementMotion.h"
#include "gui/field/VisibleBox.h"
#include "logic/PresentationData.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace Engine {
class Color;
class Font;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::gui {

// The task number of the level's closing action.
constexpr int32_t kNecessaryActionTask = -1;

struct TaskElement {
    boost::shared_ptr<Engine::MemoryImage> image; // empty where the mode shows nothing
    std::wstring text; // what the image was made from
    int64_t count = -1; // the number the text shows, as task_element_count gave it
    int32_t task = kNecessaryActionTask;
    TaskElementState state{0.0f, 0.0f, 0.0f}; // y, alpha, speed
    // The image's visible part, for the lines drawn whole and at rest.
    mutable VisiblePart visible;
};

// The number the task's line shows (pairs or differences left, a group's objects still to find):
// all of its text that changes while the line lives. -1 for lines without one.
int64_t task_element_count(const logic::Game& game, int32_t task);

// The text of the task's line in the game's play mode; empty in the by-image mode (a picture) and
// in modes without lines. Skin texts missing from the skin show their key.
std::wstring task_element_text(const logic::Game& game, int32_t task);

// The text laid out in centred lines within the panel's width, on a picture of its size widened
// by `extra_width`; empty without a font or a text.
boost::shared_ptr<Engine::MemoryImage> text_element_image(
    const std::wstring& text, Engine::Font* font, const Engine::Color& color, int panel_width, int extra_width);

// Where the pictures of the by-image tasks come from: the object's own picture for the contour
// type, its icon or part picture for the other two.
using TaskPictureSource
    = boost::function<core::SharedImage(const std::string& presentation, logic::PresentationData::Representation)>;

} // namespace tovak::brakken::gui
