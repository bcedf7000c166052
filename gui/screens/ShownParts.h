#pragma once
// What a screen showed of its changing parts when it was last drawn: each part's place on the
// screen and the values its look depends on. The record of the last drawing beside the one of
// now tells where the screen must be drawn again: the old and the new place of every part whose
// look or place changed.
#include "engine/types/Rect.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tovak::ui {
class AnimationSpot;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class ShownParts {
public:
    using Look = std::array<std::intptr_t, 8>;

    void clear() { m_parts.clear(); }
    // A part at `area` whose look is given by up to eight values (pointers and numbers).
    void add(const Engine::Rect& area, std::initializer_list<std::intptr_t> look);
    // An animation drawn at scale 1: its cell at its place, showing its cell of its picture while
    // it plays. False (and nothing added) at another scale, whose place is not told here.
    bool add_animation(const ui::AnimationSpot& spot);
    // The places where `now` shows something else than this record (the old and the new place of
    // each such part); false when the two do not list the same parts.
    bool changed_areas(const ShownParts& now, std::vector<Engine::Rect>& areas) const;

    size_t size() const { return m_parts.size(); }

private:
    struct Part {
        Engine::Rect area;
        Look look;
    };
    std::vector<Part> m_parts;
};

} // namespace tovak::brakken::gui
