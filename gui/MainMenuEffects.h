#pragma once
// The animated scene behind the main menu (and the credits). The scene itself comes later; until
// then it draws nothing.
#include "library/Geometry.h"

namespace Engine {
class Graphics;
}

namespace tovak::brakken::gui {

class MainMenuEffects {
public:
    MainMenuEffects();
    ~MainMenuEffects();
    MainMenuEffects(const MainMenuEffects&) = delete;
    MainMenuEffects& operator=(const MainMenuEffects&) = delete;

    // Advances the scene by dt seconds; `accelerated`: the display draws through 3-D.
    void update(float dt, const math::Point2<int>& mouse, bool accelerated);
    void draw(Engine::Graphics& g);
};

} // namespace tovak::brakken::gui
