/*
 * Gives a screen its root control, a black shade for the modal case and an optional push effect.
 * The shade and the effect have widgets of their own, which are added to and removed from the
 * system's widget manager here. While an effect runs the controls are hidden; on_calculate
 * advances it by drawn frames, and finish_push_effect shows them again. The shade's pixel is
 * computed at once, but the screen-sized picture only on first use.
 */
#include "library/ui/gui/BasicScreen.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "engine/widgets/WidgetManager.h"
#include "library/ThrowPoint.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/PushScreenEffect.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/ScreenSystem.h"
#include "library/ui/gui/StaticImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tovak::ui {

namespace {

constexpr int kAllWidgetFlags = 63;

} // namespace

struct BasicScreen::Impl_ {
    Impl_(BasicScreen* owner, const std::string& path) : screen(owner), skin_path(path) { }

    BasicScreen* screen;
    std::string skin_path;
    // Declared before the shade, which is given its address, so that it is destroyed after it.
    Engine::MemoryImage shade_image{Engine::gApplication};
    std::unique_ptr<StaticImage> shade;
    std::unique_ptr<ScreenControl> root;
    float shade_alpha = 0.0f;
    // The shade's pixel, and whether the picture holds it: most screens are never modal, so the
    // screen-sized picture is painted only when the shade is first shown or handed out.
    uint32_t shade_pixel = 0;
    bool shade_painted = false;
    std::unique_ptr<PushScreenEffect> effect;
    std::unique_ptr<PushScreenEffectControl> effect_control;

    // Neither pointer is checked, so this may be called only while the screen has a system with a
    // widget manager; the destructor does its own lookup for that reason.
    Engine::WidgetManager& widgets() const
    {
        return *static_cast<ScreenSystem*>(screen->screen_system())->widget_manager();
    }

    void paint_shade()
    {
        uint32_t* bits = shade_image.GetBits();
        std::fill(bits,
            bits + static_cast<size_t>(shade_image.GetWidth()) * static_cast<size_t>(shade_image.GetHeight()),
            shade_pixel);
        // The pixels were written directly, so the image must be told that they changed.
        shade_image.OnBitsChanged();
        shade_painted = true;
    }

    StaticImage& painted_shade()
    {
        if (!shade_painted)
            paint_shade();
        return *shade;
    }
};

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_path)
    : Screen(system), m_impl(new Impl_(this, skin_path))
{
    m_impl->root = std::make_unique<ScreenControl>(skin_path, *this);
    const Size size = screen_size();
    m_impl->shade_image.Create(size.width, size.height);
    // The alpha falls as modal_count grows: 128 at 0, 64 at 1, 42 at 2. Only the pixel is stored
    // here, as nothing is painted yet.
    draw_shade(128 / (system.modal_count() + 1));
    m_impl->shade = std::make_unique<StaticImage>("");
    m_impl->shade->set_image(&m_impl->shade_image);
    m_impl->shade->hide();
    m_impl->effect_control = std::make_unique<PushScreenEffectControl>(nullptr);
    m_impl->effect_control->set_position(Point(0, 0));
    m_impl->effect_control->set_dimensions(size);
}

BasicScreen::~BasicScreen()
{
    Engine::WidgetManager* widgets = nullptr;
    if (screens::ScreenSystem* owner = screen_system())
        widgets = static_cast<ScreenSystem*>(owner)->widget_manager();
    // The widgets must leave the manager before the controls that hold them are destroyed below.
    if (widgets != nullptr) {
        widgets->RemoveWidget(&m_impl->effect_control->widget());
        if (widgets->HasWidget(&m_impl->shade->widget()))
            widgets->RemoveWidget(&m_impl->shade->widget());
    }
    m_impl->root.reset();
    // Goes before the effect, to which it may still hold a plain pointer.
    m_impl->effect_control.reset();
    m_impl->shade.reset();
    m_impl->effect.reset();
}

ScreenSystem& BasicScreen::ui_system() const { return *static_cast<ScreenSystem*>(screen_system()); }

ScreenControl& BasicScreen::control() const
{
    if (!m_impl->root)
        throw_traced(ThrowPoint{__FILE__, __LINE__, __func__}, std::logic_error("There is no control installed."));
    return *m_impl->root;
}

