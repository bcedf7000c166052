#pragma once
// A rectangle of the picture the field draws on, copied as that picture holds it (the locked
// display surface's own bytes, or a memory picture's words) and put back byte for byte.
#include "engine/graphics/DrawRecord.h"
#include "engine/types/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {
class Image;
}

namespace tovak::brakken::gui {

class LayerPixels {
public:
    // Whether the picture's pixels can be copied and put back now.
    static bool can_copy(Engine::Image& image);
    // Copies the rectangle, cut to the picture; false (and nothing kept) when it cannot.
    bool take(Engine::Image& image, const Engine::Rect& rect);
    // Puts the copy back where it was taken (only its kept pixels, unless `whole`); false when
    // there is none or the picture is no longer laid out as it was. Where the picture's draws
    // are recorded, only what was drawn since the copy was last taken or put back goes back:
    // the rest still holds it. Unless `whole`, nothing goes back inside `covered`: the caller
    // draws over all of it with opaque pixels before anyone reads it.
    bool put(Engine::Image& image, bool whole = false, const Engine::Rect& covered = Engine::Rect());
    // Puts the copy back with every bit flipped: pixels as unlike the copy as can be.
    bool put_flipped(Engine::Image& image);
    // Compares the copy with the picture as the same drawing left it over `under`'s pixels
    // flipped: a pixel alike in both was set by the drawing and is kept; one that is `under`'s
    // own in the copy and flipped in the picture was left alone, and is not put back. False when
    // some pixel shows a part of what lay under it.
    bool keep_drawn(Engine::Image& image, const LayerPixels& under);
    void clear();
    bool empty() const { return m_bytes.empty(); }

private:
    // Where a picture's pixels lie while it is drawn on.
    struct Rows {
        uint8_t* first = nullptr;
        size_t pitch = 0;
        size_t pixel_bytes = 0;
        int width = 0;
        int height = 0;
        // The colour masks of a surface; zero for a memory picture.
        uint32_t masks[4] = {0, 0, 0, 0};
        bool same_layout(const Rows& other) const;
    };
    static bool rows_of(Engine::Image& image, Rows& rows);
    // Marks the picture as drawn on, as its own drawing does.
    static void note_written(Engine::Image& image);
    // The picture's rows where the copy was taken, when it is still laid out as then.
    bool rows_now(Engine::Image& image, Rows& rows) const;
    // Notes where the picture holds the copy from now on, when its draws are recorded.
    void mark_held(Engine::Image& image);
    // Indexes the runs by row.
    void index_runs();
    // Copies the kept pixels inside `part` (the picture's coordinates) back.
    void put_part(const Rows& rows, const Engine::Rect& part) const;
    // The parts of `rects` outside `covered`, in `out`.
    static void leave_out(
        const std::vector<Engine::Rect>& rects, const Engine::Rect& covered, std::vector<Engine::Rect>& out);

    // The stretches of a row put back, in pixels from the copy's left.
    struct Run {
        int y, x0, x1;
    };

    std::vector<uint8_t> m_bytes;
    std::vector<Run> m_runs;
    std::vector<size_t> m_row_runs; // the first run of each row, and the end
    // Since when the picture holds the copy, as its draw record tells.
    Engine::DrawRecord::Mark m_held;
    bool m_held_known = false;
    std::vector<Engine::Rect> m_since;
    std::vector<Engine::Rect> m_uncovered;
    Engine::Rect m_rect;
    const Engine::Image* m_image = nullptr;
    Rows m_layout;
};

} // namespace tovak::brakken::gui
