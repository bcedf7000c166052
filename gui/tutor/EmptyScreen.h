#pragma once
// The overlay a lesson speaks on: a translucent black layer over the whole screen, clear where the
// tooltips' highlights are, with the tooltips on top. It pops itself and ends the lesson in the
// first frame in which none of its tooltips is open any more.
#include "gui/screens/BasicScreen.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

namespace Engine {
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken {

namespace tutor {
class Tutor;
}

namespace gui {

class TutorTooltip;

class EmptyScreen : public BasicScreen {
public:
    EmptyScreen(ScreenSystem& system, tutor::Tutor& tutor);
    ~EmptyScreen() override;

    void add_tooltip(const boost::shared_ptr<TutorTooltip>& tooltip);
    const std::vector<boost::shared_ptr<TutorTooltip>>& tooltips() const;
    const Engine::MemoryImage& dark_layer() const;

    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Clears the dark layer where the image (its top-left corner at (x, y)) is opaque: each dark
// pixel's alpha d becomes d × (255 − a) ÷ 255, rounded, for the image's alpha a.
void cut_highlight(Engine::MemoryImage& dark, int x, int y, Engine::Image& image);

} // namespace gui
} // namespace tovak::brakken
