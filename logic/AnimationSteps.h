#pragma once
// The steps of an animated object: in each step the object shows one presentation, and a click
// may play the step's animation, after which a new object may appear beside it. Read from the
// object's catalogue element, stored inside a saved animated object.
#include "library/Geometry.h"
#include "logic/PointText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

// What a new object made by a step forbids while it exists.
enum Limitation : int32_t {
    limitation_none = 0,
    limitation_disable_parent = 1, // the animated object cannot be played again
};

// "none" or "disable_parent", exactly; anything else raises tovak::Exception
// "Wrong limitation: " + text.
int32_t limitation_from_str(const std::string& text);

struct AnimationStep {
    std::string presentation;
    std::string animation; // empty: the step cannot be played
    float animation_time = 0.0f; // game-time seconds
    std::string new_obj_name; // empty: no new object
    math::Vector2<float> position_delta;
    int32_t limitation = limitation_none;

    // Reads the step at `path` of a flat document (get_string, value_exist, get_float); false,
    // and nothing read, when the step has no "presentation/@file_name".
    template <class Document>
    bool read(Document& document, const std::string& path);

    void write(io::OStream& stream) const;
    bool read(io::IStream& stream);
};

class AnimationSteps {
public:
    // Reads "state0", "state1", ... below `path` up to the first missing one; true when at least
    // one step was read. The current index becomes 0.
    template <class Document>
    bool read(Document& document, const std::string& path);

    // The next step, after the last one the first.
    void advance();

    void write(io::OStream& stream) const;
    // Keeps the steps read before a failure of the stream.
    void read(io::IStream& stream);

    std::vector<AnimationStep> m_steps;
    int32_t m_index = -1;
};

template <class Document>
bool AnimationStep::read(Document& document, const std::string& path)
{
    const std::string presentation_key = path + "/presentation/@file_name";
    if (!document.value_exist(presentation_key))
        return false;
    presentation = document.get_string(presentation_key);
    if (const std::string key = path + "/animation/@file_name"; document.value_exist(key))
        animation = document.get_string(key);
    if (const std::string key = path + "/@animation_time"; document.value_exist(key))
        animation_time = document.get_float(key.c_str(), 0.0f);
    if (const std::string key = path + "/@obj_new_name"; document.value_exist(key))
        new_obj_name = document.get_string(key);
    if (const std::string key = path + "/@obj_new_position_delta"; document.value_exist(key))
        position_delta = math::Vector2<float>(str_to_point(document.get_string(key)) - math::Point2<int>());
    if (const std::string key = path + "/@obj_new_limitation"; document.value_exist(key))
        limitation = limitation_from_str(document.get_string(key));
    return true;
}

template <class Document>
bool AnimationSteps::read(Document& document, const std::string& path)
{
    m_steps.clear();
    m_index = 0;
    for (int i = 0;; ++i) {
        AnimationStep step;
        if (!step.read(document, path + "/state" + std::to_string(i)))
            break;
        m_steps.push_back(std::move(step));
    }
    return !m_steps.empty();
}

} // namespace tovak::brakken::logic
