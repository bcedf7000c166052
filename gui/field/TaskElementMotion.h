#pragma once
// How a line of the tasks panel moves and fades: a line below its place climbs with acceleration,
// a capped speed and braking, ending exactly on its place; a line above it jumps there. A line of
// a finished task fades and goes once its alpha falls to the panel's disappear value.
namespace tovak::brakken::gui {

struct JoiningMotion {
    float acceleration; // px/s2
    float speed_max; // px/s
    float back_acceleration; // braking, px/s2
};

struct TaskElementState {
    float y; // top on the screen
    float alpha; // 0 to 255
    float speed; // upward, px/s
};

// One step of dt toward `target`; a braking of 0 or less (a missing skin value) jumps there. A line
// on its place is at rest (speed 0).
void join_step(TaskElementState& element, float target, const JoiningMotion& motion, float dt);

// One step of the alpha: a finished line fades at `speed` and answers false once it is at or
// below `gone_value` (the line goes); an open one grows back to 255.
bool fade_step(TaskElementState& element, bool finished, float speed, float gone_value, float dt);

} // namespace tovak::brakken::gui
