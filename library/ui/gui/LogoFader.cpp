/*
 * Plays a queue of logos as a small state machine split between two callbacks. on_calculate starts
 * the sequence and lowers the timer, while on_screen_control_draw paints the front logo and moves
 * to the next phase once the timer has run out. The drawn flag ties them together: the timer moves
 * at most once per drawn frame. Both the natural end and a cancel leave the list empty and run the
 * finished callback.
 */
#include "library/ui/gui/LogoFader.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "library/ui/gui/ScreenControl.h"

#include <cmath>
#include <list>

namespace tovak::ui {

void ImageLogoFaderObject::draw(Engine::Graphics& g, float alpha)
{
    if (!m_image || g.mDestImage == nullptr)
        return;
    // Adding 0.5 before truncating rounds to the nearest step: alpha 0.5 gives 127.5 + 0.5 = 128.
    const int alpha255 = static_cast<int>(std::trunc(alpha * 255.0f + 0.5f));
    g.mDestImage->Blit(m_image.get(), 0, 0, Engine::Rect(0, 0, m_image->GetWidth(), m_image->GetHeight()),
        Engine::Color(255, 255, 255, alpha255), 0);
}

EventResult CancelControl::accept_event(events::Event& event)
{
    // Claims just these two event kinds; for others the result stays empty.
    if (dynamic_cast<SelectPressEvent*>(&event) != nullptr || dynamic_cast<KeyPressEvent*>(&event) != nullptr)
        return EventResult::handled();
    return {};
}

EventResult CancelControl::on_event(events::Event&)
{
    // The event is not looked at again here, so whatever is delivered fires the callback.
    if (m_callback)
        m_callback();
    return {};
}

struct LogoFaderScreen::Impl_ {
    std::list<boost::shared_ptr<LogoFaderObject>> logos;
    Engine::MemoryImage background{Engine::gApplication};
    // The background is painted when first drawn: skipped logos never draw it, and painting a
    // screen-sized picture held the first frame back.
    Engine::Color background_color{0, 0, 0, 255};
    bool background_due = true;
    float hold_time = 2.0f;
    float fade_time = 2.0f;
    float timer = 0.0f;
    // Starts true so that the first on_calculate can begin the sequence before anything has been
    // drawn.
    bool drawn = true;
    int32_t phase = idle;
    float step = 0.032f;
    std::function<void()> finished;
    std::unique_ptr<CancelControl> cancel;

    void call_finished()
    {
        if (finished)
            finished();
    }
};

LogoFaderScreen::LogoFaderScreen(ScreenSystem& system) : BasicScreen(system, ""), m_impl(std::make_unique<Impl_>())
{
    const int width = Engine::gApplication->mWidth;
    const int height = Engine::gApplication->mHeight;
    ScreenControl& root = control();
    root.set_position(Point(0, 0));
    root.set_dimensions(Size(width, height));
    // The callback holds a bare this, which holds good because m_impl owns the control and goes
    // with the screen.
    m_impl->cancel = std::make_unique<CancelControl>([this] { cancel(); });
    root.add_child(*m_impl->cancel);
    m_impl->cancel->set_dimensions(Size(width, height));
    set_background_color(Engine::Color(0, 0, 0, 255));
}

LogoFaderScreen::~LogoFaderScreen() = default;

void LogoFaderScreen::add_image(boost::shared_ptr<Engine::MemoryImage> image)
{
    m_impl->logos.push_back(boost::shared_ptr<LogoFaderObject>(new ImageLogoFaderObject(std::move(image))));
}

void LogoFaderScreen::add_logo(boost::shared_ptr<LogoFaderObject> logo) { m_impl->logos.push_back(std::move(logo)); }

void LogoFaderScreen::set_background_color(const Engine::Color& color)
{
    m_impl->background_color = color;
    // Marks the stored picture stale; the next draw repaints it in the new colour.
    m_impl->background_due = true;
}

void LogoFaderScreen::set_step(float seconds) { m_impl->step = seconds; }
void LogoFaderScreen::set_finished_callback(std::function<void()> callback) { m_impl->finished = std::move(callback); }
int LogoFaderScreen::phase() const { return m_impl->phase; }
size_t LogoFaderScreen::logo_count() const { return m_impl->logos.size(); }

void LogoFaderScreen::cancel()
{
    // Phase and timer keep their values; the empty list is what stops the sequence.
    m_impl->logos.clear();
    m_impl->call_finished();
}

void LogoFaderScreen::on_calculate()
{
    BasicScreen::on_calculate();
    Impl_& d = *m_impl;
    // With no logos the callback runs on every step, also after a cancel or a natural end, so it
    // must bear repeated calls.
    if (d.logos.empty()) {
        d.call_finished();
        return;
    }
    // Until the last step has been seen on screen, no more time is counted.
    if (!d.drawn)
        return;
    d.drawn = false;
    if (d.phase == idle) {
        d.phase = fading_in;
        d.timer = d.fade_time;
    }
    // With a fade of 2.0 and a step of 0.032, the timer is 0.016 after 62 steps and passes zero on
    // the 63rd.
    d.timer -= d.step;
    control().mark_dirty();
}

void LogoFaderScreen::on_screen_control_draw(Engine::Graphics& g)
{
    Impl_& d = *m_impl;
    d.drawn = true;
    if (d.background_due) {
        d.background.Create(Engine::gApplication->mWidth, Engine::gApplication->mHeight);
        d.background.ClearBits();
        d.background.FillRect(
            Engine::Rect(0, 0, d.background.GetWidth(), d.background.GetHeight()), d.background_color, 0);
        d.background_due = false;
    }
    g.DrawImage(&d.background, 0, 0);
    if (d.phase == idle || d.logos.empty())
        return;

    float alpha = 1.0f;
    // With fade_time 2.0 and timer 1.5, fading in gives 0.25 and fading out gives 0.75. While
    // holding, alpha stays 1.
    if (d.phase == fading_in)
        alpha = (d.fade_time - d.timer) / d.fade_time;
    else if (d.phase == fading_out)
        alpha = 1.0f - (d.fade_time - d.timer) / d.fade_time;
    // The last step can take the timer below zero, which pushes a fade-in just above 1 and a
    // fade-out just below 0.
    if (alpha > 1.0f)
        alpha = 1.0f;
    if (alpha > 0.0f)
        d.logos.front()->draw(g, alpha);

    // The phase changes after drawing, so the final frame of a phase is still shown with that
    // phase's alpha. Reloading the timer drops any overshoot.
    if (d.timer > 0.0f)
        return;
    switch (d.phase) {
    case fading_in:
        d.phase = holding;
        d.timer = d.hold_time;
        break;
    case holding:
        d.phase = fading_out;
        d.timer = d.fade_time;
        break;
    case fading_out:
        // The list must not be empty here, which the early return above ensures.
        d.logos.pop_front();
        if (!d.logos.empty()) {
            d.phase = fading_in;
            d.timer = d.fade_time;
        } else {
            d.phase = idle;
            d.call_finished();
        }
        break;
    default:
        break;
    }
}

} // namespace tovak::ui
