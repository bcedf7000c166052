/*
 * Stores animation steps in a stream, restores them, and moves the current index round the list.
 * The list is written as a version byte, a count, the steps and the index, and each step carries
 * its own version byte. Reading follows the same order but does not examine the versions.
 */
#include "logic/AnimationSteps.h"

#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "library/ThrowPoint.h"

namespace tovak::brakken::logic {

int32_t limitation_from_str(const std::string& text)
{
    if (text == "none")
        return limitation_none;
    if (text == "disable_parent")
        return limitation_disable_parent;
    throw_exception(
        {__FILE__, __LINE__, "tovak::brakken::logic::limitation_from_str"}, ("Wrong limitation: " + text).c_str());
}

void AnimationStep::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.write_string(presentation);
    stream.write_string(animation);
    stream.put32(animation_time);
    stream.write_string(new_obj_name);
    io::write_vector2(stream, position_delta);
    stream.put32(limitation);
}

// Stops at the first field that fails; fields before it already hold their new values.
bool AnimationStep::read(io::IStream& stream)
{
    uint8_t version;
    return stream.get8(version) && stream.read_string(presentation) && stream.read_string(animation)
        && stream.get32(animation_time) && stream.read_string(new_obj_name) && io::read_vector2(stream, position_delta)
        && stream.get32(limitation);
}

// With three steps, index 2 goes back to 0; the initial -1 moves to 0.
void AnimationSteps::advance()
{
    ++m_index;
    if (m_index == static_cast<int32_t>(m_steps.size()))
        m_index = 0;
}

void AnimationSteps::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put32(static_cast<uint32_t>(m_steps.size()));
    for (const AnimationStep& step : m_steps) {
        if (!stream.good())
            break;
        step.write(stream);
    }
    stream.put32(m_index);
}

void AnimationSteps::read(io::IStream& stream)
{
    uint8_t version;
    stream.get8(version);
    m_steps.clear();
    int32_t count;
    // A step holds at least its version byte, three string lengths and four 32-bit values.
    if (!stream.read_count(count, 1 + 3 * 4 + 4 * 4))
        return;
    for (int32_t i = 0; i < count; ++i) {
        AnimationStep step;
        // The failed step is dropped, and m_index keeps its earlier value because it is stored
        // after the steps.
        if (!step.read(stream))
            return;
        m_steps.push_back(std::move(step));
    }
    stream.get32(m_index);
}

} // namespace tovak::brakken::logic
