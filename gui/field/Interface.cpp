/*
 * Draws the panel over the game field and runs its buttons, clock, task list and fouls counter.
 * The constructor ties the buttons to the game and reads pictures and places from the skin; after
 * that, draw decides once a frame whether the panel shows and paints its parts from back to front.
 * Button visibility is set during that pass, so a hidden panel must hide its buttons too. The
 * queries at the end report places and states, some of them as the last drawn frame left them.
 */
#include "gui/field/Interface.h"

#include "Core/ImageCache.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/TaskPicture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/FoulsCounter.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/InterfaceSettings.h"
#include "gui/field/InterfaceTasksList.h"
#include "gui/field/PanelClock.h"
#include "gui/field/PlayerProgress.h"
#include "gui/field/VisibleBox.h"
#include "gui/render/ImageCorners.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/AnimationSpot.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/StringSpot.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/PlayParams.h"
#include "logic/Shape.h"

#include <algorithm>
#include <boost/weak_ptr.hpp>
#include <string>

namespace tovak::brakken::gui {

namespace {

// The skin paths of the panel's parts are this root with a suffix such as /menu or /time.
const std::string kRootPath = Interface::kRoot;
constexpr const char* kOverlay = "data/Gui/backgrounds/interface1";
constexpr const char* kDifferencesFrame = "data/Gui/backgrounds/frame";
constexpr const char* kTipProgress = "data\\Gui\\Buttons\\tip-progress";
const std::string kDynObjFrame = "data//gui//backgrounds//dyn_obj_frame"; // looked up every frame

// The far edges are the position plus the size: a 30 by 40 picture at (10, 20) gives 10, 20, 40,
// 60.
math::Box2 box_of(const math::Point2<int>& at, const math::Dimensions2<int>& size)
{
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}

} // namespace

// The panel's state and its drawing steps. The owner and the field are plain pointers that own
// nothing, so both must outlive this.
struct Interface::Impl_ {
    Impl_(Interface& owner, GameDesktop& desktop);

    // Whether draw shows the panel now.
    bool shown() const;
    bool background_opaque() const;
    void draw_clock(Engine::Graphics& g, float frame_step);
    void draw_dyn_obj_frame(Engine::Graphics& g);
    // The player's progress, looked up again only when the profile or its progress changes.
    boost::shared_ptr<core::CampaignPlayer> progress();

