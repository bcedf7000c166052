/*
 * Finds how much of the bottom of the picture is unchanged by comparing two frames' drawing words,
 * so that it can be put back from a copy. begin or begin_reusing opens a frame and the entries'
 * words follow; plan then runs use_device, count_same and settle in that order, and take stores a
 * new copy. After begin the index 1 - m_current holds the last frame's words; begin_reusing does
 * not swap the buffers but moves the upper words to m_tail. m_count says how many entries the copy
 * holds.
 */
#include "gui/field/FieldLayer.h"

#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cstring>

namespace tovak::brakken::gui {

namespace {

bool same_words(const uint64_t* a, const uint64_t* b, size_t count)
{
    // An empty vector's data may be null, which memcmp must not be given, so a zero count is
    // answered first.
    return count == 0 || std::memcmp(a, b, count * sizeof(uint64_t)) == 0;
}

} // namespace

DrawKey& FieldLayer::begin()
{
    m_current = 1 - m_current;
    m_keys[m_current].clear();
    m_ends[m_current].clear();
    m_watch_ends[m_current].clear();
    m_context_size = 0;
    m_reused = 0;
    return m_keys[m_current];
}

bool FieldLayer::can_reuse(size_t count) const
{
    // Each end counts from the start, so the one check at ends[count - 1] covers the noted counts
    // of all entries below it; count > 0 keeps that index from wrapping.
    const std::vector<size_t>& ends = m_watch_ends[m_current];
    return count > 0 && count <= ends.size() && m_keys[m_current].watches_hold(ends[count - 1]);
}

DrawKey& FieldLayer::begin_reusing(size_t count)
{
    DrawKey& key = m_keys[m_current];
    std::vector<size_t>& ends = m_ends[m_current];
    const size_t kept = ends[count - 1];
    // The upper words are saved before the key is cut. With ends {4, 9, 15} and count 1, four
    // words stay and the tail gets eleven, with ends {5, 11}.
    m_tail.assign(key.data() + kept, key.data() + key.size());
    m_tail_ends.clear();
    for (size_t i = count; i < ends.size(); ++i)
        m_tail_ends.push_back(ends[i] - kept);
    ends.resize(count);
    m_watch_ends[m_current].resize(count);
    key.resize(kept);
    key.resize_watched(m_watch_ends[m_current].back());
    m_context_size = m_context_sizes[m_current];
    m_reused = count;
    return key;
}

void FieldLayer::drop_open_entry()
{
    const std::vector<size_t>& ends = m_ends[m_current];
    // Cuts back to the last closed entry, or to the field's words when none is closed; otherwise
    // the leftover words would count as part of the next entry.
    m_keys[m_current].resize(ends.empty() ? m_context_size : ends.back());
    const std::vector<size_t>& watch_ends = m_watch_ends[m_current];
    m_keys[m_current].resize_watched(watch_ends.empty() ? 0 : watch_ends.back());
}

bool FieldLayer::same_entry(size_t index) const
{
    const int last = 1 - m_current;
    const size_t begin_now = index == 0 ? m_context_size : m_ends[m_current][index - 1];
    const size_t begin_then = index == 0 ? m_context_sizes[last] : m_ends[last][index - 1];
    const size_t size = m_ends[m_current][index] - begin_now;
    return size == m_ends[last][index] - begin_then
        && same_words(m_keys[m_current].data() + begin_now, m_keys[last].data() + begin_then, size);
}

bool FieldLayer::same_as_tail(size_t index) const
{
    const std::vector<size_t>& ends = m_ends[m_current];
    // index is at least m_reused, which is above zero here, so index - 1 is a valid entry.
    const size_t above = index - m_reused;
    const size_t begin_now = ends[index - 1];
    const size_t begin_then = above == 0 ? 0 : m_tail_ends[above - 1];
    const size_t size = ends[index] - begin_now;
    return size == m_tail_ends[above] - begin_then
        && same_words(m_keys[m_current].data() + begin_now, m_tail.data() + begin_then, size);
}

size_t FieldLayer::count_same()
{
    if (m_reused > 0) {
        // The reused entries are the last frame's; those above are compared with what they were.
        const size_t now = m_ends[m_current].size();
        size_t same = m_reused;
        while (same < now && same - m_reused < m_tail_ends.size() && same_as_tail(same))
            ++same;
        return same;
    }
    const int last = 1 - m_current;
    m_context_sizes[m_current] = m_context_size;
    size_t same = 0;
    // Different field words leave same at 0, so no entry counts as still.
    if (m_context_size == m_context_sizes[last]
        && same_words(m_keys[m_current].data(), m_keys[last].data(), m_context_size)) {
        const std::vector<size_t>& now = m_ends[m_current];
        const std::vector<size_t>& then = m_ends[last];
        // A still frame: every word and every entry's end as before, compared at once.
        if (now == then && same_words(m_keys[m_current].data(), m_keys[last].data(), m_keys[m_current].size()))
            return now.size();
        const size_t most = std::min(now.size(), then.size());
        while (same < most && same_entry(same))
            ++same;
    }
    return same;
}

FieldLayer::Plan FieldLayer::settle(
    Engine::Graphics& g, size_t same, size_t whole, bool kept_whole, const Engine::Rect& covered)
{
    Plan plan;
    // A frame that copies the picture again copies the covered part too: it must hold the copy.
    const Engine::Rect left_out = whole > m_count ? Engine::Rect() : covered;
    // The copy is put back only when all its entries are still; a failed put falls through to
    // dropping it and drawing from entry 0.
    if (kept_whole && m_count <= same
        && (m_on_device ? m_commands.put(*g.mDestImage) : m_pixels.put(*g.mDestImage, false, left_out))) {
        plan.from = m_count;
        // With 4 entries kept and 6 whole ones still, drawing starts at 4 and a new copy is taken
        // at 6; with 4 whole ones none is taken.
        plan.take_at = whole > m_count ? whole : 0;
        return plan;
    }
    m_count = 0;
    m_pixels.clear();
    m_commands.clear();
    plan.take_at = whole;
    return plan;
}

void FieldLayer::use_device(Engine::Graphics& g)
{
    const bool on_device = LayerCommands::can_keep(*g.mDestImage);
    if (on_device != m_on_device) {
        m_count = 0;
        m_pixels.clear();
        m_commands.clear();
        m_on_device = on_device;
    }
    if (on_device)
        m_commands.mark(*g.mDestImage);
}

Engine::Image* FieldLayer::graphics_image(Engine::Graphics& g) { return g.mDestImage; }

const Engine::Rect& FieldLayer::graphics_clip(Engine::Graphics& g) { return g.mClipRect; }

void FieldLayer::take(Engine::Graphics& g, size_t count)
{
    // A failed take leaves the count at 0, so the next frame does not try to put it back.
    if (m_on_device)
        m_count = m_commands.take(*g.mDestImage) ? count : 0;
    else
        m_count = m_pixels.take(*g.mDestImage, g.mClipRect) ? count : 0;
}

void FieldLayer::forget()
{
    m_count = 0;
    m_pixels.clear();
    m_commands.clear();
    for (int i = 0; i < 2; ++i) {
        m_keys[i].clear();
        m_ends[i].clear();
        m_watch_ends[i].clear();
        m_context_sizes[i] = 0;
    }
    m_context_size = 0;
    m_reused = 0;
}

} // namespace tovak::brakken::gui
