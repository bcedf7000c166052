/*
 * Drives the spider from the pointer and the clock and cuts its web to match. Each update first
 * chooses a move, then steps the wiggle, then sets the picture that follows from both, and last
 * shifts the spider and measures the web from its new height. Screen y grows downward, so climbing
 * lowers y. The moves and the wiggle frames share one set of pictures.
 */
#include "gui/screens/MainMenuSpider.h"

#include "engine/graphics/Image.h"
#include "gui/render/RandomPlaces.h"
#include "gui/screens/MainMenuScene.h"
#include "gui/screens/ShownParts.h"
#include "library/ui/Skin.h"
#include "logic/PointText.h"

#include <algorithm>
#include <cstdint>

namespace tovak::brakken::gui {

MainMenuEffects::Spider::Spider(core::ImageCache& cache, ui::Skin& skin)
{
    const std::string path = scene::root + "/effects/spider/spider";
    m_pictures[0] = scene::required_picture(cache, "spider_normal");
    m_pictures[1] = scene::required_picture(cache, "spider_up");
    m_pictures[2] = scene::required_picture(cache, "spider_down");
    m_web_picture = scene::required_picture(cache, "spider_web");
    // All four pictures or nothing: with one missing the set-up stops here, and update and
    // shown_parts test m_present before they touch a picture.
    m_present = m_pictures[0] && m_pictures[1] && m_pictures[2] && m_web_picture;
    if (!m_present)
        return;
    m_spider.set_image(m_pictures[0].get());
    m_spider.set_position(skin.position(path));
    m_spider.set_looped(true);
    m_spider.play();
    m_rest = m_spider.position();
    m_speed = skin.float_value(path, "speed");
    m_wiggle_interval = logic::str_to_vector2(skin.value<std::string>(path, "animation_interval"));
    m_wiggle_step = skin.float_value(path, "animation_dt");
    m_next_wiggle = random_range(m_wiggle_interval.x, m_wiggle_interval.y) + m_time;
    m_web.set_image(m_web_picture.get());
    m_web.set_position(skin.position(scene::root + "/effects/spider/spider_web"));
    m_web.set_dimensions(m_web_picture->GetWidth(), m_web_picture->GetHeight());
}

// The values of Move double as indexes into m_pictures. A running wiggle takes its index from the
// sequence instead, so m_wiggle 3 shows picture 2.
int MainMenuEffects::Spider::picture_index() const { return m_wiggle == -1 ? m_move : wiggle_sequence[m_wiggle]; }

void MainMenuEffects::Spider::choose_move(const math::Point2<int>& mouse)
{
    const math::Point2<int> corner = m_spider.position();
    const math::Dimensions2<int> size = m_spider.dimensions();
    const int left = corner.x;
    const int top = corner.y;
    const int right = left + size.width;
    const int bottom = top + size.height;
    const int h = bottom - top;
    const float y = m_spider.float_position().y;
    // The smallest y it may climb to: resting at 200 under a web 400 high, that is 200 - 300 =
    // -100.
    const float upper_limit = static_cast<float>(m_rest.y) - 0.75f * static_cast<float>(m_web_picture->GetCelHeight());
    if (left <= mouse.x && mouse.x < right && top <= mouse.y && mouse.y < bottom) {
        // A touch ends a running wiggle; otherwise picture_index would keep showing its frame in
        // place of the move's picture.
        m_wiggle = -1;
        // A pointer in the lower half favours climbing, one in the upper half dropping, if there
        // is room. With top 100, bottom 140 and the pointer at 130 it needs 40 + 10 = 50; a limit
        // of -100 leaves 200, so it climbs.
        if (bottom - mouse.y <= h / 2) {
            // Its height and the pointer's distance from its bottom, against the room left above.
            m_move = static_cast<float>(2 * bottom - top - mouse.y) < y - upper_limit ? climbing : descending;
        } else {
            // Its height and the pointer's distance from its top, against how far it has climbed.
            m_move = static_cast<float>(bottom - 2 * top + mouse.y) < static_cast<float>(m_rest.y) - y ? descending
                                                                                                       : climbing;
        }
    } else if (m_move != resting) {
        const int cx = (left + right) / 2 - mouse.x;
        const int cy = (top + bottom) / 2 - mouse.y;
        // Squares are compared, which spares the root: for a height of 40, a pointer 30 off both
        // ways gives 1800 against 1600, and the spider rests.
        if (cx * cx + cy * cy > h * h) {
            m_move = resting;
            // The pause is counted from coming to rest, not from the last wiggle.
            m_next_wiggle = random_range(m_wiggle_interval.x, m_wiggle_interval.y) + m_time;
        }
    }
}

void MainMenuEffects::Spider::step_wiggle()
{
    if (m_time >= m_next_wiggle) {
        m_wiggle = 0;
        m_next_wiggle_frame = m_time + m_wiggle_step;
        m_next_wiggle = random_range(m_wiggle_interval.x, m_wiggle_interval.y) + m_time;
    }
    if (m_wiggle != -1 && m_time >= m_next_wiggle_frame) {
        // Five frames of one step each, so a step of 0.1 makes about half a second. At most one
        // frame passes per update, so a long dt skips none.
        if (++m_wiggle == 5)
            m_wiggle = -1;
        else
            m_next_wiggle_frame = m_time + m_wiggle_step;
    }
}

void MainMenuEffects::Spider::update(float dt, const math::Point2<int>& mouse)
{
    m_time += dt;
    if (!m_present)
        return;
    choose_move(mouse);
    step_wiggle();
    Engine::Image* picture = m_pictures[picture_index()].get();
    if (m_spider.image() != picture)
        m_spider.set_image(picture);
    const math::Point2<float> p = m_spider.float_position();
    const float rest_y = static_cast<float>(m_rest.y);
    if (m_move == climbing) {
        const float limit = rest_y - 0.75f * static_cast<float>(m_web_picture->GetCelHeight());
        m_spider.set_position(p.x, std::max(p.y - dt * m_speed, limit));
    } else if (m_move == descending) {
        m_spider.set_position(p.x, std::min(p.y + dt * m_speed, rest_y));
    }
    const float climbed = rest_y - m_spider.float_position().y;
    // The cast drops the fraction: after climbing 12.7 the web is 12 shorter.
    m_web.set_dimensions(m_web_picture->GetWidth(), m_web_picture->GetHeight() - static_cast<int>(climbed));
}

bool MainMenuEffects::Spider::shown_parts(ShownParts& parts) const
{
    if (!m_present) {
        // Two empty parts stand in for the web and the spider.
        parts.add(Engine::Rect(), {});
        parts.add(Engine::Rect(), {});
        return true;
    }
    // The web is drawn at scale 1, cut to its dimensions.
    const math::Point2<int> web = m_web.position();
    const math::Dimensions2<int> web_size = m_web.dimensions();
    const Engine::Rect web_area(web.x, web.y, std::min(web_size.width, m_web_picture->GetWidth()),
        std::min(web_size.height, m_web_picture->GetHeight()));
    // The web's length is not among the values, since it already shows in the area.
    parts.add(m_web.is_visible() ? web_area : Engine::Rect(),
        {m_web.is_visible(), reinterpret_cast<std::intptr_t>(m_web.image())});
    return parts.add_animation(m_spider);
}

void MainMenuEffects::Spider::draw(Engine::Graphics& g)
{
    m_web.draw(g);
    m_spider.draw(g);
}

} // namespace tovak::brakken::gui