    Interface* m_owner;
    GameDesktop* m_desktop;
    ui::ImageTextPushButton m_menu_button;
    ui::ImageTextPushButton m_campaign_button;
    ui::ImageTextPushButton m_tip_button;
    ui::ImageTextPushButton m_close_dyn_obj_button;
    ui::AnimationSpot m_tip_progress;
    Callback m_on_menu;
    Callback m_on_campaign;
    ui::StringSpot m_clock;
    // The time the clock stands at, carried from frame to frame by draw_clock; -1 until the panel
    // is first drawn.
    float m_clock_time = -1.0f;
    int64_t m_clock_seconds = -1; // the whole seconds the clock's text shows
    // Both are weak, so remembering the last lookup does not keep an old profile or its progress
    // alive.
    boost::weak_ptr<core::Profile> m_progress_profile;
    boost::weak_ptr<core::CampaignPlayer> m_progress;
    TasksListPanel m_tasks_panel;
    FoulsCounter m_fouls_counter;
    math::Point2<int> m_position;
    core::SharedImage m_background;
    core::SharedImage m_background_overlay;
    core::SharedImage m_differences_frame;
    // Only a differences level shows the frame: it is read when the first one is drawn.
    bool m_differences_frame_due = false;
    core::ImageCache m_image_cache;
    // Whether the last call of draw painted the tip's progress, for tip_progress_visible.
    bool m_tip_progress_drawn = false;
    // Whether every pixel of the background is opaque, told once for the picture it was told of.
    mutable const Engine::Image* m_opacity_of = nullptr;
    mutable bool m_opaque = false;
    // The overlay, mostly see-through over the width of the panel.
    VisiblePart m_overlay_part;
};

// The task list asks for its pictures through a callback that goes to the field's session at each
// call, so it follows the session's current data reader and needs the field alive.
Interface::Impl_::Impl_(Interface& owner, GameDesktop& desktop)
    : m_owner(&owner), m_desktop(&desktop), m_menu_button(desktop, kRootPath + "/menu"),
      m_campaign_button(desktop, kRootPath + "/campaign"), m_tip_button(desktop, kRootPath + "/tip"),
      m_close_dyn_obj_button(desktop, kRootPath + "/close_dyn_obj"),
      m_tasks_panel(&desktop, kRootPath + "/tasks_list",
          [&desktop](const std::string& presentation, logic::PresentationData::Representation type) {
              return core::task_picture(desktop.session().objs_data_reader(), presentation, type);
          }),
      m_fouls_counter(&desktop, FoulsCounterLook::from_skin(kRootPath + "/fouls"))
{
}

// The button callbacks capture `this`, so the Interface must stay at its address as long as the
// buttons live. They read the menu and campaign callbacks when pressed, which lets those be set or
// replaced later.
Interface::Interface(GameDesktop& desktop) : m_impl(std::make_unique<Impl_>(*this, desktop))
{
    Impl_& impl = *m_impl;
    impl.m_menu_button.set_callback([this] {
        if (m_impl->m_on_menu)
            m_impl->m_on_menu();
    });
    impl.m_campaign_button.set_callback([this] {
        // Saved first, so that the level is stored before the campaign callback can change
        // anything on the field.
        m_impl->m_desktop->autosave_if_in_progress();
        if (m_impl->m_on_campaign)
            m_impl->m_on_campaign();
    });
    impl.m_tip_button.set_callback([this] {
        GameDesktop& field = *m_impl->m_desktop;
        // The objects that use_tip returns are passed straight on to be lit and scrolled to.
        field.show_tip(field.game().use_tip());
    });
    impl.m_close_dyn_obj_button.set_callback([this] {
        // Closing the separate window means moving its object on to the next state. The object is
        // held weakly, and nothing happens if none is open.
        if (const boost::shared_ptr<logic::DynamicObj> open
            = m_impl->m_desktop->game().dyn_obj_in_separate_window().lock())
            open->next_state();
    });
    // Hidden until draw_dyn_obj_frame finds an open object to place it by.
    impl.m_close_dyn_obj_button.hide();

    ui::Skin* skin = ui::skin();
    const std::string tip = kRootPath + "/tip";
    if (core::SharedImage progress = impl.m_image_cache.get_image(kTipProgress)) {
        // The skin's number is cut to a whole one and kept at 1 or more: 0.5 becomes 0 and is
        // raised to 1.
        if (skin != nullptr)
            progress->mNumRows = std::max(1, static_cast<int>(skin->value<float>(tip, "animation_rows", true, 1.0f)));
        impl.m_tip_progress.set_image(progress.get());
        // One second long, so that a readiness from 0 to 1 can serve directly as the animation's
        // time: 0.25 is a quarter of the way through.
        impl.m_tip_progress.set_duration(1.0f);
        impl.m_tip_progress.set_looped(true);
        impl.m_tip_progress.play();
    }
    // Without a skin the panel has no background, overlay or differences frame; draw tests each
    // picture before using it, and rect stays empty.
    if (skin == nullptr)
        return;
    impl.m_tip_progress.set_position(skin->position(tip));
    impl.m_position = skin->position(kRootPath);
    const std::string background = skin->value<std::string>(kRootPath, "background");
    if (!background.empty())
        impl.m_background = impl.m_image_cache.get_image(background);
    impl.m_background_overlay = impl.m_image_cache.get_image(kOverlay);
    impl.m_differences_frame_due = true;
    const std::string time = kRootPath + "/time";
    impl.m_clock.set_font(skin->font_of(time + "/font"));
    impl.m_clock.set_color(skin->color(time));
    impl.m_clock.set_position(skin->position(time));
    impl.m_clock.set_centered();
}

Interface::~Interface() = default;

// Asked by both draw and opaque_rect, so the area reported as covered agrees with what is painted.
bool Interface::Impl_::shown() const
{
    return m_desktop->is_enabled() && m_desktop->game().marking_mode() == logic::Game::kMarkingPlay
        && m_desktop->has_level_id();
}

// Scans the pixels once for a picture and then answers from the kept result, keyed by the
// picture's address. With no background the key matches its initial null and the answer is the
// initial false.
bool Interface::Impl_::background_opaque() const
{
    if (m_opacity_of == m_background.get())
        return m_opaque;
    m_opacity_of = m_background.get();
    // Set before the checks, so that every early return below leaves false as the kept answer for
    // this picture.
    m_opaque = false;
    // Only a memory picture of its own pixels is drawn as a plain copy of them.
    auto* image = dynamic_cast<Engine::MemoryImage*>(m_background.get());
    if (image == nullptr || image->mColorTable != nullptr || image->mIsVolatile || image->GetWidth() <= 0
        || image->GetHeight() <= 0)
        return false;
    const uint32_t* bits = image->GetBits();
    if (bits == nullptr)
        return false;
    const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    // The top byte of a pixel is its alpha: 0xFF102030 passes, 0xFE102030 does not, and one such
    // pixel makes the whole background count as see-through.
    m_opaque = std::all_of(bits, bits + count, [](uint32_t pixel) { return (pixel >> 24) == 0xFF; });
    return m_opaque;
}

void Interface::draw(Engine::Graphics& g, float dt, float frame_step)
{
    Impl_& impl = *m_impl;
    GameDesktop& desktop = *impl.m_desktop;
    logic::Game& game = desktop.game();
    // Cleared before the early return, so a hidden panel does not report the progress as visible.
    impl.m_tip_progress_drawn = false;
    if (!impl.shown()) {
        hide_buttons();
        return;
    }
    const float readiness = game.tip_readiness();
    // The button shows at a readiness of exactly 1; any other value draws the progress animation
    // in its place further down, so the two do not appear together.
    impl.m_tip_button.set_visible(readiness == 1.0f);
    impl.m_menu_button.set_visible(true);
    impl.m_campaign_button.set_visible(true);
    if (game.play_mode() == logic::PlayParams::search_differences) {
        if (impl.m_differences_frame_due) {
            // Cleared before the read, so a picture that cannot be found is not asked for again on
            // every frame.
            impl.m_differences_frame_due = false;
            impl.m_differences_frame = impl.m_image_cache.get_image(kDifferencesFrame);
        }
        if (impl.m_differences_frame)
            g.DrawImage(impl.m_differences_frame.get(), 0, 0);
    }
    // The order of drawing matters from here on: the background covers the differences frame, the
    // overlay lies over the fouls counter, and the clock and tasks come on top of both.
    if (impl.m_background)
        g.DrawImage(impl.m_background.get(), impl.m_position.x, impl.m_position.y);
    impl.m_fouls_counter.draw(g, dt);
    if (impl.m_background_overlay)
        impl.m_overlay_part.draw(g, impl.m_background_overlay, impl.m_position.x, impl.m_position.y);
    impl.draw_clock(g, frame_step);
    impl.m_tasks_panel.draw(g, dt);
    if (readiness != 1.0f && impl.m_tip_progress.image() != nullptr) {
        impl.m_tip_progress.set_time(readiness);
        impl.m_tip_progress.draw(g);
        impl.m_tip_progress_drawn = true;
    }
    impl.draw_dyn_obj_frame(g);
    const bool ghosts = desktop.has_live_ghosts();
    // Tips and leaving for the campaign wait until the ghosts are gone; the menu button is not
    // held back.
    impl.m_tip_button.set_enabled(!ghosts);
    impl.m_campaign_button.set_enabled(!ghosts);
}

boost::shared_ptr<core::CampaignPlayer> Interface::Impl_::progress()
{
    const boost::shared_ptr<core::Profile> profile = m_desktop->session().current_profile();
    boost::shared_ptr<core::CampaignPlayer> kept = m_progress.lock();
    // The kept progress serves only while it is alive and the profile is still the one it was
    // found for. If no progress was found, the next call looks again.
    if (kept && profile == m_progress_profile.lock())
        return kept;
    kept = current_progress(m_desktop->session());
    m_progress_profile = profile;
    m_progress = kept;
    return kept;
}

void Interface::Impl_::draw_clock(Engine::Graphics& g, float frame_step)
{
    // Without a player the clock heads for zero.
    float target = 0.0f;
    if (const boost::shared_ptr<core::CampaignPlayer> player = progress())
        target = player->current().time;
    m_clock_time = clock_step(m_clock_time, target, panel_settings::clock_speed_max.value(), frame_step);
    // The text changes only with the seconds it shows.
    if (const int64_t seconds = clock_seconds(m_clock_time); seconds != m_clock_seconds) {
        m_clock_seconds = seconds;
        m_clock.set_text(clock_text(m_clock_time));
        // Measured after the new text is set, since the size depends on the text.
        const math::Dimensions2<int> size = m_clock.text_size();
        m_clock.set_dimensions(size.width, size.height);
    }
    m_clock.draw(g);
}

void Interface::Impl_::draw_dyn_obj_frame(Engine::Graphics& g)
{
    const boost::shared_ptr<logic::DynamicObj> open = m_desktop->game().dyn_obj_in_separate_window().lock();
    // An open object without a shape has no place to put the frame or the button, so it is treated
    // as if none were open.
    if (!open || !open->m_shape) {
        m_close_dyn_obj_button.hide();
        return;
    }
    const logic::FieldRect drawn = open->m_shape->drawn_rect();
    // The casts cut off the fraction: an edge at 10.9 becomes 10.
    const math::Box2 box{static_cast<int>(drawn.left), static_cast<int>(drawn.top), static_cast<int>(drawn.right),
        static_cast<int>(drawn.bottom)};
    if (const core::SharedImage frame = m_image_cache.get_image(kDynObjFrame))
        draw_image_corners(g, frame.get(), box);
    const ui::Size size = m_close_dyn_obj_button.dimensions();
    math::Point2<int> offset;
    if (ui::Skin* skin = ui::skin())
        offset = skin->offset(kRootPath + "/close_dyn_obj");
    // Puts the button inside the top right corner of the box, moved in by the skin's offset. With
    // the right edge at 500, a width of 40 and an offset of 5, its left edge is at 455.
    m_close_dyn_obj_button.set_position({box.right - size.width - offset.x, box.top + offset.y});
    m_close_dyn_obj_button.set_visible(true);
}

void Interface::set_on_menu(const Callback& callback) { m_impl->m_on_menu = callback; }

void Interface::set_on_campaign(const Callback& callback) { m_impl->m_on_campaign = callback; }

// Also used by draw while the panel is not shown. The next shown frame brings the menu and
// campaign buttons back, the tip button if a tip is ready, and the close button if an object is
// open.
void Interface::hide_buttons()
{
    m_impl->m_menu_button.hide();
    m_impl->m_campaign_button.hide();
    m_impl->m_tip_button.hide();
    m_impl->m_close_dyn_obj_button.hide();
}

boost::shared_ptr<Ghost> Interface::take_last_ghost() { return m_impl->m_fouls_counter.take_last_ghost(); }

void Interface::clear_task_elements() { m_impl->m_tasks_panel.clear(); }

// Tells the background's place whether or not the panel is shown now; empty without a background.
math::Box2 Interface::rect() const
{
    const Impl_& impl = *m_impl;
    if (!impl.m_background)
        return {};
    return box_of(impl.m_position, {impl.m_background->GetWidth(), impl.m_background->GetHeight()});
}

// A box that is not empty promises that the panel paints over every pixel in it, so what lies
// beneath need not be drawn. The pixel scan comes last in the test and is not started while the
// panel is hidden.
math::Box2 Interface::opaque_rect() const
{
    const Impl_& impl = *m_impl;
    if (!impl.m_background || !impl.shown() || !impl.background_opaque())
        return {};
    return rect();
}

// Any alpha above zero counts here, so a half-transparent pixel is a hit, whereas
// background_opaque asks for full alpha.
bool Interface::is_opaque_at(const math::Point2<int>& point) const
{
    const Impl_& impl = *m_impl;
    auto* image = dynamic_cast<Engine::MemoryImage*>(impl.m_background.get());
    if (image == nullptr)
        return false;
    // From the field's coordinates to the picture's. With the panel at (10, 400) and a picture 200
    // wide, the point (13, 405) becomes (3, 5) and reads pixel 5 * 200 + 3 = 1003. The bounds
    // check must come before that read.
    const int x = point.x - impl.m_position.x, y = point.y - impl.m_position.y;
    if (x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return false;
    return (image->GetBits()[y * image->GetWidth() + x] >> 24) != 0;
}

ui::ImageTextPushButton& Interface::tip_button() const { return m_impl->m_tip_button; }

math::Box2 Interface::tip_button_rect() const
{
    const ui::Point at = m_impl->m_tip_button.position();
    const ui::Size size = m_impl->m_tip_button.dimensions();
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}

math::Box2 Interface::tasks_list_rect() const { return m_impl->m_tasks_panel.rect(); }

// Follows the size of the text now shown, so the box can change as the time does.
math::Box2 Interface::time_rect() const { return box_of(m_impl->m_clock.position(), m_impl->m_clock.text_size()); }

math::Box2 Interface::fouls_rect() const { return m_impl->m_fouls_counter.rect(); }

int32_t Interface::task_elements_count() const { return static_cast<int32_t>(m_impl->m_tasks_panel.elements().size()); }

// Expects n from 0 to task_elements_count() - 1. A negative n turns into a huge index, which at()
// rejects like any other out of range.
int32_t Interface::task_element_alpha(int32_t n) const
{
    return static_cast<int32_t>(m_impl->m_tasks_panel.elements().at(static_cast<size_t>(n)).state.alpha);
}

float Interface::clock_time() const { return m_impl->m_clock_time; }
int32_t Interface::tip_progress_frame() const { return m_impl->m_tip_progress.current_frame(); }
bool Interface::tip_progress_visible() const { return m_impl->m_tip_progress_drawn; }
const TasksListPanel& Interface::tasks_panel() const { return m_impl->m_tasks_panel; }
const FoulsCounter& Interface::fouls_counter() const { return m_impl->m_fouls_counter; }

} // namespace tovak::brakken::gui
