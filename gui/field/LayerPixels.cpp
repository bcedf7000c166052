/*
 * Saves a rectangle of an image's pixels and copies it back later, reaching the image's memory
 * directly through rows_of. take stores the bytes and treats each row as one run; keep_drawn can
 * then narrow the runs to the pixels a drawing really set. put restores the runs, or just the
 * places drawn on since the last put when the image has a draw record. m_bytes, m_rect, m_runs and
 * m_row_runs describe the same rectangle and have to change together.
 */
#include "gui/field/LayerPixels.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <typeinfo>

namespace tovak::brakken::gui {

bool LayerPixels::rows_of(Engine::Image& image, Rows& rows)
{
    if (auto* surface_image = dynamic_cast<Engine::DDImage*>(&image)) {
        // Only while every draw goes to the locked surface, and the surface alone holds the
        // picture: the memory side and the 3-D device draw elsewhere.
        const auto& locked = surface_image->mLockedDesc;
        const uint32_t bits = locked.ddpfPixelFormat.dwRGBBitCount;
        if (surface_image->mLockCount <= 0 || locked.lpSurface == nullptr || surface_image->mBits != nullptr
            || surface_image->mDrawToBits || surface_image->mHasAlpha || surface_image->mHasTrans
            || surface_image->mDisplayInterface == nullptr || surface_image->mDisplayInterface->mIs3D
            || (bits != 16 && bits != 24 && bits != 32) || locked.lPitch <= 0)
            return false;
        rows.first = static_cast<uint8_t*>(locked.lpSurface);
        rows.pitch = static_cast<size_t>(locked.lPitch);
        rows.pixel_bytes = bits / 8;
        rows.width = surface_image->GetWidth();
        rows.height = surface_image->GetHeight();
        const auto& format = locked.ddpfPixelFormat;
        // The masks are kept because the depth alone does not settle the format: 16-bit pixels may
        // be 5-6-5 or 5-5-5, and saved bytes would show other colours.
        rows.masks[0] = format.dwRBitMask;
        rows.masks[1] = format.dwGBitMask;
        rows.masks[2] = format.dwBBitMask;
        rows.masks[3] = format.dwRGBAlphaBitMask;
        return true;
    }
    // Compares the exact type, so classes derived from MemoryImage are turned away as well.
    if (typeid(image) != typeid(Engine::MemoryImage))
        return false;
    auto& memory = static_cast<Engine::MemoryImage&>(image);
    if (memory.GetWidth() <= 0 || memory.GetHeight() <= 0 || memory.GetBits() == nullptr)
        return false;
    rows.first = reinterpret_cast<uint8_t*>(memory.GetBits());
    rows.pixel_bytes = 4;
    rows.pitch = static_cast<size_t>(memory.GetWidth()) * 4;
    rows.width = memory.GetWidth();
    rows.height = memory.GetHeight();
    return true;
}

// The address of the first row is left out on purpose: a surface may be at another address at its
// next lock while its layout is the same.
bool LayerPixels::Rows::same_layout(const Rows& other) const
{
    return pitch == other.pitch && pixel_bytes == other.pixel_bytes && width == other.width && height == other.height
        && std::equal(std::begin(masks), std::end(masks), std::begin(other.masks));
}

// The cast in the else branch relies on rows_of having accepted the image, which leaves
// MemoryImage as the only other type.
void LayerPixels::note_written(Engine::Image& image)
{
    if (auto* surface_image = dynamic_cast<Engine::DDImage*>(&image))
        surface_image->DropMemoryCopies();
    else
        static_cast<Engine::MemoryImage&>(image).OnBitsChanged();
}

bool LayerPixels::can_copy(Engine::Image& image)
{
    Rows rows;
    return rows_of(image, rows);
}

bool LayerPixels::take(Engine::Image& image, const Engine::Rect& rect)
{
    clear();
    Rows rows;
    if (!rows_of(image, rows))
        return false;
    // A rectangle reaching over the edge is trimmed: (-10, 5, 50, 20) becomes (0, 5, 40, 20). The
    // rows are stored without padding, so at 4 bytes a pixel each takes 160 bytes whatever the
    // image's pitch.
    const Engine::Rect cut = rect.Intersection(Engine::Rect(0, 0, rows.width, rows.height));
    if (cut.mWidth <= 0 || cut.mHeight <= 0)
        return false;
    const size_t row_bytes = static_cast<size_t>(cut.mWidth) * rows.pixel_bytes;
    m_bytes.resize(row_bytes * static_cast<size_t>(cut.mHeight));
    for (int y = 0; y < cut.mHeight; ++y)
        std::memcpy(&m_bytes[static_cast<size_t>(y) * row_bytes],
            rows.first + static_cast<size_t>(cut.mY + y) * rows.pitch + static_cast<size_t>(cut.mX) * rows.pixel_bytes,
            row_bytes);
    m_runs.clear();
    for (int y = 0; y < cut.mHeight; ++y)
        m_runs.push_back({y, 0, cut.mWidth});
    m_rect = cut;
    m_image = &image;
    m_layout = rows;
    // The address holds only for the present lock, so each later use gets it anew from rows_of.
    m_layout.first = nullptr;
    index_runs();
    mark_held(image);
    return true;
}

// Without a draw record nothing tells what was drawn later, and put then copies without that
// shortcut.
void LayerPixels::mark_held(Engine::Image& image)
{
    const Engine::DrawRecord* record = Engine::DrawRecord::Of(&image);
    m_held_known = record != nullptr;
    if (record)
        m_held = record->Now();
}

// Entry y is the first run of row y and entry y + 1 its end, hence one entry more than rows. With
// three rows and runs in rows 0, 0 and 2 the entries are 0, 2, 2, 3, so row 1 comes out empty.
void LayerPixels::index_runs()
{
    // The runs come row by row, from the top.
    m_row_runs.assign(static_cast<size_t>(m_rect.mHeight) + 1, 0);
    size_t i = 0;
    for (int y = 0; y <= m_rect.mHeight; ++y) {
        while (i < m_runs.size() && m_runs[i].y < y)
            ++i;
        m_row_runs[static_cast<size_t>(y)] = i;
    }
}

void LayerPixels::put_part(const Rows& rows, const Engine::Rect& part) const
{
    const Engine::Rect cut = part.Intersection(m_rect);
    if (cut.mWidth <= 0 || cut.mHeight <= 0)
        return;
    const size_t row_bytes = static_cast<size_t>(m_rect.mWidth) * rows.pixel_bytes;
    // From here on x and y count from the corner of the saved rectangle, as the runs do; m_rect is
    // added back only for the image's address.
    const int x0 = cut.mX - m_rect.mX, x1 = x0 + cut.mWidth;
    for (int y = cut.mY - m_rect.mY; y < cut.mY - m_rect.mY + cut.mHeight; ++y) {
        for (size_t i = m_row_runs[static_cast<size_t>(y)]; i < m_row_runs[static_cast<size_t>(y) + 1]; ++i) {
            const int from = std::max(m_runs[i].x0, x0), to = std::min(m_runs[i].x1, x1);
            if (from < to)
                std::memcpy(rows.first + static_cast<size_t>(m_rect.mY + y) * rows.pitch
                        + static_cast<size_t>(m_rect.mX + from) * rows.pixel_bytes,
                    &m_bytes[static_cast<size_t>(y) * row_bytes + static_cast<size_t>(from) * rows.pixel_bytes],
                    static_cast<size_t>(to - from) * rows.pixel_bytes);
        }
    }
}

// Empty bytes stand for nothing kept, so this check also guards the runs and the index, which
// clear leaves as they are.
bool LayerPixels::rows_now(Engine::Image& image, Rows& rows) const
{
    return !m_bytes.empty() && &image == m_image && rows_of(image, rows) && rows.same_layout(m_layout);
}

// Cuts the covered part out as up to four pieces that do not overlap. From (0, 0, 100, 50) with
// (20, 10, 30, 20) covered come (0, 0, 100, 10), (0, 30, 100, 20), (0, 10, 20, 20) and (50, 10,
// 50, 20). `out` is emptied first, so it must not be the same vector as `rects`.
void LayerPixels::leave_out(
    const std::vector<Engine::Rect>& rects, const Engine::Rect& covered, std::vector<Engine::Rect>& out)
{
    out.clear();
    for (const Engine::Rect& r : rects) {
        const Engine::Rect hidden = r.Intersection(covered);
        if (hidden.mWidth <= 0 || hidden.mHeight <= 0) {
            out.push_back(r);
            continue;
        }
        // Above and below the covered part, whole rows; beside it, its rows only.
        const int bottom = r.mY + r.mHeight, hidden_bottom = hidden.mY + hidden.mHeight;
        const int right = r.mX + r.mWidth, hidden_right = hidden.mX + hidden.mWidth;
        const Engine::Rect parts[4] = {Engine::Rect(r.mX, r.mY, r.mWidth, hidden.mY - r.mY),
            Engine::Rect(r.mX, hidden_bottom, r.mWidth, bottom - hidden_bottom),
            Engine::Rect(r.mX, hidden.mY, hidden.mX - r.mX, hidden.mHeight),
            Engine::Rect(hidden_right, hidden.mY, right - hidden_right, hidden.mHeight)};
        for (const Engine::Rect& part : parts)
            if (part.mWidth > 0 && part.mHeight > 0)
                out.push_back(part);
    }
}

// Pixels under `covered` are not restored, so the caller has to draw over them opaquely
// afterwards; `whole` ignores `covered`.
bool LayerPixels::put(Engine::Image& image, bool whole, const Engine::Rect& covered)
{
    Rows rows;
    if (!rows_now(image, rows))
        return false;
    const Engine::Rect hidden = whole ? Engine::Rect() : covered.Intersection(m_rect);
    const bool leaves_out = hidden.mWidth > 0 && hidden.mHeight > 0;
    const Engine::DrawRecord* record = Engine::DrawRecord::Of(&image);
    // The short way: m_since receives the areas drawn since the last mark, and only these are
    // restored. If there are none, nothing is written and note_written is not called.
    if (!whole && m_held_known && record && record->DrawnSince(m_held, m_since)) {
        if (leaves_out) {
            leave_out(m_since, hidden, m_uncovered);
            m_since.swap(m_uncovered);
        }
        // Each part is noted as drawn; the picture's own count of draws goes up once, with the last.
        for (size_t i = 0; i < m_since.size(); ++i) {
            const Engine::NotedDraw noted(&image, m_since[i].Intersection(m_rect));
            put_part(rows, m_since[i]);
            if (i + 1 == m_since.size())
                note_written(image);
        }
        mark_held(image);
        return true;
    }
    if (leaves_out) {
        // The kept runs outside the covered part, part by part.
        m_since.assign(1, m_rect);
        leave_out(m_since, hidden, m_uncovered);
        for (size_t i = 0; i < m_uncovered.size(); ++i) {
            const Engine::NotedDraw noted(&image, m_uncovered[i]);
            put_part(rows, m_uncovered[i]);
            if (i + 1 == m_uncovered.size())
                note_written(image);
        }
        mark_held(image);
        return true;
    }
    {
        const Engine::NotedDraw noted(&image, m_rect);
        const size_t row_bytes = static_cast<size_t>(m_rect.mWidth) * rows.pixel_bytes;
        const auto copy = [&](int y, int x0, int x1) {
            std::memcpy(rows.first + static_cast<size_t>(m_rect.mY + y) * rows.pitch
                    + static_cast<size_t>(m_rect.mX + x0) * rows.pixel_bytes,
                &m_bytes[static_cast<size_t>(y) * row_bytes + static_cast<size_t>(x0) * rows.pixel_bytes],
                static_cast<size_t>(x1 - x0) * rows.pixel_bytes);
        };
        // `whole` also writes the pixels the drawing left alone, which the runs skip after
        // keep_drawn.
        if (whole) {
            for (int y = 0; y < m_rect.mHeight; ++y)
                copy(y, 0, m_rect.mWidth);
        } else {
            for (const Run& run : m_runs)
                copy(run.y, run.x0, run.x1);
        }
        note_written(image);
    }
    // Marked after the note of this very put: the next put redoes only what is drawn after it.
    mark_held(image);
    return true;
}

// Writes the complement of each saved byte, such as 0xC3 for 0x3C, so every pixel differs from its
// saved value. Drawing over this shows keep_drawn which pixels the drawing sets. The record is no
// longer relied on, so the next put is a full one.
bool LayerPixels::put_flipped(Engine::Image& image)
{
    Rows rows;
    if (!rows_now(image, rows))
        return false;
    m_held_known = false;
    const Engine::NotedDraw noted(&image, m_rect);
    const size_t row_bytes = static_cast<size_t>(m_rect.mWidth) * rows.pixel_bytes;
    for (int y = 0; y < m_rect.mHeight; ++y) {
        uint8_t* to = rows.first + static_cast<size_t>(m_rect.mY + y) * rows.pitch
            + static_cast<size_t>(m_rect.mX) * rows.pixel_bytes;
        const uint8_t* from = &m_bytes[static_cast<size_t>(y) * row_bytes];
        for (size_t i = 0; i < row_bytes; ++i)
            to[i] = static_cast<uint8_t>(~from[i]);
    }
    note_written(image);
    return true;
}

// Expects this object to hold the drawing over `under`, and the image to hold the same drawing
// over the complement of `under`. Take a byte of 40 below, flipped to 215: an opaque 90 reads 90
// both times and is kept, an untouched pixel reads 40 and 215 and is left out. A half blend with
// 90 gives 65 and 152, which depends on what lies below, so the result is false and the runs are
// emptied until take fills them again.
bool LayerPixels::keep_drawn(Engine::Image& image, const LayerPixels& under)
{
    Rows rows;
    if (!rows_now(image, rows) || under.m_bytes.size() != m_bytes.size() || !(under.m_rect == m_rect))
        return false;
    const size_t pixel = rows.pixel_bytes;
    const size_t row_bytes = static_cast<size_t>(m_rect.mWidth) * pixel;
    m_runs.clear();
    for (int y = 0; y < m_rect.mHeight; ++y) {
        const uint8_t* now
            = rows.first + static_cast<size_t>(m_rect.mY + y) * rows.pitch + static_cast<size_t>(m_rect.mX) * pixel;
        const uint8_t* drawn = &m_bytes[static_cast<size_t>(y) * row_bytes];
        const uint8_t* below = &under.m_bytes[static_cast<size_t>(y) * row_bytes];
        if (std::memcmp(now, drawn, row_bytes) == 0) {
            m_runs.push_back({y, 0, m_rect.mWidth});
            continue;
        }
        int start = -1;
        for (int x = 0; x < m_rect.mWidth; ++x) {
            const size_t at = static_cast<size_t>(x) * pixel;
            const bool set = std::memcmp(now + at, drawn + at, pixel) == 0;
            if (!set) {
                bool left_alone = std::memcmp(drawn + at, below + at, pixel) == 0;
                for (size_t i = 0; i < pixel && left_alone; ++i)
                    left_alone = now[at + i] == static_cast<uint8_t>(~below[at + i]);
                if (!left_alone) {
                    m_runs.clear();
                    return false;
                }
            }
            if (set && start < 0)
                start = x;
            // Runs exclude their end: in a row 6 wide with pixels 1, 2 and 5 set they are 1 to 3
            // and 5 to 6.
            if (!set && start >= 0) {
                m_runs.push_back({y, start, x});
                start = -1;
            }
        }
        // A run that reaches the right edge has no unset pixel after it to close it.
        if (start >= 0)
            m_runs.push_back({y, start, m_rect.mWidth});
    }
    index_runs();
    // The image still has flipped pixels where the drawing set nothing, so the next put must not
    // trust the record.
    m_held_known = false;
    return true;
}

void LayerPixels::clear()
{
    m_held_known = false;
    m_bytes.clear();
    m_image = nullptr;
}

} // namespace tovak::brakken::gui
