#include "gui/tutor/EmptyScreen.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/gui/ScreenControl.h"
#include "platform/Trace.h"

#include <algorithm>

namespace tovak::brakken::gui {

struct EmptyScreen::Impl {
    tutor::Tutor& tutor;
    std::vector<boost::shared_ptr<TutorTooltip>> tooltips;
    Engine::MemoryImage dark;
    bool done = false;
    bool traced = false;
};

EmptyScreen::EmptyScreen(ScreenSystem& system, tutor::Tutor& tutor)
    : BasicScreen(system, "menu/empty_screen"), m_impl(new Impl{tutor, {}, {}, false, false})
{
    set_shade_alpha(0.0f);
    tovak::ui::Control& root = control();
    if (root.dimensions() == tovak::ui::Size(0, 0))
        root.set_dimensions(tovak::ui::screen_size());
    const tovak::ui::Size size = root.dimensions();
    m_impl->dark.Create(std::max(size.width, 1), std::max(size.height, 1));
    uint32_t* bits = m_impl->dark.GetBits();
    std::fill(bits, bits + static_cast<size_t>(m_impl->dark.GetWidth()) * m_impl->dark.GetHeight(), 0x80000000u);
    m_impl->dark.OnBitsChanged();
}

EmptyScreen::~EmptyScreen()
{
    for (const auto& tooltip : m_impl->tooltips)
        if (tooltip->parent() == &control())
            tooltip->remove_from_parent();
}

void EmptyScreen::add_tooltip(const boost::shared_ptr<TutorTooltip>& tooltip)
{
    control().add_child(*tooltip);
    m_impl->tooltips.push_back(tooltip);
    const TutorTooltip::Highlight& highlight = tooltip->highlight();
    if (highlight.image)
        cut_highlight(m_impl->dark, highlight.x, highlight.y, *highlight.image);
}

const std::vector<boost::shared_ptr<TutorTooltip>>& EmptyScreen::tooltips() const { return m_impl->tooltips; }

const Engine::MemoryImage& EmptyScreen::dark_layer() const { return m_impl->dark; }

void EmptyScreen::on_calculate()
{
    tovak::ui::BasicScreen::on_calculate();
    if (m_impl->done)
        return;
    // Where each tooltip's OK button is, for a player driving the program from outside.
    if (!m_impl->traced && platform::TraceEnabled()) {
        m_impl->traced = true;
        for (const auto& tooltip : m_impl->tooltips) {
            const tovak::ui::Control& ok = tooltip->ok_button();
            const tovak::ui::Point at = ok.absolute_position();
            platform::TraceLine("tooltip ok " + std::to_string(at.x + ok.dimensions().width / 2) + " "
                + std::to_string(at.y + ok.dimensions().height / 2));
        }
    }
    for (const auto& tooltip : m_impl->tooltips)
        if (tooltip->is_enabled())
            return;
    // The overlay pops itself only from the top: below another overlay it waits for that one.
    if (screen_system().top_screen() != this)
        return;
    m_impl->done = true;
    screen_system().pop_screen();
    m_impl->tutor.lesson_done();
}

void EmptyScreen::on_screen_control_draw(Engine::Graphics& g) { g.DrawImage(&m_impl->dark, 0, 0); }

void cut_highlight(Engine::MemoryImage& dark, int x, int y, Engine::Image& image)
{
    Engine::MemoryImage scratch;
    scratch.Create(image.GetWidth(), image.GetHeight());
    scratch.ClearBits();
    {
        Engine::Graphics g(&scratch);
        g.DrawImage(&image, 0, 0);
    }
    const uint32_t* source = scratch.GetBits();
    uint32_t* target = dark.GetBits();
    const int width = dark.GetWidth(), height = dark.GetHeight();
    for (int i = 0; i < scratch.GetHeight(); ++i) {
        for (int j = 0; j < scratch.GetWidth(); ++j) {
            const int tx = x + j, ty = y + i;
            if (tx < 0 || tx >= width || ty < 0 || ty >= height)
                continue;
            const uint32_t a = source[static_cast<size_t>(i) * scratch.GetWidth() + j] >> 24;
            uint32_t& pixel = target[static_cast<size_t>(ty) * width + tx];
            const uint32_t d = pixel >> 24;
            const auto alpha = static_cast<uint32_t>(static_cast<float>(d * (255 - a)) / 255.0f + 0.5f);
            pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
        }
    }
    dark.OnBitsChanged();
}

} // namespace tovak::brakken::gui
