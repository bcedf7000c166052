/*
 * Fills the settings object from the document in one pass when it is constructed. Single values
 * are read directly below the node, while the element kinds are read one after another by
 * read_element() until one is missing. The table of state names ties the document's spelling to
 * the state numbers, both for reading and for state_name().
 */
#include "linematch/LineMatchSettings.h"

#include "library/ui/XmlFile.h"
#include "minigames/SettingsKeys.h"

#include <algorithm>
#include <utility>

namespace tovak::linematch {

namespace {

// Kept in the order of ElementState: the position of a name is also the index of its entry in
// ElementDesc::states.
constexpr const char* kStateNames[kElementStates] = {"normal0", "normal1", "active", "disappear", "hint"};

// Without the clamp a negative number would turn into a huge count: -1 would become 4294967295.
uint32_t not_negative(int value) { return static_cast<uint32_t>(std::max(value, 0)); }

} // namespace

const char* state_name(int state) { return state >= 0 && state < kElementStates ? kStateNames[state] : ""; }

LineMatchSettings::LineMatchSettings(const ui::XmlFile& document, const std::string& node,
    minigames::MousePosition mouse_position, minigames::GameEvent game_event)
    : m_node(node), m_mouse_position(std::move(mouse_position)), m_game_event(std::move(game_event))
{
    using minigames::read_int_pair;
    using minigames::read_pair;
    m_board_pos = read_int_pair(document, node + "/board/@pos");
    // The pair holds rows first, so x is the row count and y the column count.
    const math::Point2<int> rows_cols = read_int_pair(document, node + "/board/@rows_cols");
    m_rows = not_negative(rows_cols.x);
    m_columns = not_negative(rows_cols.y);
    m_cells_images_dir = document.get_string(node + "/@cells_images_dir");
    // The first index without an id ends the list, so a gap hides the kinds after it: with 0, 1
    // and 3 present, only two are read.
    for (size_t i = 0;; ++i) {
        ElementDesc kind;
        if (!read_element(document, node, i, kind))
            break;
        m_element_kinds.push_back(std::move(kind));
    }
    m_run_length = document.get_uint((node + "/consume/@num").c_str(), 0);
    m_goal = document.get_uint((node + "/@num_consume_for_complete").c_str(), 0);
    m_preview_start = document.get_uint((node + "/consume/@dist_start").c_str(), 0);
    m_preview_end = document.get_uint((node + "/consume/@dist_finish").c_str(), 0);
    m_line_initial_speed = document.get_float((node + "/line/@initial_speed").c_str(), 0.0f);
    m_line_acceleration = document.get_float((node + "/line/@acceleration").c_str(), 0.0f);
    m_line_speed_max = document.get_float((node + "/line/@speed_max").c_str(), 0.0f);
    m_line_brake_path = document.get_float((node + "/line/@back_accel_path").c_str(), 0.0f);
    const math::Vector2<float> interval = read_pair(document, node + "/elements/states/normal1/@time_interval");
    m_flourish_min = interval.x;
    m_flourish_max = interval.y;
}

bool LineMatchSettings::read_element(
    const ui::XmlFile& document, const std::string& node, size_t index, ElementDesc& kind)
{
    const std::string base = minigames::numbered(node + "/element", index);
    kind.id = document.get_string(base + "/@id");
    if (kind.id.empty())
        return false;
    for (int s = 0; s < kElementStates; ++s) {
        const std::string state = base + "/states/" + kStateNames[s];
        kind.states[static_cast<size_t>(s)].rows_in_animation
            = document.get_uint((state + "/@rows_in_animation").c_str(), 0);
        kind.states[static_cast<size_t>(s)].animation_time
            = document.get_float((state + "/@animation_time").c_str(), 0.0f);
    }
    return true;
}

} // namespace tovak::linematch
