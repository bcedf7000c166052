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

// Rows of the layer as it is before any highlight is cut: the plain dark rows are drawn from
// this band again and again, so that the whole layer need not be read in every frame.
constexpr int kBandRows = 16;

struct EmptyScreen::Impl {
    tutor::Tutor& tutor;
    std::vector<boost::shared_ptr<TutorTooltip>> tooltips;
    Engine::MemoryImage dark;
    Engine::MemoryImage band;
    // The rows [cut_top, cut_bottom) hold every highlight cut into the layer.
    int cut_top = 0, cut_bottom = 0;
    bool done = false;
    bool traced = false;
};

namespace {

void fill_dark(Engine::MemoryImage& image, int width, int height)
{
    image.Create(width, height);
    uint32_t* bits = image.GetBits();
    std::fill(bits, bits + static_cast<size_t>(width) * height, 0x80000000u);
    image.OnBitsChanged();
}

} // namespace

EmptyScreen::EmptyScreen(ScreenSystem& system, tutor::Tutor& tutor)
    : BasicScreen(system, "menu/empty_screen"), m_impl(new Impl{tutor, {}, {}, {}, 0, 0, false, false})
{
    set_shade_alpha(0.0f);
    tovak::ui::Control& root = control();
    if (root.dimensions() == tovak::ui::Size(0, 0))
        root.set_dimensions(tovak::ui::screen_size());
    const tovak::ui::Size size = root.dimensions();
    const int width = std::max(size.width, 1), height = std::max(size.height, 1);
    fill_dark(m_impl->dark, width, height);
    fill_dark(m_impl->band, width, std::min(height, kBandRows));
    m_impl->cut_top = m_impl->cut_bottom = height;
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
    if (!highlight.image)
        return;
    cut_highlight(m_impl->dark, highlight.x, highlight.y, *highlight.image);
    const int height = m_impl->dark.GetHeight();
    const int top = std::clamp(highlight.y, 0, height);
    const int bottom = std::clamp(highlight.y + highlight.image->GetHeight(), 0, height);
    if (top >= bottom)
        return;
    if (m_impl->cut_top >= m_impl->cut_bottom) {
        m_impl->cut_top = top;
        m_impl->cut_bottom = bottom;
    } else {
        m_impl->cut_top = std::min(m_impl->cut_top, top);
        m_impl->cut_bottom = std::max(m_impl->cut_bottom, bottom);
    }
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

void EmptyScreen::on_screen_control_draw(Engine::Graphics& g)
{
    Engine::MemoryImage& dark = m_impl->dark;
    // On the 3-D screen the layer goes as one picture, as it always has.
    if (g.mIs3D) {
        g.DrawImage(&dark, 0, 0);
        return;
    }
    // Every pixel is laid over the screen by itself, so the plain rows drawn from the band give
    // the same pixels as the layer's own.
    const int width = dark.GetWidth(), height = dark.GetHeight();
    auto plain = [&](int from, int to) {
        for (int y = from; y < to; y += kBandRows)
            g.DrawImage(&m_impl->band, 0, y, Engine::Rect(0, 0, width, std::min(kBandRows, to - y)));
    };
    plain(0, m_impl->cut_top);
    if (m_impl->cut_top < m_impl->cut_bottom)
        g.DrawImage(
            &dark, 0, m_impl->cut_top, Engine::Rect(0, m_impl->cut_top, width, m_impl->cut_bottom - m_impl->cut_top));
    plain(m_impl->cut_bottom, height);
}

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
