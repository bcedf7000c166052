#pragma once
// The animated scene behind the main menu and the credits: running water and fog, glowing lamps,
// owl eyes that blink now and then, a spider on its thread that climbs or drops when the mouse
// touches it, a bridge car and a tree in the lower corners, and the fairy stars over the title.
// Pictures come from the scene's own image cache, places and timings from the main skin under
// "menu/main". A required picture that is missing leaves its effect out, with an error line.
#include "library/Geometry.h"

#include <memory>

namespace Engine {
class Graphics;
} // namespace Engine

namespace tovak::brakken::gui {

class ShownParts;
class Title;

class MainMenuEffects {
public:
    class Lamps;
    class Owl;
    class Spider;

    MainMenuEffects();
    ~MainMenuEffects();
    MainMenuEffects(const MainMenuEffects&) = delete;
    MainMenuEffects& operator=(const MainMenuEffects&) = delete;

    // `accelerated`: drawing goes through the 3-D device, the only way the title's stars live.
    void update(float dt, const math::Point2<int>& mouse, bool accelerated);
    // Water, lamps, bridge car, fog, tree, owl, web, spider, stars: later ones cover earlier ones.
    void draw(Engine::Graphics& g);
    // The places and looks of the animated parts as they would be drawn now; false when some
    // part's place cannot be told (the title's stars, which live only on the 3-D path).
    bool shown_parts(ShownParts& parts) const;

    const Lamps& lamps() const;
    const Owl& owl() const;
    const Spider& spider() const;
    const Title& title() const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
