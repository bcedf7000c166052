/*
 * Takes a piece through its states: loose, held, gliding (attached but not placed) and placed.
 * grab and release change the state on mouse actions, update advances a drag or glide, and draw
 * chooses where to paint from the state. A glide leaves m_position at the drop point and only
 * raises m_progress, from which draw works out the place between there and home. The owning puzzle
 * is kept as a plain pointer and must outlive the piece.
 */
#include "puzzle/Piece.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "minigames/HostServices.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/PuzzleSounds.h"

#include <boost/make_shared.hpp>
#include <cstdint>

namespace tovak::puzzle {

namespace {

boost::shared_ptr<Engine::MemoryImage> blank_image(math::Dimensions2i size)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(size.width, size.height);
    image->ClearBits();
    return image;
}

} // namespace

Piece::Piece(Puzzle& game, math::Point2i home, math::Dimensions2i size)
    : m_owner(&game), m_home(home), m_image(blank_image(size)), m_shadow(blank_image(size))
{
}

void Piece::set_placed()
{
    // grab refuses a piece by this flag alone, so m_placed by itself would not keep it in place.
    m_attached = true;
    place();
}

void Piece::place()
{
    m_placed = true;
    // Also cuts off the overshoot of a glide's last step.
    m_progress = 1.0f;
}

bool Piece::hit_test(math::Point2i point) const
{
    const int dx = point.x - m_position.x;
    const int dy = point.y - m_position.y;
    // Keeps the pixel lookup inside the image: 100 pixels wide at x 50, it covers 50 to 149.
    if (dx < 0 || dy < 0 || dx >= m_image->mWidth || dy >= m_image->mHeight)
        return false;
    return (m_image->PixelAt(dx, dy) >> 24) >= 10;
}

bool Piece::is_near_home() const
{
    const math::Point2i image_pos = m_owner->image_pos();
    // Squared distances in 64 bits need no root: an offset of (12, 16) gives 400, which a distance
    // of 20 just admits.
    const int64_t dx = int64_t(image_pos.x) + m_home.x - m_position.x;
    const int64_t dy = int64_t(image_pos.y) + m_home.y - m_position.y;
    const uint64_t distance = m_owner->settings().m_attach_distance;
    return static_cast<uint64_t>(dx * dx + dy * dy) <= distance * distance;
}

void Piece::grab()
{
    if (m_attached)
        return;
    m_held = true;
    // Keeps the grabbed spot under the mouse: piece at 100, mouse at 130 gives -30, so mouse 200
    // puts the piece at 170.
    m_grab_offset = m_position - m_owner->mouse_position();
    minigames::play_sound(sounds::kCatch);
}

void Piece::release()
{
    if (!m_held || m_attached)
        return;
    m_held = false;
    if (is_near_home()) {
        const PuzzleSettings& settings = m_owner->settings();
        m_attached = true;
        m_progress = 0.0f;
        m_speed = settings.m_initial_speed;
        // The callback sees the piece attached but not yet placed, even when place() follows at
        // once.
        if (settings.m_on_piece_attached)
            settings.m_on_piece_attached();
        // A glide that can never start would leave the piece short of home for ever.
        if (settings.m_initial_speed <= 0.0f && settings.m_acceleration <= 0.0f)
            place();
    }
    minigames::play_sound(m_attached ? sounds::kReleaseCorrect : sounds::kReleaseWrong);
}

void Piece::update(float dt)
{
    const math::Point2i mouse = m_owner->mouse_position();
    if (m_held)
        m_position = mouse + m_grab_offset;
    if (m_attached && !m_placed) {
        const float acceleration = m_owner->settings().m_acceleration;
        // Speed is in shares of the way, so the glide's duration doesn't depend on its length.
        // With dt 0.1, speed 1 and acceleration 2, speed becomes 1.2 and progress grows by 0.12.
        m_speed += dt * acceleration;
        m_progress += dt * m_speed;
        // A glide that has come to a stop and cannot speed up again would never arrive.
        if (m_progress >= 1.0f || (m_speed <= 0.0f && acceleration <= 0.0f))
            place();
    }
    if (m_held)
        m_owner->set_cursor_kind(is_near_home() ? 3 : 2);
    else if (!m_attached && hit_test(mouse) && m_owner->piece_at_mouse() == this)
        m_owner->set_cursor_kind(1);
}

void Piece::draw(Engine::Graphics& graphics) const
{
    const math::Point2i shift = m_owner->settings().m_shadow_shift;
    // Tested before m_attached, which is also set on placed pieces.
    if (m_placed) {
        // At home the piece lies on whole pixels: the sub-pixel blit would blend its edges with
        // what lies beneath (the software blitter even leaves its outer rows and columns out), and
        // the finished picture would show the seams between its pieces.
        const math::Point2i home = m_owner->image_pos() + math::Vector2i(m_home.x, m_home.y);
        graphics.DrawImage(m_shadow.get(), home.x, home.y);
        graphics.DrawImage(m_image.get(), home.x, home.y);
        return;
    }
    if (m_attached) {
        const float t = m_progress;
        const math::Point2i image_pos = m_owner->image_pos();
        const math::Vector2i way = (image_pos + math::Vector2i(m_home.x, m_home.y)) - m_position;
        const float ox = static_cast<float>(m_position.x) + t * static_cast<float>(way.x);
        const float oy = static_cast<float>(m_position.y) + t * static_cast<float>(way.y);
        // The shadow's shift shrinks to nothing on the way, a shift of 8 being 6 at t = 0.25, so
        // it meets the unshifted shadow of a placed piece.
        graphics.DrawImageAtFloat(m_shadow.get(), ox + (1.0f - t) * static_cast<float>(shift.x),
            oy + (1.0f - t) * static_cast<float>(shift.y));
        graphics.DrawImageAtFloat(m_image.get(), ox, oy);
        return;
    }
    graphics.DrawImage(m_shadow.get(), m_position.x + shift.x, m_position.y + shift.y);
    graphics.DrawImage(m_image.get(), m_position.x, m_position.y);
}

} // namespace tovak::puzzle
