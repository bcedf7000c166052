#pragma once
// The panel's counter of lives: one small ghost per remaining life, drifting in a small region of
// the panel, rushing while the player clicks carelessly. A lost life hands its last ghost to the
// field, which lets it loose as the big ghost.
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace Engine {
class Graphics;
}

namespace tovak::brakken::gui {

class FieldServices;
class Ghost;

// The skin's "menu/game/interface/fouls" and its "/ghost".
struct FoulsCounterLook {
    math::Point2<int> position;
    math::Dimensions2<int> dimensions;
    math::Point2<float> p0, p1, p2; // the ghosts' region; p3 = p0 + p2 - p1
    float ghost_speed_average = 0.0f;
    float ghost_scale_time = 0.0f;
    float ghost_wait_time_min = 0.0f;
    float ghost_wait_time_max = 0.0f;
    int ghost_num_rows = 1;
    float ghost_time_animation = 0.0f;

    static FoulsCounterLook from_skin(const std::string& path);
};

class FoulsCounter {
public:
    FoulsCounter(FieldServices* desktop, const FoulsCounterLook& look);
    ~FoulsCounter();

    // Makes ghosts up to the game's lives, gives them the bad-click error level when it changed,
    // moves and draws them.
    void draw(Engine::Graphics& g, float dt);
    // The last ghost, taken out; none when the counter holds none (a life lost before the first
    // drawing).
    boost::shared_ptr<Ghost> take_last_ghost();

    const std::vector<boost::shared_ptr<Ghost>>& ghosts() const { return m_ghosts; }
    // (x, y, x + w, y + h).
    math::Box2 rect() const;

private:
    FieldServices* m_desktop;
    FoulsCounterLook m_look;
    std::vector<boost::shared_ptr<Ghost>> m_ghosts;
};

} // namespace tovak::brakken::gui
