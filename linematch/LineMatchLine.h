#pragma once
// A row or a column of elements that moves as one: the line the player has caught, or a column
// falling to refill the board. Element i stands at offset + i cells along the line's axis.
#include "linematch/ApproachMotion.h"
#include "linematch/BoardGeometry.h"

#include <memory>
#include <vector>

namespace tovak::linematch {

class LineMatch;
class LineMatchElement;

class LineMatchLine {
public:
    LineMatchLine(LineMatch& game, bool caught);

    bool vertical() const { return m_vertical; }
    void set_vertical(bool vertical) { m_vertical = vertical; }
    bool caught() const { return m_caught; }
    // The pixel coordinate along the axis of the first element (x of a row, y of a column).
    float offset() const { return m_offset; }
    void set_offset(float offset) { m_offset = offset; }
    // The row or column the line occupies across its axis.
    int index() const { return m_index; }
    void set_index(int index) { m_index = index; }
    std::vector<std::shared_ptr<LineMatchElement>>& elements() { return m_elements; }
    const std::vector<std::shared_ptr<LineMatchElement>>& elements() const { return m_elements; }
    // Each element told its place in the line.
    void renumber();

    bool attaching() const { return m_attaching; }
    int target() const { return m_target; }

    // (1, 0) for a row, (0, 1) for a column.
    math::Point2<int> step_vector() const;
    // The board's first and past-the-end pixel coordinates along the axis, and a cell's extent.
    int near() const;
    int far() const;
    int cell_extent() const;
    // The cell of the first element at cell offset t.
    Cell start_cell(int t) const;
    // The pixel coordinate of cell offset t along the axis.
    int target_coordinate(int t) const;
    math::Point2<float> element_position(int i) const;

    // Starts the glide to cell offset t, in its direction.
    void start_attach(int t);
    // One step of the glide; true once the offset is exactly at the target.
    bool attach_step(float dt);

private:
    LineMatch* m_game;
    bool m_vertical = false;
    bool m_caught;
    float m_offset = 0.0f;
    int m_index = 0;
    std::vector<std::shared_ptr<LineMatchElement>> m_elements;
    bool m_attaching = false;
    int m_target = 0;
    ApproachMotion m_motion;
};

} // namespace tovak::linematch
