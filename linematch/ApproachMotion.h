#pragma once
// A value approaching a target along one axis: it speeds up to a top speed, brakes once the
// distance left is what braking takes, and lands exactly on the target when a step would pass it
// or the speed has gone. It moves the progress bar of the mini-game screen and the lines of the
// line-matching game. The motion heads for the target only when the acceleration points at it.
namespace tovak::linematch {

class ApproachMotion {
public:
    // The deceleration loses the top speed over the brake path, in the acceleration's direction; a
    // brake path of 0 means no braking.
    void start(float velocity, float speed_max, float acceleration, float brake_path);
    // The new position after dt seconds; updates the velocity.
    float step(float dt, float position, float target);

    float velocity() const { return m_velocity; }
    float deceleration() const { return m_deceleration; }

private:
    float m_velocity = 0.0f;
    float m_speed_max = 0.0f;
    float m_acceleration = 0.0f;
    float m_deceleration = 0.0f;
};

} // namespace tovak::linematch
