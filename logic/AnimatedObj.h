#pragma once
// An object that plays an animation when clicked and then moves on to its next step; a step may
// leave a new object beside it once, and may forbid playing again while that object exists.
#include "logic/AnimationSteps.h"
#include "logic/MaterialObj.h"

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class AnimatedObj : public MaterialObj {
public:
    // The object one step created last, and how many objects that step has created.
    struct Created {
        boost::weak_ptr<MaterialObj> obj;
        int32_t count = 0;
    };

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Starts the current step's animation (kind 3) when it can be played.
    bool on_click() override;
    // Ends the animation at its time: leaves the step's object once, then the next step.
    void update(float dt) override;
    // Shows the current step's presentation.
    void on_attach() override;

    // Empty while an animation plays.
    std::string presentation_name() const override { return m_current_presentation; }

    // A copy of the record's steps, and one empty entry of created objects per step.
    void set_steps(const AnimationSteps& steps);
    // The current step has an animation, and no object left by the previous step forbids it.
    bool can_animate() const;
    // Whether the step index lies within the steps (a restored game is checked with it).
    bool has_valid_step() const;

    std::string m_current_presentation;
    AnimationSteps m_steps;
    std::vector<Created> m_created; // one per step
    bool m_animating = false;
    float m_animation_end = 0.0f; // game time
    int32_t m_limitation = limitation_none; // of the step that created an object most recently

private:
    const AnimationStep* current_step() const;
    // Makes the step's new object at this object's point plus the step's delta, one level higher.
    void create_step_obj(const AnimationStep& step, Created& created);
};

} // namespace tovak::brakken::logic
