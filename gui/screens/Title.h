#pragma once
// Fairy stars over the game's title in the main-menu scene. The letters are read from one or more
// letters-shape pictures laid over the logical screen at (0, 0); every run of adjacent opaque
// columns becomes a Fair that emits stars along its top edge. The common wind's gusts and the
// short winds the mouse leaves behind push the stars sideways. The stars live, move and show only
// while drawing goes through the 3-D device; otherwise they stand still and nothing is drawn.
#include "gui/screens/Fair.h"
#include "gui/screens/TrianglesDrawer.h"
#include "gui/screens/WindCommon.h"
#include "library/Geometry.h"

#include <memory>
#include <vector>

namespace Engine {
class Graphics;
} // namespace Engine

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui {

class Title {
public:
    explicit Title(core::ImageCache* cache);
    Title(const Title&) = delete;
    Title& operator=(const Title&) = delete;

    void update(float dt, const math::Point2<int>& mouse, bool accelerated);
    // The stars of every letter in one additive batch, while enabled.
    void draw(Engine::Graphics& g);

    const std::vector<Fair>& fairs() const { return m_fairs; }
    size_t mouse_wind_count() const { return m_mouse_winds.size(); }
    const Fair::Winds& winds_of(size_t fair) const { return m_winds_for_fairs[fair]; }
    bool enabled() const { return m_enabled; }

private:
    void add_mouse_wind(const math::Point2<int>& from, const math::Point2<int>& to, float dt);
    void update_mouse_winds(float dt);
    void check_wind_lists() const;

    core::ImageCache* m_image_cache;
    bool m_enabled = true;
    std::vector<Fair> m_fairs;
    TrianglesDrawer m_drawer; // kept, with its room, from one drawing to the next
    WindCommon m_common_wind;
    math::Point2<int> m_last_mouse{-1, -1};
    std::vector<std::shared_ptr<Wind>> m_mouse_winds;
    std::vector<Fair::Winds> m_winds_for_fairs;
};

} // namespace tovak::brakken::gui
