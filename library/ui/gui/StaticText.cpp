/*
 * Draws a text through a text spot and can reveal it step by step. The control hands its size to
 * the spot, which wraps and draws the text. set_typing starts the animation, and advance_typing
 * turns the time passed into what the spot needs: how many characters are fully shown and how far
 * the next ones have faded in.
 */
#include "library/ui/gui/StaticText.h"

#include "library/ui/Skin.h"
#include "library/ui/gui/TextSpot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace tovak::ui {

struct StaticText::Impl {
    TextSpot spot;
    bool typing = false;
    int per_step = 0;
    int shown = 0;
    int fading = 0;
    float fraction = 0.0f;
    float elapsed = 0.0f;
    float period = 0.0f;

    // per_step must be set before this runs, since it becomes the number of fading characters.
    void restart()
    {
        elapsed = 0.0f;
        fraction = 0.0f;
        shown = 0;
        fading = per_step;
        spot.set_visible_count(0);
        spot.set_fading(per_step, 0.0f);
    }
};

StaticText::StaticText() : m_impl(std::make_unique<Impl>()) { }

StaticText::StaticText(Control& parent, const std::string& skin_path)
    : BasicStatic(parent, skin_path), m_impl(std::make_unique<Impl>())
{
    if (skin_path.empty())
        return;
    Skin& skin = control_skin();
    const Size size = skin.dimensions(skin_path);
    m_impl->spot.set_dimensions(size.width, size.height);
    set_dimensions(size);
    m_impl->spot.set_text(skin.text(skin_path));
    try {
        Engine::Font* font = skin.font_of(skin_path + "/font");
        if (font == nullptr)
            font = skin.find_font(skin_path + "/font");
        m_impl->spot.set_font(font);
    } catch (const std::exception&) {
        // An unknown font id leaves the font as it was.
    }
    m_impl->spot.set_color(skin.color(skin_path));
}

StaticText::~StaticText() = default;

void StaticText::on_draw(Engine::Graphics& g) { m_impl->spot.draw(g); }

void StaticText::adjust_dimensions(Size& size) { m_impl->spot.set_dimensions(size.width, size.height); }

void StaticText::set_text(const std::wstring& text)
{
    m_impl->spot.set_text(text);
    // Must follow the spot's set_text, which makes the whole text visible; restart hides it again.
    if (m_impl->typing)
        m_impl->restart();
}

const std::wstring& StaticText::text() const { return m_impl->spot.text(); }
void StaticText::set_font(Engine::Font* font) { m_impl->spot.set_font(font); }
void StaticText::set_color(const Engine::Color& color) { m_impl->spot.set_color(color); }

void StaticText::fit_to_text()
{
    const Size size = dimensions();
    m_impl->spot.set_dimensions(size.width, size.height);
    m_impl->spot.fit_to_text();
    set_dimensions(m_impl->spot.dimensions());
}

void StaticText::set_typing(int characters_per_step, float seconds_per_step)
{
    // A negative step time would never let the catch-up of advance_typing end: it is off too.
    m_impl->typing = seconds_per_step > 0.0f;
    m_impl->per_step = characters_per_step;
    m_impl->period = seconds_per_step;
    if (m_impl->typing)
        m_impl->restart();
}

// With a period of 0.5 s and 2 characters per step, 1.25 s after a restart make 2 whole steps: 4
// characters are shown, 0.25 s remain, and the next 2 are at half fade.
void StaticText::advance_typing(float seconds)
{
    Impl& t = *m_impl;
    if (!t.typing)
        return;
    // Whole steps are counted at once: subtracting a period far below the elapsed time's float
    // step one at a time would change nothing and never end. A step ends only past its period.
    const double elapsed = double(t.elapsed) + double(seconds);
    const double period = t.period;
    double steps = 0.0;
    if (elapsed > period) {
        steps = std::floor(elapsed / period);
        // At exactly 1.0 s the floor gives 2 steps with nothing left. One is taken back, so 0.5 s
        // remain and the fade completes before the step counts.
        if (elapsed - steps * period <= 0.0)
            steps -= 1.0;
    }
    const double remaining = std::clamp(elapsed - steps * period, 0.0, period);
    t.elapsed = float(remaining);
    const double shown = double(t.shown) + steps * double(t.per_step);
    // The count keeps growing after the text is fully shown, and a double outside the range of int
    // must not be converted.
    t.shown = int(std::clamp(shown, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    t.fraction = std::clamp(float(remaining / period), 0.0f, 1.0f);
    t.spot.set_visible_count(t.shown);
    t.spot.set_fading(t.fading, t.fraction);
}

TextSpot& StaticText::spot() { return m_impl->spot; }

} // namespace tovak::ui