Control& BasicScreen::shade_control() const { return m_impl->painted_shade(); }
PushScreenEffect* BasicScreen::push_effect() const { return m_impl->effect.get(); }

void BasicScreen::set_controls_visible(bool visible)
{
    ScreenControl& root = control();
    // The shade of a screen that is not modal is left alone, and so is not painted needlessly.
    if (is_modal())
        m_impl->painted_shade().set_visible(visible);
    root.set_visible(visible);
}

Size BasicScreen::control_dimensions() const { return control().dimensions(); }
float BasicScreen::shade_alpha() const { return m_impl->shade_alpha; }

void BasicScreen::set_shade_alpha(float fraction)
{
    // Rounds to the nearest step: 0.25 gives 64.25, hence 64, and shade_alpha then reports 64/255,
    // about 0.251, not the fraction passed in.
    draw_shade(static_cast<int>(fraction * 255.0f + 0.5f));
    m_impl->shade->mark_dirty();
}

void BasicScreen::draw_shade(int alpha)
{
    // The shade is one colour over cleared pixels: one pixel is filled as the whole would be and
    // copied everywhere, instead of blending every pixel of the screen.
    uint32_t pixel = 0;
    if (alpha > 0) {
        Engine::MemoryImage one;
        one.Create(1, 1);
        one.ClearBits();
        one.FillRect(Engine::Rect(0, 0, 1, 1), Engine::Color(0, 0, 0, alpha), 0);
        pixel = one.GetBits()[0];
    }
    m_impl->shade_pixel = pixel;
    // A picture already in use is refilled now; otherwise painted_shade uses the new pixel later.
    if (m_impl->shade_painted)
        m_impl->paint_shade();
    m_impl->shade_alpha = static_cast<float>(alpha) / 255.0f;
}

void BasicScreen::attach_shade() { m_impl->widgets().AddWidget(&m_impl->shade->widget()); }

void BasicScreen::detach_shade() { m_impl->widgets().RemoveWidget(&m_impl->shade->widget()); }

void BasicScreen::start_push_effect()
{
    PushScreenEffect* effect = create_push_effect();
    // Null means the screen has no effect, and its controls simply stay visible.
    if (effect == nullptr)
        return;
    m_impl->effect.reset(effect);
    m_impl->widgets().AddWidget(&m_impl->effect_control->widget());
    m_impl->effect_control->set_effect(effect);
    set_controls_visible(false);
    effect->start();
    effect->set_started(true);
}

// Needs a running effect; both callers check for one. The effect control lets go of its pointer
// before the effect is deleted.
void BasicScreen::finish_push_effect()
{
    m_impl->widgets().RemoveWidget(&m_impl->effect_control->widget());
    m_impl->effect_control->set_effect(nullptr);
    m_impl->effect->set_started(false);
    m_impl->effect.reset();
    set_controls_visible(true);
}

void BasicScreen::on_enabled()
{
    // During an effect the shade stays hidden; finish_push_effect shows it at the end.
    if (is_modal() && !m_impl->effect)
        m_impl->painted_shade().set_visible(true);
    control().widget().mWidgetFlagsMod = Engine::FlagsChange{kAllWidgetFlags, 0};
    control().mark_dirty();
}

void BasicScreen::on_disabled()
{
    // Must come before the shade is hidden, because finishing makes a modal screen's shade visible
    // again. An effect cut short here does not call on_push_effect_finished.
    if (m_impl->effect)
        finish_push_effect();
    if (is_modal())
        m_impl->shade->set_visible(false);
    control().widget().mWidgetFlagsMod = Engine::FlagsChange{0, kAllWidgetFlags};
}

void BasicScreen::on_activated()
{
    ui_system().set_cursor(0);
    control().set_modal(is_modal());
}

void BasicScreen::on_calculate()
{
    if (!m_impl->effect)
        return;
    PushScreenEffectControl& effect_control = *m_impl->effect_control;
    effect_control.mark_dirty();
    // Several steps can pass between two drawn frames. With three steps and one drawing the effect
    // is updated once, so its pace follows the frames shown.
    if (!effect_control.drawn())
        return;
    effect_control.clear_drawn();
    if (m_impl->effect->update())
        return;
    // The effect is gone and the controls are visible before the hook runs, so the hook finds the
    // screen in its normal state.
    finish_push_effect();
    on_push_effect_finished();
}

} // namespace tovak::ui
