/*
 * Makes one ready-scaled glow picture and one animation spot per lamp in the constructor, so
 * update and draw only pass the call on to each spot. The lamps share the source picture and its
 * run length, while place and scale are read from the skin for each lamp.
 */
#include "gui/screens/MainMenuLamps.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/screens/MainMenuScene.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/AnimationSpot.h"

#include <algorithm>

namespace tovak::brakken::gui {

MainMenuEffects::Lamps::Lamps(core::ImageCache& cache, ui::Skin& skin)
{
    const core::SharedImage glow = scene::required_picture(cache, "lamp_lighting");
    if (!glow)
        return;
    const std::string animation = scene::root + "/effects/lamps/animation";
    // Set before the cel sizes are read below, since the number of rows decides how high one cel
    // is.
    glow->mNumRows = skin.int_value(animation, "rows");
    const float run = skin.float_value(animation, "time");
    for (int n = 0;; ++n) {
        const std::string path = scene::root + "/effects/lamps/lamp" + std::to_string(n);
        // The first gap ends the list: with lamp0, lamp1 and lamp3 in the skin, only two lamps are
        // made.
        if (!skin.value_exist(path, "position"))
            break;
        const float scale = skin.float_value(path, "scale");
        auto picture = std::make_shared<Engine::MemoryImage>();
        // A cel of 100 by 80 with scale 0.5 gives a picture of 50 by 40. The lower bound of 0
        // keeps a negative scale from asking for a negative size.
        picture->Create(std::max(0, static_cast<int>(static_cast<float>(glow->GetCelWidth()) * scale)),
            std::max(0, static_cast<int>(static_cast<float>(glow->GetCelHeight()) * scale)));
        // A fresh picture holds whatever memory held: the dimmed glow must blend over nothing.
        picture->ClearBits();
        // A scale above 1 would ask for an alpha above 255.
        const int alpha = std::clamp(static_cast<int>(scale * 255.0f), 0, 255);
        const Engine::Rect cell = picture->GetCelRect(0);
        // Only the glow's first cel is copied. At scale 0.5 its alpha is 127, as 127.5 is cut off.
        picture->BlitStretched(glow.get(), cell, glow->GetCelRect(0), cell, Engine::Color(255, 255, 255, alpha),
            Engine::DRAWMODE_NORMAL, false);
        auto spot = std::make_shared<ui::AnimationSpot>();
        spot->set_image(picture.get());
        spot->set_duration(run);
        spot->set_looped(true);
        spot->set_additive();
        const math::Point2<int> centre = skin.position(path);
        // The skin gives the lamp's centre, the spot wants the top left corner: centre (300, 200)
        // and a 50 by 40 picture give (275, 180).
        spot->set_position({centre.x - picture->GetCelWidth() / 2, centre.y - picture->GetCelHeight() / 2});
        spot->play();
        m_lamps.push_back({std::move(spot), std::move(picture)});
    }
}

MainMenuEffects::Lamps::~Lamps() = default;

void MainMenuEffects::Lamps::update(float dt)
{
    for (Entry& lamp : m_lamps)
        lamp.spot->update(dt);
}

void MainMenuEffects::Lamps::draw(Engine::Graphics& g)
{
    for (Entry& lamp : m_lamps)
        lamp.spot->draw(g);
}

} // namespace tovak::brakken::gui
