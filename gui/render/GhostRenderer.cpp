/*
 * Runs the big ghost from its release to its end. The constructor gives the ghost a picture fitted
 * to the field and turns on its wave; update() derives the ghost's speed from m_speed_k and then
 * moves it; on_click() turns hits into lost life and time at high speed. At zero life the ghost is
 * killed but goes on flying while it fades, until is_finished() is true. The life bar's offset and
 * the flight speed are shared by all instances.
 */
#include "gui/render/GhostRenderer.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/FieldServices.h"
#include "gui/render/Ghost.h"
#include "gui/render/GhostSettings.h"
#include "library/Logger.h"
#include "library/ui/Skin.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <ostream>

namespace tovak::brakken::gui {

namespace {

// Kept as strings: the life bar looks its pictures up every frame.
const std::string kBigGhost = "data/gui/images/ghost_big";
const std::string kLife = "data\\Gui\\Images\\ghost_life";
const std::string kLifeBackground = "data\\Gui\\Images\\ghost_life_background";
constexpr const char* kBigGhostSkin = "menu/game/interface/fouls/ghost_big";

int32_t g_life_bar_offset = 150;
float g_flight_speed = 0.0f; // the big ghosts' speed, from the skin of the latest

// The picture shrunk to fit twice into the rectangle, unless it fits already.
boost::shared_ptr<Engine::Image> fitted(const boost::shared_ptr<Engine::Image>& image, const math::Box2& rect)
{
    const int cw = image->GetCelWidth();
    const int ch = image->GetCelHeight();
    const int rw = rect.right - rect.left;
    const int rh = rect.bottom - rect.top;
    if ((rw > cw && rh > ch) || cw <= 0 || ch <= 0)
        return image;
    // For an 800 x 600 rectangle and a 1000 x 500 cel the factors are 0.4 and 0.6; the smaller one
    // wins and the cel becomes 400 x 200. It is applied to the whole picture, so each cel shrinks
    // alike.
    const float s = std::min(
        static_cast<float>(rw) / 2.0f / static_cast<float>(cw), static_cast<float>(rh) / 2.0f / static_cast<float>(ch));
    const int width = std::max(1, static_cast<int>(static_cast<float>(image->GetWidth()) * s));
    const int height = std::max(1, static_cast<int>(static_cast<float>(image->GetHeight()) * s + 0.5f));
    auto copy = boost::make_shared<Engine::MemoryImage>();
    copy->Create(width, height);
    copy->ClearBits();
    // The copy needs the same grid, or its cel size would be that of the whole picture.
    copy->mNumRows = image->mNumRows;
    copy->mNumCols = image->mNumCols;
    Engine::Graphics g(copy.get());
    g.DrawImage(
        image.get(), Engine::Rect(0, 0, width, height), Engine::Rect(0, 0, image->GetWidth(), image->GetHeight()));
    copy->OnBitsChanged();
    return copy;
}

} // namespace

int32_t GhostRenderer::life_bar_offset() { return g_life_bar_offset; }
void GhostRenderer::set_life_bar_offset(int32_t offset) { g_life_bar_offset = offset; }

GhostRenderer::GhostRenderer(FieldServices* desktop, const boost::shared_ptr<Ghost>& ghost)
    : BasicRenderer(desktop, 0), m_ghost(ghost)
{
    m_plane = -20000;
    // Paired with the destructor, which sets it back to true.
    m_desktop->set_ghost_free(false);
    const math::Box2 rect = m_desktop->visible_field_rect();
    if (boost::shared_ptr<Engine::Image> big = m_image_cache.get_image(kBigGhost)) {
        m_ghost->set_image(fitted(big, rect), 0.0f, {static_cast<float>(rect.left), static_cast<float>(rect.top)},
            {static_cast<float>(rect.right), static_cast<float>(rect.top)},
            {static_cast<float>(rect.right), static_cast<float>(rect.bottom)});
    } else {
        // It stays as small as it was, but still roams the field.
        error_log << "GhostRenderer: the picture " << kBigGhost << " does not load" << std::endl;
    }
    m_ghost->enable_wave(true);
    int32_t points = 0;
    if (ui::Skin* skin = ui::skin()) {
        g_flight_speed = skin->value<float>(kBigGhostSkin, "speed_average", true, 0.0f);
        points = static_cast<int>(skin->value<float>(kBigGhostSkin, "num_points", true, 0.0f));
    }
    // Zero waits let the ghost start each flight without resting. Without a skin the speed is the
    // one last read, and 0 points leave only the current position in the path.
    m_ghost->set_flight(g_flight_speed, 0.0f, 0.0f, points);
}

GhostRenderer::~GhostRenderer() { m_desktop->set_ghost_free(true); }

bool GhostRenderer::is_finished() const { return m_ghost->is_gone(); }

// The exact comparison works because Ghost::update() assigns 1 when the growth ends.
bool GhostRenderer::is_active() const { return m_ghost->scale() == 1.0f && m_life > 0.0f; }

void GhostRenderer::update(float dt)
{
    const float k_max = settings::ghost_speed_k_max.value();
    const float accel = settings::ghost_time_accel.value();
    const float rate = accel > 0.0f ? (k_max - 1.0f) / accel : std::numeric_limits<float>::infinity();
    // The hold time runs down only once the top speed is reached. With the defaults the rate is (2
    // - 1) / 0.5 = 2 per second, so one hit gives 0.5 s of speeding up, 1 s at double speed and
    // 0.5 s of slowing down. Further hits add to the hold time.
    if (m_damage_time > 0.0f) {
        if (m_speed_k < k_max)
            m_speed_k = std::min(k_max, m_speed_k + dt * rate);
        else
            m_damage_time = std::max(0.0f, m_damage_time - dt);
    } else if (m_speed_k > 1.0f) {
        m_speed_k = std::max(1.0f, m_speed_k - dt * rate);
    }
    m_ghost->set_speed(g_flight_speed * m_speed_k);
    m_ghost->update(dt);
    // This comes on top of the normal time: with a factor of 3, a dt of 0.02 adds another 0.04.
    if (m_life > 0.0f)
        m_desktop->add_play_time(dt * (settings::ghost_time_k.value() - 1.0f));
}

bool GhostRenderer::hit_test(const math::Point2<int>& point) const
{
    auto* image = dynamic_cast<Engine::MemoryImage*>(m_ghost->image().get());
    if (image == nullptr)
        return false;
    const math::Point2<int> at = math::to_point(m_ghost->position());
    const int cw = image->GetCelWidth();
    const int ch = image->GetCelHeight();
    // The position is the picture's centre, so half a cel is added to get a pixel of the first
    // cel: with a cel 100 wide at x = 300, a click at 260 gives 10. The full cel size is used,
    // which matches the drawn ghost only at scale 1; on_click() therefore asks is_active() first.
    const int hx = point.x + cw / 2 - at.x;
    const int hy = point.y + ch / 2 - at.y;
    // As unsigned numbers, negative offsets become huge, so one comparison rejects both sides.
    if (static_cast<unsigned>(hx) >= static_cast<unsigned>(cw)
        || static_cast<unsigned>(hy) >= static_cast<unsigned>(ch))
        return false;
    const uint32_t pixel = image->GetBits()[hy * image->GetWidth() + hx];
    return (pixel >> 24) >= settings::ghost_alpha_threshold.value();
}

void GhostRenderer::on_click(const math::Point2<int>& point)
{
    if (!is_active())
        return;
    if (!hit_test(point)) {
        m_desktop->play_sound("data//sound//game//ghost_miss");
        return;
    }
    m_life -= settings::ghost_click_damage.value();
    if (m_life <= 0.0f) {
        // Life stops at exactly 0, which ends is_active() and the extra play time.
        m_life = 0.0f;
        m_ghost->kill();
        m_desktop->play_sound("data//sound//game//ghost_kill");
    } else {
        m_damage_time += settings::ghost_time_speed_k_max.value();
        m_desktop->play_sound("data//sound//game//ghost_damage");
    }
    m_desktop->note_ghost_kick();
}

void GhostRenderer::draw(Engine::Graphics& g)
{
    m_ghost->draw(g);
    draw_life_bar(g);
}

void GhostRenderer::draw_life_bar(Engine::Graphics& g)
{
    // The offset moves once per draw, whatever the time passed. It goes 150, 129, 111 and so on,
    // and rests at 6, where 6 / 7 is 0 in whole numbers. On the way out the added 1 gets it moving
    // again; the last step may carry it past 150.
    if (m_life > 0.0f && g_life_bar_offset > 1)
        g_life_bar_offset -= g_life_bar_offset / 7;
    else if (g_life_bar_offset < 150)
        g_life_bar_offset += g_life_bar_offset / 7 + 1;
    const boost::shared_ptr<Engine::Image> bar = m_image_cache.get_image(kLife);
    if (!bar)
        return;
    const math::Box2 rect = m_desktop->visible_field_rect();
    const int bw = bar->GetCelWidth();
    const int bh = bar->GetCelHeight();
    const int x = (rect.left + rect.right) / 2 - bw / 2;
    // A larger offset puts the bar lower: with a bar 20 high, 6 draws it 34 above the field's
    // bottom edge and 150 draws it 110 below.
    const int y = rect.bottom - 2 * bh + g_life_bar_offset;
    if (boost::shared_ptr<Engine::Image> background = m_image_cache.get_image(kLifeBackground))
        g.DrawImage(background.get(), x, y);
    const int filled = static_cast<int>(static_cast<float>(bw) * m_life);
    if (filled > 0)
        g.DrawImage(bar.get(), x, y, Engine::Rect(0, 0, filled, bh));
}

} // namespace tovak::brakken::gui
