/*
 * Sends stars up from a letter's lower contour to the height of its upper edge, which is read from
 * the alpha of a picture. That height table is static and shared by the Fair objects, while each
 * object scales it to its own width. The constructor fills the table if it is empty and works out
 * the vertical range; update() then moves the stars, pushes them with the winds, drops the ones
 * that have played out and emits new ones.
 */
#include "gui/screens/Fair.h"

#include "Core/ImageCache.h"
#include "Core/ImageLoader.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/MovableAnimationSpot.h"
#include "gui/render/PixelColors.h"
#include "gui/render/RandomPlaces.h"
#include "gui/screens/Expectation.h"
#include "gui/screens/WindCommon.h"
#include "library/ui/Skin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tovak::brakken::gui {

namespace {

const char* const top_shape_picture = "data\\Gui\\Effects\\MainMenu\\title_fair_top_shape";
const char* const star_picture = "data\\Gui\\Effects\\MainMenu\\title_star";
const std::string fair_path = "menu/main/effects/title/fair";
const std::string star_path = "menu/main/effects/title/star";

std::vector<float>& table()
{
    static std::vector<float> values;
    return values;
}

// The common skin's float, 0 when it is missing or no number.
float common_float(const std::string& path, const char* attr)
{
    ui::Skin* skin = ui::common_skin();
    return skin != nullptr ? skin->value<float>(path, attr, true, 0.0f) : 0.0f;
}

} // namespace

void prefetch_star(const MovableAnimationSpot* star)
{
    // The heap places a star at any 16 bytes, so it may reach into a third line.
    const auto* bytes = reinterpret_cast<const char*>(star);
    // With 64-byte lines, 128 bytes starting at a 16-byte boundary touch at most three lines,
    // which the three prefetches cover. A larger star could leave a line between them unasked for.
    static_assert(sizeof(MovableAnimationSpot) <= 128);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + sizeof(MovableAnimationSpot) - 1);
}

void build_top_shape()
{
    std::vector<float>& values = table();
    values.clear();
    const core::SharedImage loaded = core::load_image_file(top_shape_picture, true);
    if (!loaded)
        report_expectation("top_shape_");
    // A failed load gives a null pointer here too, so it is reported twice and the table stays
    // empty.
    auto* image = dynamic_cast<Engine::MemoryImage*>(loaded.get());
    if (image == nullptr) {
        report_expectation("top_shape");
        return;
    }
    const int cell_width = image->GetCelWidth();
    const int cell_height = image->GetCelHeight();
    const uint32_t* bits = image->GetBits();
    // Rows are as long as the whole picture, not the cell, so the scan covers the top left cell of
    // a sheet.
    const int stride = image->GetWidth();
    for (int x = 0; x < cell_width; ++x) {
        int y = 0;
        // Searches down for the first pixel that is not fully transparent: in a cell 20 high, one
        // found at row 5 stores 15, and an empty column stores 0.
        while (y < cell_height && color_from_pixel(bits[y * stride + x]).mAlpha <= 0)
            ++y;
        values.push_back(static_cast<float>(cell_height - y));
    }
}

const std::vector<float>& top_shape_table() { return table(); }

// Needs at least one point, and the points in order of x with no two neighbours at the same x,
// because contour_point() searches and divides by that distance.
Fair::Fair(core::ImageCache* cache, WindCommon* common_wind, std::vector<math::Point2<float>> points)
    : m_image_cache(cache), m_common_wind(common_wind), m_points(std::move(points))
{
    if (table().empty())
        build_top_shape();
    if (table().empty())
        build_top_shape();
    // Y grows downwards, so the bottom is the largest y and the top the smallest.
    m_bottom = -std::numeric_limits<float>::infinity();
    for (const math::Point2<float>& p : m_points)
        m_bottom = std::max(m_bottom, p.y);
    m_top = std::numeric_limits<float>::infinity();
    const float w = width();
    for (const math::Point2<float>& p : m_points) {
        const float t = w != 0.0f ? (p.x - m_points.front().x) / w : 0.0f;
        m_top = std::min(m_top, p.y - top_shape(t));
    }
    // The contour bends at its points and the profile at its columns, both straight in between, so
    // the highest spot lies at one or the other. Checking the points alone could miss a peak
    // between them.
    const size_t n = table().size();
    for (size_t j = 0; j < n; ++j) {
        // A profile of one column is read at its start, not at 0 / 0.
        const float t = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
        m_top = std::min(m_top, contour_point(t).y - top_shape(t));
    }
}

BoundsF Fair::bounds() const
{
    return {m_points.front().x, std::min(m_top, m_bottom), m_points.back().x, std::max(m_top, m_bottom)};
}

math::Point2<float> Fair::contour_point(float t) const
{
    const float x = m_points.front().x + width() * t;
    if (m_points.size() == 1)
        return m_points.front();
    size_t lo = 0;
    size_t hi = m_points.size() - 1;
    // Halves the range until lo and hi are neighbours around x. With points at 0, 10, 20 and 30
    // and x at 12, it ends on the segment from 10 to 20.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (x < m_points[mid].x)
            hi = mid;
        else
            lo = mid;
    }
    const math::Point2<float>& a = m_points[lo];
    const math::Point2<float>& b = m_points[lo + 1];
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

