#pragma once
// A frame animation played from an image grid: one run lasts `duration` milliseconds, split
// evenly over the grid's cells, played forward or backward, once or looped.
#include "library/ui/gui/BasicSpot.h"

#include <memory>

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::ui {

class AnimationSpot : public BasicSpot {
public:
    AnimationSpot();
    ~AnimationSpot() override;

    // Steps the time; true when the run ended or the shown cell changed. A direction other than
    // 0 (forward) or 1 (backward) raises "NOT IMPLEMENTED".
    bool update(float dt) override;
    // A new spot with this one's image, duration, loop, rotation, scale, direction and additive
    // flag, not playing, at (0, 0).
    virtual std::unique_ptr<AnimationSpot> clone() const;

    // Shows the first cell; the spot takes the cell size.
    void set_image(Engine::Image* image);
    Engine::Image* image() const;
    // The frame time is the duration over the cell count, rounded, or 100 ms when that is 0;
    // without an image only the duration is stored.
    void set_duration(float seconds);
    int duration_ms() const;
    int frame_time_ms() const;
    void set_looped(bool looped);
    // Cannot be cleared.
    void set_additive();
    void set_direction(int direction);
    void set_rotation(float angle);
    void set_scale(float scale);
    float scale() const;
    bool is_playing() const;
    math::Dimensions2<int> cell_size() const;
    // Only with an image: from time 0.
    void play();
    void stop();
    void set_time(float seconds);
    int time_ms() const;
    int current_frame() const;
    int frame_count() const;
    // The current cell as left, top, right, bottom.
    void source_rect(int& left, int& top, int& right, int& bottom) const;
    // Sub-pixel places; an integer set_position clears the fractions.
    void set_position(float x, float y);
    using BasicSpot::set_position;
    math::Point2<float> float_position() const;

protected:
    void draw_content(Engine::Graphics& g) override;
    void on_position_changed() override;

private:
    // Held in the spot itself: an effect steps hundreds of spots a frame, and a separate block
    // per spot costs a cache miss each.
    struct State {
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

        int columns() const;
        int rows() const;
        // Shows the cell for the time; true when it changed.
        bool select_cell();
    };
    State m_state;
};

} // namespace tovak::ui
