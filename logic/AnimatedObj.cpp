/*
 * Runs a clickable object through a ring of steps. A click posts the current step's animation and
 * notes its end time; update() waits for that time, may create the step's object, and then moves
 * to the next step. The list of created objects runs parallel to the steps and is indexed by the
 * same number, so the two must keep equal sizes. The saved form holds all of this, including an
 * animation in progress.
 */
#include "logic/AnimatedObj.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/ObjCreation.h"
#include "logic/ObjPlacement.h"
#include "logic/ObjRefs.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {
tovak::Factory<AnimatedObj> g_animated_obj_factory("class tovak::brakken::logic::AnimatedObj");
}

// The order of the fields must match read(), which takes the leading byte and ignores its value.
void AnimatedObj::write(io::OStream& stream) const
{
    MaterialObj::write(stream);
    stream.put8(0);
    stream.write_string(m_current_presentation);
    m_steps.write(stream);
    stream.put32(static_cast<int32_t>(m_created.size()));
    for (const Created& created : m_created) {
        if (!stream.good())
            break;
        io::write_weak(stream, created.obj);
        stream.put32(created.count);
    }
    stream.put8(m_animating ? 1 : 0);
    stream.put32(m_animation_end);
    stream.put32(m_limitation);
}

void AnimatedObj::read(io::IStream& stream)
{
    MaterialObj::read(stream);
    uint8_t byte = 0;
    stream.get8(byte);
    stream.read_string(m_current_presentation);
    m_steps.read(stream);
    m_created.clear();
    int32_t count = 0;
    // An entry holds at least a null reference and its count.
    if (stream.read_count(count, 4 + 4)) {
        for (int32_t i = 0; i < count; ++i) {
            Created created;
            if (!read_obj_ref(stream, created.obj) || !stream.get32(created.count))
                break;
            m_created.push_back(created);
        }
    }
    if (stream.get8(byte))
        m_animating = byte != 0;
    stream.get32(m_animation_end);
    stream.get32(m_limitation);
}

void AnimatedObj::set_steps(const AnimationSteps& steps)
{
    m_steps = steps;
    // Replacing the entries also sets the counts back to 0, so each step may create its object
    // again.
    m_created.assign(steps.m_steps.size(), Created());
}

// The index may be -1 before steps are read, and restored data may hold lists of different
// lengths. The size test is what lets callers index m_created with the step index.
bool AnimatedObj::has_valid_step() const
{
    return m_steps.m_index >= 0 && static_cast<size_t>(m_steps.m_index) < m_steps.m_steps.size()
        && m_created.size() == m_steps.m_steps.size();
}

const AnimationStep* AnimatedObj::current_step() const
{
    return has_valid_step() ? &m_steps.m_steps[static_cast<size_t>(m_steps.m_index)] : nullptr;
}

bool AnimatedObj::can_animate() const
{
    const AnimationStep* step = current_step();
    if (!step)
        return false;
    if (m_limitation == limitation_disable_parent) {
        // The step before the first is the last: with three steps, index 0 looks at entry 2. With
        // a single step, the entry is its own.
        const size_t previous = m_steps.m_index == 0 ? m_created.size() - 1 : static_cast<size_t>(m_steps.m_index) - 1;
        if (!m_created[previous].obj.expired())
            return false;
    }
    return !step->animation.empty();
}

void AnimatedObj::on_attach()
{
    MaterialObj::on_attach();
    const AnimationStep* step = current_step();
    m_current_presentation = step ? step->presentation : std::string();
}

bool AnimatedObj::on_click()
{
    const bool used = MaterialObj::on_click();
    if (!can_animate())
        return used;
    const AnimationStep& step = *current_step();
    // An empty name hides the still picture while the posted animation plays in its place.
    m_current_presentation.clear();
    m_game->post_action(
        action_animation, boost::make_shared<GameActionAnimation>(step.animation, m_presentation, step.animation_time));
    m_animating = true;
    m_animation_end = m_game->game_time() + step.animation_time;
    return true;
}

void AnimatedObj::update(float dt)
{
    MaterialObj::update(dt);
    if (m_animating && m_game->game_time() >= m_animation_end && has_valid_step()) {
        m_animating = false;
        const size_t index = static_cast<size_t>(m_steps.m_index);
        const AnimationStep step = m_steps.m_steps[index];
        // The count outlives the object, so a step that has created one does not create another
        // when the ring comes round again.
        if (!step.new_obj_name.empty() && m_created[index].count == 0)
            create_step_obj(step, m_created[index]);
        m_steps.advance();
        // advance() wraps within the list just checked, so there is a current step here.
        m_current_presentation = current_step()->presentation;
    }
    if (can_animate() && is_topmost_under_mouse())
        m_game->set_cursor(cursor_lock_open);
}

void AnimatedObj::create_step_obj(const AnimationStep& step, Created& created)
{
    Presentation presentation = m_presentation;
    presentation.m_point = presentation.m_point + step.position_delta;
    presentation.m_level += 1;
    std::string carrier_id;
    if (boost::shared_ptr<DynamicObj> carrier = m_carrier.lock())
        carrier_id = carrier->m_id;
    const ObjPlacement placement(
        step.new_obj_name, m_shadow_name, m_shadow_offset, presentation, carrier_id, m_carrier_presentations, false);
    boost::shared_ptr<MaterialObj> obj = create_material_obj(*m_game, placement);
    // On failure the count stays 0 and the old limitation stays in force, so the step tries again
    // on its next turn.
    if (!obj)
        return;
    created.obj = obj;
    ++created.count;
    m_limitation = step.limitation;
}

} // namespace tovak::brakken::logic
