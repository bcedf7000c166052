/*
 * Supplies the base transition and the control that hosts it. The control forwards drawing to the
 * effect and records that a frame was drawn, while it claims input events for itself. A separate
 * helper renders a screen's root control into an image that an effect can use.
 */
#include "library/ui/gui/PushScreenEffect.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/gui/BasicScreen.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::ui {

PushScreenEffect::PushScreenEffect(BasicScreen* screen) : m_screen(screen) { }
PushScreenEffect::~PushScreenEffect() = default;

Engine::MemoryImage* PushScreenEffect::snapshot(BasicScreen& screen)
{
    ScreenControl& root = screen.control();
    const Size size = root.dimensions();
    auto* image = new Engine::MemoryImage(Engine::gApplication);
    image->Create(size.width, size.height);
    image->ClearBits();
    // Visibility is forced on for the drawing and then restored, so a hidden screen can be
    // captured without staying visible.
    const bool visible = root.is_visible();
    root.set_visible(true);
    Engine::Graphics g(image);
    root.draw_at(g, 0, 0);
    root.set_visible(visible);
    return image;
}

PushScreenEffectControl::PushScreenEffectControl(PushScreenEffect* effect) : m_effect(effect) { }

void PushScreenEffectControl::set_effect(PushScreenEffect* effect)
{
    m_effect = effect;
    // A frame drawn for the previous effect must not count for the new one.
    m_drawn = false;
}

EventResult PushScreenEffectControl::accept_event(events::Event&) { return EventResult::handled(); }
EventResult PushScreenEffectControl::on_event(events::Event&) { return EventResult::handled(); }

void PushScreenEffectControl::on_draw(Engine::Graphics& g)
{
    if (m_effect == nullptr)
        return;
    // Without an effect the flag stays false, because the early return comes first.
    m_drawn = true;
    m_effect->on_draw(g);
}

} // namespace tovak::ui
