#pragma once
// The darkness of dark levels and the light their light sources and the player's torch cut into
// it. Until dark levels are drawn the lighting keeps what it is told and draws nothing, so every
// level shows fully lit.
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

namespace Engine {
class Graphics;
}

namespace tovak::brakken::logic {
class MaterialObj;
}

namespace tovak::brakken::gui {

class GameDesktop;

class Lighting {
public:
    explicit Lighting(GameDesktop& desktop);
    virtual ~Lighting();
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // The darkening picture of the level ("" for a lit level).
    void set_darkening_image(const std::string& path);
    const std::string& darkening_image() const;
    // Kind 5: the level's objects are ready; their light sources are collected.
    void on_init_game_objs();
    // Kind 4: a light source was switched.
    void on_light_source_changed(const boost::shared_ptr<logic::MaterialObj>& light);
    void add_light_point(const math::Point2<int>& point);
    void remove_light_point(const math::Point2<int>& point);
    void draw(Engine::Graphics& g);

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
