/*
 * Plays an animation from an image whose cells are laid out in columns and rows. A millisecond
 * clock in m_state drives it: update() moves the clock, select_cell() turns it into a source
 * rectangle, and draw_content() draws that rectangle while the spot is playing. The image has to
 * be set before the duration, because the time per frame is derived from the image's cell count.
 */
#include "library/ui/gui/AnimationSpot.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Matrix3.h"
#include "library/Exception.h"

#include <algorithm>

namespace tovak::ui {

namespace {

// Rounds positive times to the nearest millisecond: 0.0166 s gives 17.
int milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

bool uses_hardware_3d() { return Engine::gApplication != nullptr && Engine::gApplication->UsesHardware3D(); }

} // namespace

// At least 1, so that the divisions by the column and cell counts never meet a zero. The image
// must not be null here.
int AnimationSpot::State::columns() const { return std::max(image->mNumCols, 1); }
int AnimationSpot::State::rows() const { return std::max(image->mNumRows, 1); }

bool AnimationSpot::State::select_cell()
{
    // With 4 columns, 2 rows, 32 by 32 cells and 100 ms per frame, time 650 is frame 6: row 1,
    // column 2, source (64, 32). The row is capped so that a late time stays inside the image.
    const int frame = time / frame_time;
    const int row = std::min(frame / columns(), rows() - 1);
    const int column = std::min(frame % columns(), columns() - 1);
    const int x = column * cell_width;
    const int y = row * cell_height;
    const bool changed = x != source_x || y != source_y;
    source_x = x;
    source_y = y;
    return changed;
}

AnimationSpot::AnimationSpot() = default;

AnimationSpot::~AnimationSpot() = default;

bool AnimationSpot::update(float dt)
{
    State& a = m_state;
    if (a.image == nullptr || !a.playing)
        return false;
    const int elapsed = milliseconds(dt);
    bool ended = false;
    if (a.direction == 0) {
        a.time += elapsed;
        // A time equal to the duration still plays. A loop restarts at 0 and drops the overshoot:
        // with a duration of 800, 790 plus 30 gives 0, not 20.
        if (a.time > a.duration) {
            if (a.looped)
                a.time = 0;
            else
                ended = true;
        }
    } else if (a.direction == 1) {
        a.time -= elapsed;
        if (a.time < 0) {
            if (a.looped)
                a.time = a.duration;
            else
                ended = true;
        }
    } else {
        throw_exception("NOT IMPLEMENTED");
    }
    // The end counts as a change even though no new cell is selected, since a stopped spot draws
    // nothing.
    if (ended) {
        a.playing = false;
        a.time = 0;
        return true;
    }
    return a.select_cell();
}

std::unique_ptr<AnimationSpot> AnimationSpot::clone() const
{
    auto copy = std::make_unique<AnimationSpot>();
    // The image goes first so that set_duration can work out the frame time. The copy shares the
    // image pointer; position, clock and playing state are not carried over.
    if (m_state.image != nullptr) {
        copy->set_image(m_state.image);
        copy->set_duration(static_cast<float>(m_state.duration) * 0.001f);
    }
    copy->m_state.looped = m_state.looped;
    copy->m_state.rotation = m_state.rotation;
    copy->m_state.scale = m_state.scale;
    copy->m_state.direction = m_state.direction;
    copy->m_state.additive = m_state.additive;
    return copy;
}

void AnimationSpot::set_image(Engine::Image* image)
{
    // The clock and the frame time are left alone, so an image with another cell count needs
    // set_duration called again.
    m_state.image = image;
    m_state.source_x = 0;
    m_state.source_y = 0;
    m_state.cell_width = image != nullptr ? image->GetCelWidth() : 0;
    m_state.cell_height = image != nullptr ? image->GetCelHeight() : 0;
    set_dimensions(m_state.cell_width, m_state.cell_height);
}

Engine::Image* AnimationSpot::image() const { return m_state.image; }

void AnimationSpot::set_duration(float seconds)
{
    m_state.duration = milliseconds(seconds);
    if (m_state.image == nullptr)
        return;
    const int cells = m_state.columns() * m_state.rows();
    // 1000 ms over 8 cells gives 125 ms each. A result that rounds to 0, such as 3 ms over 8
    // cells, becomes 100, because select_cell divides by it.
    const int frame_time = static_cast<int>(static_cast<float>(m_state.duration) / static_cast<float>(cells) + 0.5f);
    m_state.frame_time = frame_time != 0 ? frame_time : 100;
}

int AnimationSpot::duration_ms() const { return m_state.duration; }
int AnimationSpot::frame_time_ms() const { return m_state.frame_time; }
void AnimationSpot::set_looped(bool looped) { m_state.looped = looped; }
void AnimationSpot::set_additive() { m_state.additive = true; }
void AnimationSpot::set_direction(int direction) { m_state.direction = direction; }
void AnimationSpot::set_rotation(float angle) { m_state.rotation = angle; }
void AnimationSpot::set_scale(float scale) { m_state.scale = scale; }
float AnimationSpot::scale() const { return m_state.scale; }
bool AnimationSpot::is_playing() const { return m_state.playing; }
math::Dimensions2<int> AnimationSpot::cell_size() const { return {m_state.cell_width, m_state.cell_height}; }

void AnimationSpot::play()
{
    if (m_state.image == nullptr)
        return;
    m_state.playing = true;
    m_state.time = 0;
}

void AnimationSpot::stop()
{
    m_state.playing = false;
    m_state.time = 0;
}

void AnimationSpot::set_time(float seconds)
{
    m_state.time = milliseconds(seconds);
    // The cell is selected directly because update() does nothing while the spot is stopped. When
    // it plays, the zero step below applies the end rule: with a duration of 800, setting 0.9 s
    // wraps a forward loop to 0 and stops a forward run that is not looped.
    if (m_state.image != nullptr)
        m_state.select_cell();
    update(0.0f);
}

int AnimationSpot::time_ms() const { return m_state.time; }
int AnimationSpot::current_frame() const { return m_state.time / m_state.frame_time; }
int AnimationSpot::frame_count() const { return m_state.image != nullptr ? m_state.columns() * m_state.rows() : 0; }

void AnimationSpot::source_rect(int& left, int& top, int& right, int& bottom) const
{
    left = m_state.source_x;
    top = m_state.source_y;
    right = left + m_state.cell_width;
    bottom = top + m_state.cell_height;
}

void AnimationSpot::set_position(float x, float y)
{
    const int whole_x = static_cast<int>(x);
    const int whole_y = static_cast<int>(y);
    // on_position_changed clears the fractions, so they are stored after the base call. The cast
    // cuts towards zero: 10.75 splits into 10 and 0.75, -1.25 into -1 and -0.25.
    BasicSpot::set_position({whole_x, whole_y});
    m_state.fraction_x = x - static_cast<float>(whole_x);
    m_state.fraction_y = y - static_cast<float>(whole_y);
}

math::Point2<float> AnimationSpot::float_position() const
{
    return {static_cast<float>(m_left) + m_state.fraction_x, static_cast<float>(m_top) + m_state.fraction_y};
}

void AnimationSpot::on_position_changed()
{
    // A move to a whole-pixel position must not keep the fraction of an earlier float position.
    m_state.fraction_x = 0.0f;
    m_state.fraction_y = 0.0f;
}

void AnimationSpot::draw_content(Engine::Graphics& g)
{
    const State& a = m_state;
    if (a.image == nullptr || !a.playing)
        return;
    const int saved_mode = g.GetDrawMode();
    if (a.additive)
        g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    const Engine::Rect cell(a.source_x, a.source_y, a.cell_width, a.cell_height);
    const bool transformed = a.rotation != 0.0f || a.scale != 1.0f || a.fraction_x != 0.0f || a.fraction_y != 0.0f;
    // Rotation and fractions are drawn only with 3D hardware; without it, or without an
    // application, just the scale is applied.
    if (transformed && uses_hardware_3d()) {
        Engine::Matrix3 transform;
        transform.Scale(a.scale, a.scale);
        transform.Rotate(a.rotation);
        // Scale and rotation come before the move to the cell's centre, so both act around that
        // centre: a 32-wide cell at left 100 turns about x = 116.
        transform.Translate(static_cast<float>(m_left) + static_cast<float>(a.cell_width) * 0.5f,
            static_cast<float>(m_top) + static_cast<float>(a.cell_height) * 0.5f);
        g.DrawImageMatrix(a.image, transform, cell, a.fraction_x, a.fraction_y);
    } else if (a.scale != 1.0f) {
        const float w = static_cast<float>(a.cell_width);
        // Shrinks or grows the target around the cell's centre: at scale 0.5 a 32-wide cell is
        // drawn 16 wide, starting 8 pixels further right.
        const float h = static_cast<float>(a.cell_height);
        const Engine::Rect target(m_left - static_cast<int>(-0.5f * ((1.0f - a.scale) * w + 1.0f)),
            m_top - static_cast<int>(-0.5f * ((1.0f - a.scale) * h + 1.0f)), static_cast<int>(w * a.scale + 0.5f),
            static_cast<int>(h * a.scale + 0.5f));
        g.DrawImage(a.image, target, cell);
    } else {
        g.DrawImage(a.image, m_left, m_top, cell);
    }
    // Puts the caller's draw mode back, so that additive drawing does not spread to whatever is
    // drawn next.
    g.SetDrawMode(saved_mode);
}

} // namespace tovak::ui
