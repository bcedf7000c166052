#pragma once
// The unchanged bottom of the field's drawing kept as pixels. Every frame each entry of the
// first pass, bottom up, says what its drawing depends on (DrawKey) until one cannot tell; the
// entries whose words equal the last frame's, cut back to a whole group of plane and level, are
// the still bottom. Once drawn, the still bottom's pixels are copied; while the next frames find
// the same entries still, the copy is put back in their place and drawing starts above them.
// Anything that changes an entry, or the words of the whole field (the picture drawn on, the
// field's place, the drawing modes), ends the copy's use from that entry up. On the 3-D path the
// copy is the device's commands for the still bottom rather than its pixels.
#include "gui/field/LayerCommands.h"
#include "gui/field/LayerPixels.h"
#include "gui/render/DrawKey.h"

#include <cstddef>
#include <vector>

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::brakken::gui {

class FieldLayer {
public:
    // Starts a frame's words: those of the whole field are added to the key returned, then each
    // entry's, each closed by close_entry.
    DrawKey& begin();
    // Ends the field's words; the entries' follow.
    void close_context() { m_context_size = m_keys[m_current].size(); }
    void close_entry()
    {
        m_ends[m_current].push_back(m_keys[m_current].size());
        m_watch_ends[m_current].push_back(m_keys[m_current].watched());
    }
    // Drops the words of an entry that could not tell.
    void drop_open_entry();
    // Whether the last frame's words hold at least `count` entries whose noted counts (see
    // DrawKey::watch) are as they were.
    bool can_reuse(size_t count) const;
    // Starts a frame whose field words and first `count` entries' words are known to be the last
    // frame's (can_reuse(count) being true): they are kept, not written again, and the entries'
    // words from `count` on follow, each closed by close_entry.
    DrawKey& begin_reusing(size_t count);

    struct Plan {
        size_t from = 0; // the first entry to draw: those below come from the copy, put back
        size_t take_at = 0; // copy the picture once the entries below this one are drawn; 0: none
    };
    // Compares the frame's words with the last frame's and puts the copy back when it holds.
    // `group_starts(i)` tells whether entry i begins a group (true for 0 and the pass end).
    // `covered` (the picture's coordinates): a part the frame draws over with opaque pixels later,
    // which the copy need not go back to unless the picture is to be copied this frame.
    template <class GroupStarts>
    Plan plan(Engine::Graphics& g, GroupStarts group_starts, const Engine::Rect& covered = Engine::Rect())
    {
        use_device(g);
        const size_t same = count_same();
        size_t whole = same;
        while (whole > 0 && !group_starts(whole))
            --whole;
        return settle(g, same, whole, m_count > 0 && group_starts(m_count), covered);
    }
    // Draws the entries from `from` up to `count` with `draw` and copies the picture as they left
    // it. Drawn from the bottom, they are drawn once more over the flipped pixels of what lay
    // under them: the pixels they set alike both times are kept, those they left alone are not
    // put back; when some pixel shows part of what lay under it, nothing is kept, since such a
    // picture differs from frame to frame. The device's commands are kept as they are: drawn
    // again, they make the pixels whatever lay under them.
    template <class Draw>
    void draw_and_take(Engine::Graphics& g, size_t from, size_t count, Draw draw)
    {
        Engine::Image& image = *graphics_image(g);
        if (m_on_device || from > 0 || !m_under.take(image, graphics_clip(g))) {
            draw(from, count);
            take(g, count);
            return;
        }
        draw(from, count);
        take(g, count);
        if (m_count == 0 || !m_under.put_flipped(image))
            return;
        draw(from, count);
        const bool kept = m_pixels.keep_drawn(image, m_under);
        m_pixels.put(image, true);
        if (!kept) {
            m_pixels.clear();
            m_count = 0;
        }
    }
    // Forgets the copy and the last frame's words.
    void forget();
    // How many entries the copy holds; 0 without one.
    size_t kept() const { return m_count; }

private:
    // Chooses the copy's kind for the picture drawn on, forgetting one of the other kind, and
    // marks where the field's commands begin.
    void use_device(Engine::Graphics& g);
    void take(Engine::Graphics& g, size_t count);
    static Engine::Image* graphics_image(Engine::Graphics& g);
    static const Engine::Rect& graphics_clip(Engine::Graphics& g);
    bool same_entry(size_t index) const;
    bool same_as_tail(size_t index) const;
    // The entries whose words equal the last frame's, from the bottom; keeps this frame's words.
    size_t count_same();
    // Puts the copy back when it holds `kept_whole`: its entries are among the `same`, and it
    // ends at a group's start.
    Plan settle(Engine::Graphics& g, size_t same, size_t whole, bool kept_whole, const Engine::Rect& covered);

    // This frame's words and the last frame's, with each entry's end and the end of its noted
    // counts; swapped every frame, except in a frame that reuses the last frame's words.
    DrawKey m_keys[2];
    std::vector<size_t> m_ends[2];
    std::vector<size_t> m_watch_ends[2];
    // In a frame reusing the last frame's words: how many entries it reuses, and the last frame's
    // words of the entries above them, with their ends counted from the first of those words.
    size_t m_reused = 0;
    std::vector<uint64_t> m_tail;
    std::vector<size_t> m_tail_ends;
    size_t m_context_sizes[2] = {0, 0};
    size_t m_context_size = 0;
    int m_current = 0;
    LayerPixels m_pixels;
    // What lay under the entries when they were drawn from the bottom.
    LayerPixels m_under;
    // The copy on the 3-D path, kept by the device.
    LayerCommands m_commands;
    bool m_on_device = false;
    size_t m_count = 0;
};

} // namespace tovak::brakken::gui
