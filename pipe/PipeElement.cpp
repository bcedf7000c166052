/*
 * Turns, lights and draws the element of one cell. A press takes a turnable element from idle
 * through rising, turning and lowering back to idle, and update() moves it along by the settings'
 * times. The rotation counts quarter turns clockwise; it picks the turn picture to play and maps
 * the kind's sides to the board's, which is how the flow's questions are answered. Each change of
 * rotation or state is reported to the game, because an element that is not idle blocks the flow.
 */
#include "pipe/PipeElement.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "minigames/HostServices.h"
#include "pipe/PipeConnection.h"

#include <algorithm>
#include <cmath>

namespace tovak::pipe {

namespace {

constexpr float kQuarterAngle = 1.5707964f;
const std::string kRotationSound = "data//sound//game//pipe//rotation";

} // namespace

PipeElement::PipeElement(PipeConnection& game, Cell cell, const ElementType& kind, int32_t rotation, bool turnable)
    : m_game(&game), m_cell(cell), m_kind(kind), m_turnable(turnable), m_rotation(rotation)
{
    const PipeSettings& s = game.settings();
    const std::string stem = s.m_cells_images_dir + "/" + m_kind.m_id + "_";
    if (m_turnable) {
        // Picture i shows the clockwise turn from rotation i to the next one. Played backwards it
        // serves the counter-clockwise turn that ends at i.
        for (size_t i = 0; i < 4; ++i) {
            m_turn_images[i] = game.image(stem + std::to_string(i));
            Engine::Image* image = m_turn_images[i].get();
            // The row count is set before the frame sizes are read below, since the position
            // depends on them.
            if (image != nullptr)
                image->mNumRows = static_cast<int>(std::min<uint32_t>(m_kind.m_rows_in_animations, 1u << 20));
            ui::AnimationSpot& spot = m_turn_spots[i];
            spot.set_image(image);
            spot.set_duration(m_kind.m_animation_time);
            const int cel_width = image != nullptr ? image->GetCelWidth() : 0;
            const int cel_height = image != nullptr ? image->GetCelHeight() : 0;
            // Centres the frame on its cell: a frame 60 wide on a cell of 40 starts (60 - 40) / 2
            // = 10 pixels left of the cell.
            spot.set_position(math::Point2<int>{
                s.m_board_pos.x + cell.x * s.m_cell_size.width - (cel_width - s.m_cell_size.width) / 2,
                s.m_board_pos.y + cell.y * s.m_cell_size.height - (cel_height - s.m_cell_size.height) / 2});
        }
    }
    // Fixed elements have a lying picture too, but check_pictures() does not require theirs, so
    // draw() tests for null.
    m_down_image = game.image(stem + "down");
    if (m_turnable) {
        m_up_image = game.image(stem + "up");
        m_up_spot.set_image(m_up_image.get());
        m_up_spot.set_looped(true);
        if (m_up_image) {
            const math::Point2<float> middle = centre();
            m_up_spot.set_position(middle.x - static_cast<float>(m_up_image->GetCelWidth()) * 0.5f,
                middle.y - static_cast<float>(m_up_image->GetCelHeight()) * 0.5f);
        }
        m_up_spot.play();
    }
    m_activation_image = game.image(stem + "activation");
}

math::Point2<float> PipeElement::centre() const
{
    const PipeSettings& s = m_game->settings();
    return {static_cast<float>(s.m_board_pos.x)
            + (static_cast<float>(m_cell.x) + 0.5f) * static_cast<float>(s.m_cell_size.width),
        static_cast<float>(s.m_board_pos.y)
            + (static_cast<float>(m_cell.y) + 0.5f) * static_cast<float>(s.m_cell_size.height)};
}

float PipeElement::lift_ratio() const
{
    // Without both pictures, or with a lying one of no area, the ratio is 1 and the lifted picture
    // is not scaled.
    if (!m_up_image || !m_down_image)
        return 1.0f;
    const long long up = static_cast<long long>(m_up_image->GetCelWidth()) * m_up_image->GetCelHeight();
    const long long down = static_cast<long long>(m_down_image->GetCelWidth()) * m_down_image->GetCelHeight();
    if (down <= 0)
        return 1.0f;
    // A lifted picture smaller than the lying one would shrink while rising: it counts as equal.
    return std::max(1.0f, std::sqrt(static_cast<float>(up) / static_cast<float>(down)));
}

bool PipeElement::has_outlet(int32_t side) const
{
    // Turns the board's side back into the kind's own: at rotation 1, board side 2 is the kind's
    // side 1.
    const int32_t u = rotate_side(side, -m_rotation);
    return std::find(m_kind.m_outlets.begin(), m_kind.m_outlets.end(), u) != m_kind.m_outlets.end();
}

bool PipeElement::has_opening(int32_t side) const
{
    if (has_outlet(side))
        return true;
    // Both ends of a link are openings, whereas has_outlet() leaves links out.
    const int32_t u = rotate_side(side, -m_rotation);
    for (const auto& [a, b] : m_kind.m_links)
        if (a == u || b == u)
            return true;
    return false;
}

std::vector<int32_t> PipeElement::exits(int32_t entry) const
{
    std::vector<int32_t> result;
    for (const auto& [a, b] : m_kind.m_links) {
        // Here the links are turned forward to board sides: a link of 0 and 2 at rotation 1 joins
        // sides 1 and 3, so flow entering at 1 leaves at 3. Links work both ways.
        const int32_t ra = rotate_side(a, m_rotation), rb = rotate_side(b, m_rotation);
        if (ra == entry)
            result.push_back(rb);
        else if (rb == entry)
            result.push_back(ra);
    }
    return result;
}

bool PipeElement::is_target() const
{
    for (const NeedConnect& pair : m_game->settings().m_need_connect)
        if (pair.m_target_col == m_cell.x && pair.m_target_row == m_cell.y)
            return true;
    return false;
}

void PipeElement::set_state(State state)
{
    // Only a real change is reported, since each report costs a new search of the board.
    if (state != m_state) {
        m_state = state;
        m_game->element_changed();
    }
}

void PipeElement::set_rotation(int32_t rotation)
{
    // The rotation must be 0 to 3, because it indexes the turn pictures.
    if (rotation != m_rotation) {
        m_rotation = rotation;
        m_game->element_changed();
    }
}

bool PipeElement::start_turn(int32_t direction)
{
    if (!m_turnable)
        return false;
    if (m_state == turning) {
        // A press the other way does not reverse the turn under way; it only drops the queued
        // ones.
        if (direction == m_turn_direction)
            m_queued_turns = std::min(m_queued_turns + 1, 3);
        else
            m_queued_turns = 0;
        return true;
    }
    // Presses while rising or lowering are not taken.
    if (m_state != idle)
        return false;
    m_turn_direction = direction;
    set_state(rising);
    // The lifted picture starts at the lying one's size: with a ratio of 1.5, at 1 / 1.5 = 0.67 of
    // its own.
    m_scale = 1.0f / lift_ratio();
    m_queued_turns = 0;
    // Rotations count clockwise, so the drawing angle is negated.
    m_up_spot.set_rotation(-(static_cast<float>(m_rotation) * kQuarterAngle));
    minigames::play_sound(kRotationSound);
    if (m_game->settings().m_on_turn_started)
        m_game->settings().m_on_turn_started();
    return true;
}

void PipeElement::start_turn_animation(int32_t rotation)
{
    ui::AnimationSpot& spot = m_turn_spots[static_cast<size_t>(rotation)];
    spot.stop();
    if (m_turn_direction == 0) {
        spot.set_direction(0);
        spot.play();
        spot.set_time(0.0f);
    } else {
        // Backwards from one second into the run, whatever the run's length.
        spot.set_direction(1);
        spot.play();
        spot.set_time(1.0f);
    }
}

void PipeElement::update(float dt)
{
    const PipeSettings& s = m_game->settings();
    const float ratio = lift_ratio();
    const bool hardware = minigames::uses_hardware_3d();
    if (m_state == rising) {
        // A phase of no time ends at once, without a step over zero.
        m_scale = s.m_time_up > 0.0f ? m_scale + dt * (1.0f - 1.0f / ratio) / s.m_time_up : 1.0f;
        if (m_scale < 1.0f && hardware) {
            m_up_spot.set_scale(m_scale);
        } else {
            // A counter-clockwise turn steps back first, because the picture to play backwards is
            // that of the rotation it ends at: from 2 to 1 plays picture 1.
            if (m_turn_direction != 0)
                set_rotation(rotate_side(m_rotation, -1));
            start_turn_animation(m_rotation);
            set_state(turning);
        }
    } else if (m_state == turning) {
        ui::AnimationSpot& spot = m_turn_spots[static_cast<size_t>(m_rotation)];
        spot.update(dt);
        if (!spot.is_playing()) {
            if (m_queued_turns > 0) {
                // Going clockwise, m_rotation is where the turn began, so the finished quarter is
                // counted before the next starts: from 3 with one turn queued, picture 3 plays,
                // then picture 0.
                set_rotation(rotate_side(m_rotation, m_turn_direction == 0 ? 1 : -1));
                start_turn_animation(m_rotation);
                --m_queued_turns;
            } else {
                set_state(lowering);
                m_scale = 1.0f;
                // The last clockwise quarter is not in m_rotation until lowering ends, but the
                // lifted picture must already show it.
                const int32_t final_rotation = m_turn_direction == 0 ? rotate_side(m_rotation, 1) : m_rotation;
                m_up_spot.set_rotation(-(static_cast<float>(final_rotation) * kQuarterAngle));
            }
            // Without 3D hardware lowering is not shown: this call ends it in the same step, so no
            // frame is drawn in that state.
            if (!hardware)
                update(0.0f);
        }
    } else if (m_state == lowering) {
        // Shrinks from 1 back to 1 / ratio, the lying picture's size, in m_time_down.
        m_scale = s.m_time_down > 0.0f ? m_scale + dt * (1.0f / ratio - 1.0f) / s.m_time_down : 1.0f / ratio;
        if (1.0f / ratio < m_scale && hardware) {
            m_up_spot.set_scale(m_scale);
        } else {
            m_queued_turns = 0;
            // The clockwise quarter left open above is counted now; a counter-clockwise turn was
            // counted when it began.
            if (m_turn_direction == 0)
                set_rotation(rotate_side(m_rotation, 1));
            set_state(idle);
        }
    }
    // Asked after the state changes above, so an element just set down can light in the same step.
    // Moving it, or losing the flow, puts the light back to 0.
    if (m_state == idle && m_game->is_lit(m_cell)) {
        if (is_target() || s.m_time_activation <= 0.0f)
            m_lit_level = 255.0f;
        else
            m_lit_level = std::min(255.0f, m_lit_level + dt / s.m_time_activation * 255.0f);
    } else {
        m_lit_level = 0.0f;
    }
    if (m_turnable && m_state == idle && m_game->element_at_mouse() == this)
        m_game->set_cursor_kind(1);
}

void PipeElement::draw_lying(Engine::Graphics& graphics, Engine::Image* image)
{
    const math::Point2<float> middle = centre();
    const int half_width = image->GetCelWidth() / 2, half_height = image->GetCelHeight() / 2;
    // Half the frame's size is both the offset from the cell's centre and the pivot, so the
    // picture turns in place. The caller makes sure that there is a picture.
    graphics.DrawImageRotated(image, static_cast<int>(middle.x) - half_width, static_cast<int>(middle.y) - half_height,
        -(static_cast<double>(static_cast<float>(m_rotation) * kQuarterAngle)), half_width, half_height);
}

void PipeElement::draw(Engine::Graphics& graphics)
{
    switch (m_state) {
    case idle:
        if (m_down_image)
            draw_lying(graphics, m_down_image.get());
        if (m_activation_image && m_lit_level != 0.0f)
            draw_lying(graphics, m_activation_image.get());
        break;
    case rising:
    case lowering: {
        // The lifted picture is scaled with filtering.
        const bool fast = graphics.GetFastStretch();
        graphics.SetFastStretch(false);
        m_up_spot.draw(graphics);
        graphics.SetFastStretch(fast);
        break;
    }
    case turning:
        m_turn_spots[static_cast<size_t>(m_rotation)].draw(graphics);
        break;
    }
}

} // namespace tovak::pipe
