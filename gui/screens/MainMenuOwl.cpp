/*
 * Plays the owl's eye animation once, waits a random time and plays it again. The constructor
 * reads the picture and the range of waiting times from the skin; update keeps its own clock and
 * starts each blink.
 */
#include "gui/screens/MainMenuOwl.h"

#include "engine/graphics/Image.h"
#include "gui/render/RandomPlaces.h"
#include "gui/screens/MainMenuScene.h"
#include "library/ui/Skin.h"
#include "logic/PointText.h"

namespace tovak::brakken::gui {

MainMenuEffects::Owl::Owl(core::ImageCache& cache, ui::Skin& skin)
{
    const std::string path = scene::root + "/effects/owl";
    const core::SharedImage eyes = scene::required_picture(cache, "owl_eyes");
    if (eyes) {
        eyes->mNumRows = skin.int_value(path, "animation_rows");
        m_eyes.set_image(eyes.get());
        m_eyes.set_duration(skin.float_value(path, "animation_time"));
        m_eyes.set_position(skin.position(path));
    }
    // x is the shortest wait and y the longest.
    m_interval = logic::str_to_vector2(skin.value<std::string>(path, "animation_interval"));
    m_next_blink = random_range(m_interval.x, m_interval.y) + m_time;
}

void MainMenuEffects::Owl::update(float dt)
{
    m_time += dt;
    if (m_time >= m_next_blink) {
        // Rewinds first, so the blink starts from its first cel. With a range of 3 to 7, a blink
        // at time 10 that draws 4.5 sets the next one to 14.5. A long time step starts one blink,
        // not several.
        m_eyes.set_time(0.0f);
        m_eyes.play();
        m_next_blink = random_range(m_interval.x, m_interval.y) + m_time;
    }
    m_eyes.update(dt);
}

} // namespace tovak::brakken::gui
