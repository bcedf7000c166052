#pragma once
// The settings of one pipe board, read once from the mini-game settings file: the board's place
// and size, every cell's kind and fixed turn, the pairs of cells to join, and, shared by every
// pipe board (below the file's element "pipe"), the kinds of pipe element with their openings,
// the cell size and the times of a turn. Absent keys read 0 or empty; nothing is checked here:
// the game refuses a board it cannot play when it is created.
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"
#include "minigames/HostFunctions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::pipe {

// Boards beyond this many rows or columns are not read cell by cell (and are refused).
constexpr int32_t kMaxBoardSide = 256;

struct ElementType {
    std::string m_id;
    uint32_t m_rows_in_animations = 0;
    float m_animation_time = 0.0f;
    // Pipes joining two sides, and openings that end in the cell, at rotation 0.
    std::vector<std::pair<int32_t, int32_t>> m_links;
    std::vector<int32_t> m_outlets;
    // The connection values as written, so that a board naming a side by another letter can be
    // refused.
    std::vector<std::string> m_connections;

    void read(const ui::XmlFile& document, const std::string& base_path);
};

struct NeedConnect {
    int32_t m_source_col = 0;
    int32_t m_source_row = 0;
    int32_t m_target_col = 0;
    int32_t m_target_row = 0;
};

struct CellSpec {
    int32_t m_type_index = 0;
    // Quarter turns clockwise; negative (-1 when absent) makes the cell turnable.
    int32_t m_situation = -1;
};

class PipeSettings : public ui::MiniGameSettingsBase {
public:
    PipeSettings(const ui::XmlFile& document, const std::string& node, minigames::MousePosition mouse_position,
        minigames::GameEvent on_turn_started);

    std::string m_node;
    math::Point2<int> m_board_pos;
    int32_t m_rows = 0;
    int32_t m_cols = 0;
    std::string m_cells_images_dir;
    math::Dimensions2<int> m_cell_size;
    std::vector<NeedConnect> m_need_connect;
    std::vector<ElementType> m_element_types;
    // Row after row: cell (column, row) is entry column + m_cols x row.
    std::vector<CellSpec> m_cells;
    minigames::MousePosition m_mouse_position;
    minigames::GameEvent m_on_turn_started;
    float m_time_up = 0.0f;
    float m_time_down = 0.0f;
    float m_time_activation = 0.0f;
};

} // namespace tovak::pipe
