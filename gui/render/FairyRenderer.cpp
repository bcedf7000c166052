/*
 * Moves and draws one fairy, whose centre is kept by the movement object and copied to the
 * animation on every update. She wanders until her leaving time, then gets a target off the
 * screen; a click close enough gives her the tip button as target instead. Reaching the target
 * finishes her, and the field then drops her. The reward for a catch is paid in the destructor,
 * which also ends the click subscription made in the constructor, so the desktop and its game must
 * outlive her.
 */
#include "gui/render/FairyRenderer.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "gui/render/FairySettings.h"
#include "gui/render/FieldServices.h"
#include "gui/render/RandomPlaces.h"
#include "gui/render/TintedDrawing.h"
#include "library/ui/Skin.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"

#include <algorithm>
#include <boost/bind/bind.hpp>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kSkin = "menu/game/fairy";

} // namespace

FairyLook FairyLook::from_skin()
{
    FairyLook look;
    // Without a common skin the look keeps its zeros.
    if (ui::Skin* skin = ui::common_skin()) {
        look.animation_num_rows = static_cast<int>(skin->value<float>(kSkin, "animation_num_rows", true, 0.0f));
        look.speed_average = skin->value<float>(kSkin, "speed_average", true, 0.0f);
        look.num_points = static_cast<int>(skin->value<float>(kSkin, "num_points", true, 0.0f));
        look.animation_time = skin->value<float>(kSkin, "animation_time", true, 0.0f);
        look.speed_after_click = skin->value<float>(kSkin, "speed_after_click", true, 0.0f);
    }
    return look;
}

FairyRenderer::FairyRenderer(FieldServices* desktop) : FairyRenderer(desktop, FairyLook::from_skin()) { }

FairyRenderer::FairyRenderer(FieldServices* desktop, const FairyLook& look)
    : BasicRenderer(desktop, 0), m_look(look), m_movement(desktop->frame_step()),
      m_leave_time(desktop->game_time()
          + random_between(
              settings::fairy_disappear_interval_min.value(), settings::fairy_disappear_interval_max.value()))
{
    m_plane = -20000;
    m_image = m_image_cache.get_image("data/gui/images/fairy_hint");
    // Must come before image_size(), which measures one cell of the grid. A row count missing from
    // the skin reads as 0 and is raised to 1.
    if (m_image)
        m_image->mNumRows = std::max(1, m_look.animation_num_rows);
    const math::Dimensions2<int> cell = image_size();
    const float cw = static_cast<float>(cell.width);
    const float ch = static_cast<float>(cell.height);
    m_movement.set_position(random_offscreen_point({cw, ch}));
    const math::Box2 rect = m_desktop->visible_field_rect();
    // The area bounds her centre, so it is the visible field shrunk by half a cell on each side to
    // keep her whole picture in view. A field of 800 by 600 and a cell of 100 by 80 give 50 to 750
    // across and 40 to 560 down.
    m_movement.set_area(static_cast<float>(rect.left) + cw / 2.0f, static_cast<float>(rect.top) + ch / 2.0f,
        static_cast<float>(rect.right) - cw / 2.0f, static_cast<float>(rect.bottom) - ch / 2.0f);
    m_movement.set_motion(m_look.speed_average, m_look.num_points);
    if (m_image) {
        m_spot.set_image(m_image.get());
        m_spot.set_looped(true);
        m_spot.set_duration(m_look.animation_time);
        m_spot.play();
    }
    m_light_image = m_image_cache.get_image("data/gui/images/fairy_hint_light");
    // The listener is bound to the bare this pointer, so it must be removed before she is gone.
    if (core::GameActionListeners* listeners = m_desktop->game_action_listeners())
        m_click_listener = listeners->subscribe(
            logic::action_click, boost::bind(&FairyRenderer::on_click, this, boost::placeholders::_1));
}

FairyRenderer::~FairyRenderer()
{
    if (core::GameActionListeners* listeners = m_desktop->game_action_listeners())
        listeners->unsubscribe(m_click_listener);
    if (m_caught)
        m_desktop->game().restore_tip(settings::fairy_tip_progress_inc.value());
}

