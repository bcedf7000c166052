#pragma once
// The handles the designer drags: a place's point, or a corner or the middle of an edge of the
// quadrilateral its picture is warped onto. The editor holds at most one, from the press that
// grabbed it to the release.
#include "library/Geometry.h"

#include <cstdint>
#include <list>

namespace tovak::brakken::logic {
class Game;
class Place;
class Presentation;
} // namespace tovak::brakken::logic

namespace tovak::brakken::editor {

using FieldPoint = math::Point2<float>;

class MoveablePoint {
public:
    MoveablePoint(logic::Game& game, logic::Place& place) : m_game(game), m_place(place) { }
    virtual ~MoveablePoint() = default;

    // target = pointer - grab offset; the movement is the pointer's since the last call.
    void drag_to(const FieldPoint& pointer);
    const logic::Place& place() const { return m_place; }

protected:
    virtual void move(const FieldPoint& target, const math::Vector2<float>& movement) = 0;
    logic::Presentation& presentation() const;
    void grab(const FieldPoint& pointer, const FieldPoint& handle);

    logic::Game& m_game;
    logic::Place& m_place;

private:
    math::Vector2<float> m_grab_offset;
    FieldPoint m_last;
};

class MoveablePoint_Place : public MoveablePoint {
public:
    MoveablePoint_Place(logic::Game& game, logic::Place& place, const FieldPoint& grab_point);

protected:
    void move(const FieldPoint& target, const math::Vector2<float>& movement) override;
};

class MoveablePoint_TextureCorner : public MoveablePoint {
public:
    // k: 0 to 3 a corner, 4 to 7 the middle of the edge from corner k - 4 to corner (k - 3) mod 4.
    MoveablePoint_TextureCorner(logic::Game& game, logic::Place& place, uint32_t k, const FieldPoint& grab_point);
    int32_t neighbour() const { return m_neighbour; }

protected:
    void move(const FieldPoint& target, const math::Vector2<float>& movement) override;

private:
    uint32_t m_k;
    int32_t m_neighbour = -1;
};

} // namespace tovak::brakken::editor
