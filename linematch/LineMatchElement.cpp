/*
 * Runs one element's animations and draws it either in its board cell or along a moving line. The
 * constructors load the pictures of the element's kind and start the idle loop; update() then
 * advances the state machine, and draw() layers the pictures for the current state. The active and
 * hint flags are only stored when set and take effect in the next update() or draw(). The game's
 * settings and kind pictures must be in place before an element is made.
 */
#include "linematch/LineMatchElement.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"
#include "minigames/HostServices.h"

namespace tovak::linematch {

namespace {

const std::string kNormal1Sound = "data//sound//game//linematch//normal1";
const std::string kActiveSound = "data//sound//game//linematch//active";

} // namespace

LineMatchElement::LineMatchElement(LineMatch& game, Cell cell, int kind) : m_game(&game), m_kind(kind), m_cell(cell)
{
    start();
}

LineMatchElement::LineMatchElement(LineMatch& game, LineMatchLine& line, int position, int kind)
    : m_game(&game), m_kind(kind), m_in_line(true), m_line(&line), m_position_in_line(position)
{
    start();
}

void LineMatchElement::start()
{
    new_flourish_timer();
    load_images();
    m_state = normal0;
    m_spots[normal0].play();
}

void LineMatchElement::new_flourish_timer()
{
    const LineMatchSettings& s = m_game->settings();
    const float r = static_cast<float>(Engine::RuntimeRand());
    // Scales the random number linearly into the flourish range: a draw of 0 gives m_flourish_min,
    // 32767 gives m_flourish_max.
    m_flourish_timer = s.m_flourish_min + r * (s.m_flourish_max - s.m_flourish_min) * (1.0f / 32767.0f);
}

void LineMatchElement::load_images()
{
    const LineMatch::Impl_& game = m_game->impl();
    const auto& pictures = game.kind_images[static_cast<size_t>(m_kind)];
    const auto& desc = game.settings->m_element_kinds[static_cast<size_t>(m_kind)];
    for (size_t s = 0; s < kElementStates; ++s) {
        m_images[s] = pictures[s];
        // The spot gets a raw pointer, while m_images holds the shared ownership that keeps the
        // picture alive for it.
        m_spots[s].set_image(m_images[s].get());
        m_spots[s].set_duration(desc.states[s].animation_time);
    }
}

void LineMatchElement::place_on_board(Cell cell)
{
    // Dropping the line pointer here matters because the element does not own its line, which may
    // go away once its elements have landed.
    m_in_line = false;
    m_line = nullptr;
    m_cell = cell;
}

void LineMatchElement::place_in_line(LineMatchLine& line, int position)
{
    m_in_line = true;
    m_line = &line;
    m_position_in_line = position;
}

void LineMatchElement::set_state(int state)
{
    m_state = state;
    m_spots[static_cast<size_t>(state)].play();
    if (state == normal1)
        minigames::play_sound(kNormal1Sound);
    else if (state == active)
        minigames::play_sound(kActiveSound);
}

// Can become true because update() never restarts the vanishing animation, unlike the other
// states' animations.
bool LineMatchElement::has_disappeared() const { return m_state == disappear && !m_spots[disappear].is_playing(); }

void LineMatchElement::update(float dt)
{
    ui::AnimationSpot& current = m_spots[static_cast<size_t>(m_state)];
    current.update(dt);
    // The flourish plays over the idle loop, which goes on under it.
    if (m_state == normal1) {
        if (!m_spots[normal0].is_playing())
            m_spots[normal0].play();
        m_spots[normal0].update(dt);
    }
    if (m_hint && (m_state == normal0 || m_state == normal1)) {
        if (!m_spots[hint].is_playing())
            m_spots[hint].play();
        m_spots[hint].update(dt);
    } else {
        m_spots[hint].stop();
    }
    // A change between idle and flourish waits for the running animation to end, so a timer that
    // runs out in mid-loop does not cut the idle loop short.
    if (!m_spots[static_cast<size_t>(m_state)].is_playing()) {
        if (m_state == normal0 && m_flourish_timer <= 0.0f) {
            set_state(normal1);
            // The idle loop has just ended, so it is restarted at once to give draw() a running
            // picture beneath the flourish.
            m_spots[normal0].play();
        } else if (m_state == normal1) {
            set_state(normal0);
            new_flourish_timer();
        }
    }
    // Vanishing is final: the state is neither replayed nor left for active or idle, whatever the
    // active flag says.
    if (m_state != disappear) {
        ui::AnimationSpot& spot = m_spots[static_cast<size_t>(m_state)];
        if (!spot.is_playing())
            spot.play();
        // Unlike the flourish, the active state starts and ends at once, without waiting for an
        // animation to finish.
        if (m_active && m_state != active)
            set_state(active);
        else if (!m_active && m_state == active)
            set_state(normal0);
    }
    // The countdown stands still during a flourish, a preview or the vanishing.
    if (m_state == normal0)
        m_flourish_timer -= dt;
}

void LineMatchElement::draw(Engine::Graphics& graphics)
{
    // A hint hides a flourish in progress, though update() still plays it to its end.
    if (m_hint && (m_state == normal0 || m_state == normal1)) {
        draw_state(graphics, normal0, false);
        draw_state(graphics, hint, true);
    } else if (m_state == normal1) {
        draw_state(graphics, normal0, false);
        draw_state(graphics, normal1, true);
    } else {
        draw_state(graphics, m_state, false);
    }
}

void LineMatchElement::draw_state(Engine::Graphics& graphics, int state, bool additive)
{
    ui::AnimationSpot& spot = m_spots[static_cast<size_t>(state)];
    if (additive)
        spot.set_additive();
    const Engine::Image& picture = *m_images[static_cast<size_t>(state)];
    const Engine::Image& normal = *m_images[normal0];
    const int ws = picture.GetCelWidth(), hs = picture.GetCelHeight();
    const int w0 = normal.GetCelWidth(), h0 = normal.GetCelHeight();
    if (!m_in_line) {
        const math::Point2<int> p = m_game->impl().cell_position(m_cell);
        // Centres a picture of another size on the idle picture's cell: 80 wide over 60 shifts it
        // 10 to the left.
        spot.set_position(math::Point2<int>{p.x + (w0 - ws) / 2, p.y + (h0 - hs) / 2});
        spot.draw(graphics);
        return;
    }
    // The caught line wraps round the board: what leaves one edge shows again at the other.
    const math::Point2<float> p = m_line->element_position(m_position_in_line);
    const float dx = static_cast<float>(w0 - ws) * 0.5f, dy = static_cast<float>(h0 - hs) * 0.5f;
    const auto draw_at = [&](float x, float y) {
        spot.set_position(x + dx, y + dy);
        spot.draw(graphics);
    };
    draw_at(p.x, p.y);
    // A falling line is drawn once; wrapping it would show elements still above the board at its
    // bottom.
    if (!m_line->caught())
        return;
    const BoardRect rect = m_game->board_rect();
    const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    const float right = static_cast<float>(rect.right), bottom = static_cast<float>(rect.bottom);
    const float width = right - left, height = bottom - top;
    const float fw0 = static_cast<float>(w0), fh0 = static_cast<float>(h0);
    // The loops below step by the board's size and would never end with a step of zero.
    if (width <= 0.0f || height <= 0.0f)
        return;
    // With a board from 100 to 400, an element at 70 is drawn again at 370, so the part cut off on
    // the left shows on the right.
    if (left > p.x)
        for (float x = p.x + width; x < right; x += width)
            draw_at(x, p.y);
    if (top > p.y)
        for (float y = p.y + height; y < bottom; y += height)
            draw_at(p.x, y);
    // The mirror case: on that board an element 60 wide at 350 reaches 410, so a copy at 50 shows
    // its last 10 at the left edge.
    if (right <= p.x + fw0)
        for (float x = p.x - width; left <= x + fw0; x -= width)
            draw_at(x, p.y);
    if (bottom <= p.y + fh0)
        for (float y = p.y - height; top <= y + fh0; y -= height)
            draw_at(p.x, y);
}

} // namespace tovak::linematch
