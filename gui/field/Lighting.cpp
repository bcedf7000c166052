/*
 * Holds the darkening picture's path and a list of light points for a field; drawing and the two
 * object notifications do nothing here. The state sits in a private struct, which must be complete
 * where the destructor is defined, hence the defaulted one in this source.
 */
#include "gui/field/Lighting.h"

#include <algorithm>
#include <vector>

namespace tovak::brakken::gui {

struct Lighting::Impl_ {
    GameDesktop* desktop;
    std::string darkening_image;
    std::vector<math::Point2<int>> light_points;
};

Lighting::Lighting(GameDesktop& desktop) : m_impl(std::make_unique<Impl_>()) { m_impl->desktop = &desktop; }

Lighting::~Lighting() = default;

void Lighting::set_darkening_image(const std::string& path) { m_impl->darkening_image = path; }

const std::string& Lighting::darkening_image() const { return m_impl->darkening_image; }

void Lighting::on_init_game_objs() { }

void Lighting::on_light_source_changed(const boost::shared_ptr<logic::MaterialObj>&) { }

void Lighting::add_light_point(const math::Point2<int>& point) { m_impl->light_points.push_back(point); }

void Lighting::remove_light_point(const math::Point2<int>& point)
{
    auto& points = m_impl->light_points;
    // Takes out one equal point at most: a point added twice needs two removals, and an unknown
    // one is ignored.
    auto found = std::find(points.begin(), points.end(), point);
    if (found != points.end())
        points.erase(found);
}

void Lighting::draw(Engine::Graphics&) { }

} // namespace tovak::brakken::gui
