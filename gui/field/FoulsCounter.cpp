/*
 * Reads the small ghosts' look from the skin and keeps the list of ghosts that stands for the
 * lives, making missing ones while drawing. draw only adds to the list; a ghost leaves it through
 * take_last_ghost, which must be called for a lost life if the picture is to follow. The ghosts
 * are shared pointers, so one taken out lives on with its new holder.
 */
#include "gui/field/FoulsCounter.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/Image.h"
#include "gui/render/FieldServices.h"
#include "gui/render/Ghost.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdio>

namespace tovak::brakken::gui {

namespace {

math::Point2<float> float_point(const math::Point2<int>& p) { return math::to_float(p); }

} // namespace

FoulsCounterLook FoulsCounterLook::from_skin(const std::string& path)
{
    FoulsCounterLook look;
    ui::Skin* skin = ui::skin();
    if (skin == nullptr)
        return look;
    look.position = skin->position(path);
    look.dimensions = skin->dimensions(path);
    // "p0", "p1" and "p2" are two integers each, as positions are.
    const auto point = [&](const char* attr) {
        const std::string text = skin->attribute_text(path, attr);
        int x = 0;
        int y = 0;
        // A number that cannot be read stays 0: "12 ; 30" gives (12, 30), and "12" alone gives
        // (12, 0).
        std::sscanf(text.c_str(), "%d ; %d", &x, &y);
        return float_point({x, y});
    };
    look.p0 = point("p0");
    look.p1 = point("p1");
    look.p2 = point("p2");
    // A skin without the counter's values (a level played on another skin) reads them as 0.
    const std::string ghost = path + "/ghost";
    const auto number = [&](const char* attr) { return skin->value<float>(ghost, attr, true, 0.0f); };
    look.ghost_speed_average = number("speed_average");
    look.ghost_scale_time = number("scale_time");
    look.ghost_wait_time_min = number("wait_time_min");
    look.ghost_wait_time_max = number("wait_time_max");
    // A missing num_rows reads as 0 and is raised to 1, so the picture has at least one row.
    look.ghost_num_rows = std::max(1, static_cast<int>(number("num_rows")));
    look.ghost_time_animation = number("time_animation");
    return look;
}

FoulsCounter::FoulsCounter(FieldServices* desktop, const FoulsCounterLook& look) : m_desktop(desktop), m_look(look) { }

FoulsCounter::~FoulsCounter() = default;

math::Box2 FoulsCounter::rect() const
{
    return {m_look.position.x, m_look.position.y, m_look.position.x + m_look.dimensions.width,
        m_look.position.y + m_look.dimensions.height};
}

boost::shared_ptr<Ghost> FoulsCounter::take_last_ghost()
{
    if (m_ghosts.empty())
        return {};
    // The pointer is copied before pop_back destroys the list's own, which might be the last one.
    boost::shared_ptr<Ghost> last = m_ghosts.back();
    m_ghosts.pop_back();
    return last;
}

void FoulsCounter::draw(Engine::Graphics& g, float dt)
{
    const logic::Game& game = m_desktop->game();
    // With 3 ghosts and 5 lives two are made; with fewer lives than ghosts the loop does nothing.
    while (static_cast<int32_t>(m_ghosts.size()) < game.lives()) {
        auto ghost = boost::make_shared<Ghost>(m_desktop, m_look.ghost_scale_time);
        // All small ghosts share the one picture the loader keeps.
        core::SharedImage image = core::load_image_file("data/gui/images/ghost", false);
        // The rows are written to the shared picture itself, so the last value set holds for every
        // ghost that uses it.
        if (image)
            image->mNumRows = std::max(1, m_look.ghost_num_rows);
        ghost->set_image(image, m_look.ghost_time_animation, m_look.p0, m_look.p1, m_look.p2);
        ghost->set_flight(m_look.ghost_speed_average, m_look.ghost_wait_time_min, m_look.ghost_wait_time_max, 5);
        m_ghosts.push_back(ghost);
    }
    const float error = game.bad_click_error();
    for (const boost::shared_ptr<Ghost>& ghost : m_ghosts) {
        ghost->update(dt);
        // A changed level is set after this frame's move, so update first runs with it in the next
        // frame.
        if (ghost->error_level() != error)
            ghost->set_error_level(error);
    }
    for (const boost::shared_ptr<Ghost>& ghost : m_ghosts)
        ghost->draw(g);
}

} // namespace tovak::brakken::gui
