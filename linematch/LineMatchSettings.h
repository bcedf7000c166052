#pragma once
// The settings of one line-matching board, read once from the mini-game settings file below the
// board's node. Absent numbers read 0, absent texts empty; nothing is checked here: the game
// refuses a board it cannot play when it is created.
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"
#include "minigames/HostFunctions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::linematch {

// The five animations of an element, in this order.
enum ElementState : int32_t { normal0 = 0, normal1 = 1, active = 2, disappear = 3, hint = 4 };
constexpr int kElementStates = 5;
// The state names as the settings and the picture files spell them.
const char* state_name(int state);

class LineMatchSettings : public ui::MiniGameSettingsBase {
public:
    struct StateDesc {
        uint32_t rows_in_animation = 0;
        float animation_time = 0.0f;
    };
    // One kind of element: its id, also the stem of its picture files, and its five animations.
    struct ElementDesc {
        std::string id;
        std::array<StateDesc, kElementStates> states;
    };

    LineMatchSettings(const ui::XmlFile& document, const std::string& node, minigames::MousePosition mouse_position,
        minigames::GameEvent game_event);

    // Reads element kind `index` below the node; false when its id is absent or empty.
    static bool read_element(const ui::XmlFile& document, const std::string& node, size_t index, ElementDesc& kind);

    std::string m_node;
    math::Point2<int> m_board_pos;
    // From "rows;columns", truncated; negative values read 0.
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    std::string m_cells_images_dir;
    minigames::MousePosition m_mouse_position;
    minigames::GameEvent m_game_event;
    std::vector<ElementDesc> m_element_kinds;
    uint32_t m_run_length = 0;
    uint32_t m_goal = 0;
    uint32_t m_preview_start = 0;
    uint32_t m_preview_end = 0;
    float m_line_initial_speed = 0.0f;
    float m_line_acceleration = 0.0f;
    float m_line_speed_max = 0.0f;
    float m_line_brake_path = 0.0f;
    float m_flourish_min = 0.0f;
    float m_flourish_max = 0.0f;
};

} // namespace tovak::linematch
