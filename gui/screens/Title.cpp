/*
 * Turns the letter pictures into star emitters and drives them with wind. The constructor finds
 * the letters once; after that each update makes and ages the mouse winds before it moves the
 * stars, and draw shows what the last update left. The winds are owned by one list, while each
 * letter refers weakly to those that touched it when they were made, in a list at the letter's own
 * index, so the two lists must keep equal length.
 */
#include "gui/screens/Title.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/MovableAnimationSpot.h"
#include "gui/render/PixelColors.h"
#include "gui/screens/Expectation.h"
#include "gui/screens/TrianglesDrawer.h"
#include "library/ProfileRun.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tovak::brakken::gui {

namespace {

const std::string letters_picture = "data\\Gui\\Effects\\MainMenu\\title_letters_shape";

// Strict comparisons: bounds that only share an edge do not overlap.
bool overlap(const BoundsF& a, const BoundsF& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

} // namespace

Title::Title(core::ImageCache* cache) : m_image_cache(cache)
{
    // The first picture's name has no number, the next ones end in 1, 2 and so on. The first that
    // cannot be loaded ends the search, so a gap in the numbers hides all later pictures.
    for (int i = 0;; ++i) {
        const std::string name = i > 0 ? letters_picture + std::to_string(i) : letters_picture;
        const core::SharedImage loaded = core::load_image_file(name, true);
        if (i == 0 && !loaded)
            report_expectation("letters_shape_");
        auto* image = dynamic_cast<Engine::MemoryImage*>(loaded.get());
        if (image == nullptr) {
            if (i == 0)
                report_expectation("letters_shape");
            break;
        }
        const int cell_width = image->GetCelWidth();
        const int cell_height = image->GetCelHeight();
        const uint32_t* bits = image->GetBits();
        const int stride = image->GetWidth();
        std::vector<math::Point2<float>> points;
        for (int x = 0; x <= cell_width; ++x) {
            int y = 0;
            if (x == cell_width)
                y = cell_height; // the closing column ends a letter at the picture's right edge
            // Finds the column's topmost pixel that is not fully transparent. Rows step by the
            // whole picture's width, though only the first cell is searched.
            while (y < cell_height && color_from_pixel(bits[y * stride + x]).mAlpha <= 0)
                ++y;
            if (y == cell_height) {
                if (!points.empty())
                    m_fairs.emplace_back(m_image_cache, &m_common_wind, std::move(points));
                points.clear();
            } else {
                points.emplace_back(static_cast<float>(x), static_cast<float>(y));
            }
        }
    }
    m_winds_for_fairs.resize(m_fairs.size());
}

void Title::check_wind_lists() const
{
    if (m_fairs.size() != m_winds_for_fairs.size())
        report_expectation("m_fairs.size() == m_winds_for_fairs.size()");
}

void Title::add_mouse_wind(const math::Point2<int>& from, const math::Point2<int>& to, float dt)
{
    auto wind = std::make_shared<Wind>();
    // A move from (100, 200) to (140, 210) passes 100, 140, the middle height 205 and 10 + 30 =
    // 40; the 30 keeps that last value above zero for a level move.
    wind->init(static_cast<float>(from.x), static_cast<float>(to.x), static_cast<float>(from.y + to.y) * 0.5f,
        static_cast<float>(std::abs(from.y - to.y) + 30), 2.0f * dt, 200.0f);
    check_wind_lists();
    bool used = false;
    const size_t count = std::min(m_fairs.size(), m_winds_for_fairs.size());
    for (size_t i = 0; i < count; ++i) {
        if (overlap(wind->bounds(), m_fairs[i].bounds())) {
            m_winds_for_fairs[i].push_back(wind);
            used = true;
        }
    }
    // Without this the wind dies on return, as the letters hold only weak references.
    if (used)
        m_mouse_winds.push_back(std::move(wind));
}

void Title::update_mouse_winds(float dt)
{
    bool removed = false;
    for (auto it = m_mouse_winds.begin(); it != m_mouse_winds.end();) {
        if (!*it) {
            report_expectation("wind");
            it = m_mouse_winds.erase(it);
            removed = true;
            continue;
        }
        (*it)->update(dt);
        // Erasing drops the owning reference, which makes the letters' weak ones expire for the
        // sweep below.
        if ((*it)->impulse() == 0.0f) {
            it = m_mouse_winds.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (!removed)
        return;
    for (Fair::Winds& winds : m_winds_for_fairs)
        std::erase_if(winds, [](const std::weak_ptr<Wind>& wind) { return wind.expired(); });
}

void Title::update(float dt, const math::Point2<int>& mouse, bool accelerated)
{
    // The first call only takes the mouse's place and makes no wind. The same happens after a
    // negative coordinate, so coming back from beyond the left or top edge leaves no gust.
    if (m_last_mouse.x < 0 || m_last_mouse.y < 0)
        m_last_mouse = mouse;
    if (mouse != m_last_mouse)
        add_mouse_wind(m_last_mouse, mouse, dt);
    // Mouse winds age even while the stars stand still.
    update_mouse_winds(dt);
    m_enabled = accelerated;
    if (accelerated) {
        m_common_wind.update(dt);
        check_wind_lists();
        const size_t count = std::min(m_fairs.size(), m_winds_for_fairs.size());
        Fair::SkinReads reads(m_image_cache);
        for (size_t i = 0; i < count; ++i)
            m_fairs[i].update(dt, m_winds_for_fairs[i], reads);
    }
    m_last_mouse = mouse;
}

void Title::draw(Engine::Graphics& g)
{
    if (!m_enabled)
        return;
    TrianglesDrawer& drawer = m_drawer;
    // The drawer holds plain pointers to stars that may have gone since the last drawing, so they
    // must be dropped before new ones are added.
    drawer.clear();
    {
        // The stars' additions in a row are timed as one, not each with readings of its own.
        ProfileRun adds;
        for (const Fair& fair : m_fairs) {
            const std::vector<Fair::Star>& stars = fair.stars();
            for (size_t i = 0; i < stars.size(); ++i) {
                if (i + kStarsAhead < stars.size())
                    prefetch_star(stars[i + kStarsAhead].get());
                drawer.add_item(stars[i].get());
            }
        }
    }
    const int mode = g.GetDrawMode();
    g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    drawer.draw(g);
    // Puts back the caller's mode, so that later drawing is not additive by accident.
    g.SetDrawMode(mode);
}

} // namespace tovak::brakken::gui