float Fair::top_shape(float t) const
{
    const std::vector<float>& values = table();
    if (values.empty()) {
        report_expectation("!m_top_shape.empty()");
        return 0.0f;
    }
    const size_t n = values.size();
    // t outside [0, 1] (or not a number) would index outside the table.
    const float f = static_cast<float>(n - 1) * std::clamp(t, 0.0f, 1.0f);
    // With 5 columns and t at 0.6, f is 2.4: column 2 counts for 0.6 and column 3 for 0.4. The
    // last column has no neighbour and is blended with itself.
    const size_t i = std::min(static_cast<size_t>(f), n - 1);
    const float frac = f - static_cast<float>(i);
    const float next = i + 1 < n ? values[i + 1] : values[i];
    // Heights grow by the same factor as the width: 50 columns spread over a letter 200 wide turn
    // a height of 15 into 60.
    return width() / static_cast<float>(n) * ((1.0f - frac) * values[i] + frac * next);
}

float Fair::SkinReads::read(float& kept, bool& known, const std::string& path, const char* attr)
{
    // The flag is kept apart from the value, so a missing entry, read as 0, is not looked up
    // again.
    if (!known) {
        kept = common_float(path, attr);
        known = true;
    }
    return kept;
}

float Fair::SkinReads::rate() { return read(m_rate, m_rate_known, fair_path, "stars_per_sec_per_pixel"); }

float Fair::SkinReads::animation_time() { return read(m_time, m_time_known, star_path, "animation_time"); }

Engine::Image* Fair::SkinReads::picture()
{
    if (!m_picture_known) {
        // Set before the load, so a picture that cannot be had is asked for just once.
        m_picture_known = true;
        m_picture = m_cache->get_image(star_picture);
        if (m_picture)
            m_picture->mNumRows = std::max(1, static_cast<int>(common_float(star_path, "animation_rows")));
    }
    return m_picture.get();
}

void Fair::update(float dt, const Winds& winds, SkinReads& reads)
{
    const float w = width();
    // Each wind is locked once for all the stars; an expired one stays a null entry, told for
    // every star it would have pushed.
    m_held_winds.clear();
    for (const std::weak_ptr<Wind>& entry : winds)
        m_held_winds.push_back(entry.lock());
    for (auto it = m_stars.begin(); it != m_stars.end();) {
        // Each star lies alone on the heap and is read first here: asking for a later one's
        // lines now hides the wait for them behind this star's work.
        if (m_stars.end() - it > kStarsAhead)
            prefetch_star(it[kStarsAhead].get());
        MovableAnimationSpot& star = **it;
        star.update(dt);
        const math::Point2<float> c = star.centre();
        const float u = w != 0.0f ? (c.x - m_points.front().x) / w : 0.0f;
        // A flat letter (top at its bottom) keeps its stars at v = 0.
        const float v = m_top != m_bottom ? (c.y - m_bottom) / (m_top - m_bottom) : 0.0f;
        // The common wind takes a place relative to the letter, u from left to right and v from 0
        // at the bottom to 1 at the top; the other winds take the star's centre as it is.
        math::Vector2<float> push = m_common_wind->force({u, v});
        for (const std::shared_ptr<Wind>& wind : m_held_winds) {
            if (!wind) {
                report_expectation("!it->expired()");
                continue;
            }
            push += wind->force(c);
        }
        star.set_acceleration(push);
        if (!star.is_playing())
            it = m_stars.erase(it);
        else
            ++it;
    }
    m_held_winds.clear(); // the title drops a wind once it is spent
    // Fractions of a star carry over between updates: at 2.7, two are emitted and 0.7 stays.
    m_emission += w * reads.rate() * dt;
    const int count = static_cast<int>(m_emission);
    // An empty table emits nothing, as emit() divides by its size.
    if (count > 0 && !table().empty()) {
        emit(count, reads);
        m_emission -= std::floor(m_emission);
    }
}

void Fair::emit(int count, SkinReads& reads)
{
    Engine::Image* picture = reads.picture();
    if (picture == nullptr)
        return;
    // Life grows with the letter's scale just as the height does, so the speed does not depend on
    // the width: at a scale of 4, an animation time of 0.5 gives 2 seconds.
    const float life = width() / static_cast<float>(table().size()) * reads.animation_time();
    if (!(life > 0.0f))
        return; // stars of no life would rise at an infinite speed
    for (int k = 0; k < count; ++k) {
        const float t = random_fraction();
        const float h = top_shape(t);
        auto star = std::make_shared<MovableAnimationSpot>(picture, contour_point(t), life, false, true, true);
        // Negative y is up. Without wind a star covers exactly h in its life, so a height of 60
        // over 2 seconds is 30 a second, and it ends at the upper edge.
        star->set_velocity({0.0f, -h / life});
        m_stars.push_back(std::move(star));
    }
}

} // namespace tovak::brakken::gui
