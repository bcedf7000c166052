#pragma once
// One gear of the gears game: a picture turned by its angle, a shadow, the state of its motion on
// or off an axis and, for every neighbour it has followed, a record of how their teeth met.
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <vector>

namespace Engine {
class Graphics;
class MemoryImage;
} // namespace Engine

namespace tovak::gears {

class Gears;

class Gear {
public:
    enum class State : int32_t { free = 0, attaching = 1, attached = 2, detaching = 3 };

    // How the teeth of this gear and of one neighbour met.
    struct Connection {
        bool m_engaged = false;
        // At the last test this gear's gap lay ahead of the neighbour's passing tooth.
        bool m_gap_ahead = false;
        boost::weak_ptr<Gear> m_gear;
        // Where the neighbour stood when the record was made.
        math::Point2f m_gear_position;
        // The neighbour's tooth offsets of the last test; pi means that none was made yet.
        float m_last_from = 0.0f;
        float m_last_to = 0.0f;
    };

    // Loads the type's picture and its "_shadow" picture; without the latter a soft disc over the
    // outer radius stands in.
    Gear(Gears& game, int type);

    int type() const { return m_type; }
    math::Point2f position() const { return m_position; }
    void set_position(math::Point2f position) { m_position = position; }
    // On its axis at once.
    void attach_at(math::Point2f point);
    State state() const { return m_state; }
    bool is_free() const { return m_state == State::free; }
    bool is_attached() const { return m_state == State::attached; }
    bool is_on_axis() const { return m_state == State::attaching || m_state == State::attached; }
    bool is_held() const { return m_held; }
    float angle() const { return m_angle; }
    void set_angle(float angle) { m_angle = angle; }
    float progress() const { return m_progress; }
    float speed() const { return m_speed; }
    float alpha() const { return m_alpha; }
    const boost::shared_ptr<Engine::MemoryImage>& image() const { return m_image; }
    const boost::shared_ptr<Engine::MemoryImage>& shadow_image() const { return m_shadow_image; }
    const boost::shared_ptr<Engine::MemoryImage>& outline_image() const { return m_outline_image; }
    const std::vector<Connection>& connections() const { return m_connections; }

    // Handling.
    bool hit_test(math::Point2f point) const;
    void pick();
    void release();
    void start_attach(math::Point2f point);
    void start_detach();
    math::Point2f shadow_position() const;
    // The frame step: the motion, the alignment of neighbours while attaching, the records, the
    // cursor and the alpha.
    void update(float dt);

    // Turning.
    void rotate(float delta);
    void propagate_rotation(float old_angle, const Gear* from);
    void follow(const boost::weak_ptr<Gear>& driver, float driver_old_angle);
    Connection* find_connection(const Gear& gear);
    Connection& connection_for(const boost::weak_ptr<Gear>& gear);
    void update_connection(const boost::weak_ptr<Gear>& driver, float gap, float tooth_from, float tooth_to);
    void prune_connections();

    // Drawing.
    void draw(Engine::Graphics& graphics);
    void draw_shadow(Engine::Graphics& graphics) const;
    void build_outline_image();

private:
    void step_motion(float dt);
    void align_neighbours(float step);
    void update_alpha();
    void draw_turned(Engine::Graphics& graphics, Engine::MemoryImage& picture, math::Point2f centre) const;

    Gears* m_owner;
    int32_t m_type;
    boost::shared_ptr<Engine::MemoryImage> m_image;
    boost::shared_ptr<Engine::MemoryImage> m_shadow_image;
    boost::shared_ptr<Engine::MemoryImage> m_outline_image;
    math::Point2f m_position;
    float m_angle = 0.0f;
    bool m_held = false;
    math::Vector2f m_grab_offset;
    State m_state = State::free;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
    math::Point2f m_from;
    math::Point2f m_to;
    std::vector<Connection> m_connections;
    float m_alpha = 255.0f;
};

// The angle, seen from the follower, at which the driver's nearest tooth touches it when the
// driver stands at `driver_position` with `driver_angle`; in [-pi, pi).
float tooth_offset(
    const Gears& game, const Gear& driver, const Gear& follower, math::Point2f driver_position, float driver_angle);
// The angle on the follower from the line of centres to its nearest gap centre; in [-pi, pi).
float gap_offset(const Gears& game, const Gear& driver, const Gear& follower, math::Point2f driver_position);

} // namespace tovak::gears