math::Dimensions2<int> FairyRenderer::image_size() const
{
    if (!m_image)
        return {0, 0};
    return {m_image->GetCelWidth(), m_image->GetCelHeight()};
}

// A fairy without a picture counts as finished from the start.
bool FairyRenderer::is_finished() const { return !m_image || m_movement.is_finished(); }

math::Point2<float> FairyRenderer::tip_button_centre() const
{
    const math::Box2 button = m_desktop->tip_button_rect();
    return {static_cast<float>((button.left + button.right) / 2), static_cast<float>((button.top + button.bottom) / 2)};
}

void FairyRenderer::update(float dt)
{
    const math::Dimensions2<int> cell = image_size();
    // The target test lets her pick an exit only once; otherwise each frame would choose another.
    // It also keeps a caught fairy on her way to the button.
    if (m_desktop->game_time() >= m_leave_time && !m_movement.has_target() && m_image)
        m_movement.move_to(random_offscreen_point({static_cast<float>(cell.width), static_cast<float>(cell.height)}));
    // The movement goes first so that the animation is placed at this frame's centre, not the last
    // one's.
    m_movement.update(dt);
    m_spot.update(dt);
    const math::Point2<float>& centre = m_movement.position();
    m_spot.set_position(centre.x - static_cast<float>(cell.width / 2), centre.y - static_cast<float>(cell.height / 2));
}

void FairyRenderer::on_click(const logic::GameAction& action)
{
    const math::Point2<int> mouse = m_desktop->mouse_position_int();
    const math::Point2<int> centre = math::to_point(m_movement.position());
    const double dx = mouse.x - centre.x;
    const double dy = mouse.y - centre.y;
    // The distance is cut to whole pixels, so 69.9 still catches and 70 misses: offsets of 42 and
    // 55 hit, 42 and 56 do not. A miss leaves the payload untouched.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) >= 70) {
        m_desktop->play_sound("data//sound//game//fairy_miss");
        return;
    }
    m_caught = true;
    m_movement.set_speed(m_look.speed_after_click);
    // Replaces the exit as target if she was already leaving.
    m_movement.move_to(tip_button_centre());
    if (auto* click = dynamic_cast<logic::GameActionData_OnClick*>(action.payload.get()))
        click->m_go_on = false;
    m_desktop->play_sound("data//sound//game//fairy_kill");
}

void FairyRenderer::draw(Engine::Graphics& g)
{
    const math::Point2<float>& centre = m_movement.position();
    const auto draw_glow = [&](int alpha) {
        if (!m_light_image)
            return;
        const TintedDrawing tinted(g, Engine::Color(255, 255, 255, alpha), alpha != 255, Engine::DRAWMODE_ADDITIVE);
        g.DrawImageAtFloat(m_light_image.get(), centre.x - static_cast<float>(m_light_image->GetCelWidth() / 2),
            centre.y - static_cast<float>(m_light_image->GetCelHeight() / 2));
    };
    if (m_caught) {
        const math::Point2<float> button = tip_button_centre();
        const float d = std::min(std::hypot(button.x - centre.x, button.y - centre.y), 100.0f);
        // The fade covers the last 100 pixels: at 40 from the button alpha is 102. From 100 on it
        // is 255, and she is drawn in the ordinary way below.
        const int alpha = static_cast<int>(d * 2.55f);
        if (alpha != 255) {
            draw_glow(alpha);
            if (m_image) {
                int left = 0, top = 0, right = 0, bottom = 0;
                // The animation's own draw takes no alpha, so its current frame is fetched and
                // drawn here under the tint. The frame comes as edges, while the drawing call
                // wants width and height.
                m_spot.source_rect(left, top, right, bottom);
                const math::Point2<float> at = m_spot.float_position();
                const TintedDrawing tinted(g, Engine::Color(255, 255, 255, alpha));
                g.DrawImageAtFloat(m_image.get(), at.x, at.y, Engine::Rect(left, top, right - left, bottom - top));
            }
            return;
        }
    }
    draw_glow(255);
    m_spot.draw(g);
}

} // namespace tovak::brakken::gui
