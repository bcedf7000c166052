#pragma once
// The content of one cell of the pipe board: an element of one kind at a rotation of 0 to 3
// quarter turns clockwise. It answers the flow's questions about its openings, turns a quarter
// turn per press of a turnable element (lifted, turned and set down again; further presses in the
// same direction queue up to three more turns), glows while the flow reaches it, asks for the
// hand cursor while the mouse is over it, and draws itself.
#include "library/ui/gui/AnimationSpot.h"
#include "pipe/PipeSettings.h"
#include "pipe/Sides.h"

#include <array>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::pipe {

class PipeConnection;

class PipeElement {
public:
    enum State : int32_t { idle = 0, rising = 1, turning = 2, lowering = 3 };

    PipeElement(PipeConnection& game, Cell cell, const ElementType& kind, int32_t rotation, bool turnable);
    PipeElement(const PipeElement&) = delete;
    PipeElement& operator=(const PipeElement&) = delete;

    // A press: direction 0 clockwise, 1 counter-clockwise; false when it was not taken.
    bool start_turn(int32_t direction);
    void update(float dt);
    void draw(Engine::Graphics& graphics);

    // Openings at the element's rotation, by board side.
    bool has_outlet(int32_t side) const;
    bool has_opening(int32_t side) const;
    // Where flow entering at `entry` leaves; outlets give no exits.
    std::vector<int32_t> exits(int32_t entry) const;
    bool is_target() const;

    Cell cell() const { return m_cell; }
    int32_t rotation() const { return m_rotation; }
    State state() const { return m_state; }
    bool turnable() const { return m_turnable; }
    float lit_level() const { return m_lit_level; }
    int32_t queued_turns() const { return m_queued_turns; }
    const ElementType& kind() const { return m_kind; }
    const ui::AnimationSpot& turn_spot(int i) const { return m_turn_spots[static_cast<size_t>(i)]; }
    // The up picture's size over the down picture's, by area; at least 1.
    float lift_ratio() const;
    math::Point2<float> centre() const;
    // The board's reshuffle at the start sets rotations directly.
    void set_rotation(int32_t rotation);

private:
    void set_state(State state);
    void start_turn_animation(int32_t rotation);
    void draw_lying(Engine::Graphics& graphics, Engine::Image* image);

    PipeConnection* m_game;
    Cell m_cell;
    ElementType m_kind;
    bool m_turnable;
    std::array<boost::shared_ptr<Engine::Image>, 4> m_turn_images;
    boost::shared_ptr<Engine::Image> m_down_image;
    boost::shared_ptr<Engine::Image> m_up_image;
    boost::shared_ptr<Engine::Image> m_activation_image;
    std::array<ui::AnimationSpot, 4> m_turn_spots;
    ui::AnimationSpot m_up_spot;
    int32_t m_rotation;
    State m_state = idle;
    float m_scale = 0.0f;
    int32_t m_queued_turns = 0;
    int32_t m_turn_direction = 0;
    float m_lit_level = 0.0f;
};

} // namespace tovak::pipe
