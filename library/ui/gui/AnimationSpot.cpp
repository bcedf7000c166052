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

int milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

bool uses_hardware_3d() { return Engine::gApplication != nullptr && Engine::gApplication->UsesHardware3D(); }

} // namespace

struct AnimationSpot::Impl {
    Engine::Image* image = nullptr;
    int time = 0;
    int duration = 0;
    int frame_time = 100; // until set_duration: playing first divides by no zero
    int source_x = 0;
    int source_y = 0;
    int cell_width = 0;
    int cell_height = 0;
    bool playing = false;
    bool looped = false;
    bool additive = false;
    int direction = 0;
    float rotation = 0.0f;
    float scale = 1.0f;
    float fraction_x = 0.0f;
    float fraction_y = 0.0f;

    int columns() const { return std::max(image->mNumCols, 1); }
    int rows() const { return std::max(image->mNumRows, 1); }

    // Shows the cell for the time; true when it changed.
    bool select_cell()
    {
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
};

AnimationSpot::AnimationSpot() : m_impl(std::make_unique<Impl>()) { }

AnimationSpot::~AnimationSpot() = default;

bool AnimationSpot::update(float dt)
{
    Impl& a = *m_impl;
    if (a.image == nullptr || !a.playing)
        return false;
    const int elapsed = milliseconds(dt);
    bool ended = false;
    if (a.direction == 0) {
        a.time += elapsed;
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
    if (m_impl->image != nullptr) {
        copy->set_image(m_impl->image);
        copy->set_duration(static_cast<float>(m_impl->duration) * 0.001f);
    }
    copy->m_impl->looped = m_impl->looped;
    copy->m_impl->rotation = m_impl->rotation;
    copy->m_impl->scale = m_impl->scale;
    copy->m_impl->direction = m_impl->direction;
    copy->m_impl->additive = m_impl->additive;
    return copy;
}

void AnimationSpot::set_image(Engine::Image* image)
{
    m_impl->image = image;
    m_impl->source_x = 0;
    m_impl->source_y = 0;
    m_impl->cell_width = image != nullptr ? image->GetCelWidth() : 0;
    m_impl->cell_height = image != nullptr ? image->GetCelHeight() : 0;
    set_dimensions(m_impl->cell_width, m_impl->cell_height);
}

Engine::Image* AnimationSpot::image() const { return m_impl->image; }

void AnimationSpot::set_duration(float seconds)
{
    m_impl->duration = milliseconds(seconds);
    if (m_impl->image == nullptr)
        return;
    const int cells = m_impl->columns() * m_impl->rows();
    const int frame_time = static_cast<int>(static_cast<float>(m_impl->duration) / static_cast<float>(cells) + 0.5f);
    m_impl->frame_time = frame_time != 0 ? frame_time : 100;
}

int AnimationSpot::duration_ms() const { return m_impl->duration; }
int AnimationSpot::frame_time_ms() const { return m_impl->frame_time; }
void AnimationSpot::set_looped(bool looped) { m_impl->looped = looped; }
void AnimationSpot::set_additive() { m_impl->additive = true; }
void AnimationSpot::set_direction(int direction) { m_impl->direction = direction; }
void AnimationSpot::set_rotation(float angle) { m_impl->rotation = angle; }
void AnimationSpot::set_scale(float scale) { m_impl->scale = scale; }
float AnimationSpot::scale() const { return m_impl->scale; }
bool AnimationSpot::is_playing() const { return m_impl->playing; }
math::Dimensions2<int> AnimationSpot::cell_size() const { return {m_impl->cell_width, m_impl->cell_height}; }

void AnimationSpot::play()
{
    if (m_impl->image == nullptr)
        return;
    m_impl->playing = true;
    m_impl->time = 0;
}

void AnimationSpot::stop()
{
    m_impl->playing = false;
    m_impl->time = 0;
}

void AnimationSpot::set_time(float seconds)
{
    m_impl->time = milliseconds(seconds);
    if (m_impl->image != nullptr)
        m_impl->select_cell();
    update(0.0f);
}

int AnimationSpot::time_ms() const { return m_impl->time; }
int AnimationSpot::current_frame() const { return m_impl->time / m_impl->frame_time; }
int AnimationSpot::frame_count() const { return m_impl->image != nullptr ? m_impl->columns() * m_impl->rows() : 0; }

void AnimationSpot::source_rect(int& left, int& top, int& right, int& bottom) const
{
    left = m_impl->source_x;
    top = m_impl->source_y;
    right = left + m_impl->cell_width;
    bottom = top + m_impl->cell_height;
}

void AnimationSpot::set_position(float x, float y)
{
    const int whole_x = static_cast<int>(x);
    const int whole_y = static_cast<int>(y);
    BasicSpot::set_position({whole_x, whole_y});
    m_impl->fraction_x = x - static_cast<float>(whole_x);
    m_impl->fraction_y = y - static_cast<float>(whole_y);
}

math::Point2<float> AnimationSpot::float_position() const
{
    return {static_cast<float>(m_left) + m_impl->fraction_x, static_cast<float>(m_top) + m_impl->fraction_y};
}

void AnimationSpot::on_position_changed()
{
    m_impl->fraction_x = 0.0f;
    m_impl->fraction_y = 0.0f;
}

void AnimationSpot::draw_content(Engine::Graphics& g)
{
    const Impl& a = *m_impl;
    if (a.image == nullptr || !a.playing)
        return;
    const int saved_mode = g.GetDrawMode();
    if (a.additive)
        g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    const Engine::Rect cell(a.source_x, a.source_y, a.cell_width, a.cell_height);
    const bool transformed = a.rotation != 0.0f || a.scale != 1.0f || a.fraction_x != 0.0f || a.fraction_y != 0.0f;
    if (transformed && uses_hardware_3d()) {
        Engine::Matrix3 transform;
        transform.Scale(a.scale, a.scale);
        transform.Rotate(a.rotation);
        transform.Translate(static_cast<float>(m_left) + static_cast<float>(a.cell_width) * 0.5f,
            static_cast<float>(m_top) + static_cast<float>(a.cell_height) * 0.5f);
        g.DrawImageMatrix(a.image, transform, cell, a.fraction_x, a.fraction_y);
    } else if (a.scale != 1.0f) {
        const float w = static_cast<float>(a.cell_width);
        const float h = static_cast<float>(a.cell_height);
        const Engine::Rect target(m_left - static_cast<int>(-0.5f * ((1.0f - a.scale) * w + 1.0f)),
            m_top - static_cast<int>(-0.5f * ((1.0f - a.scale) * h + 1.0f)), static_cast<int>(w * a.scale + 0.5f),
            static_cast<int>(h * a.scale + 0.5f));
        g.DrawImage(a.image, target, cell);
    } else {
        g.DrawImage(a.image, m_left, m_top, cell);
    }
    g.SetDrawMode(saved_mode);
}

} // namespace tovak::ui
