/*
 * Fills a board's settings from numbered XML keys; each list ends at its first missing number, so
 * entries after a gap are not read. The element kinds are read before the cells, because a cell
 * names its kind by id and stores the index that id has in m_element_types. Kinds, cell size and
 * times come from the shared "pipe/elements" path, the rest from the board's own node.
 */
#include "pipe/PipeSettings.h"

#include "library/ui/XmlFile.h"
#include "minigames/SettingsKeys.h"
#include "pipe/Sides.h"

#include <map>

namespace tovak::pipe {

void ElementType::read(const ui::XmlFile& document, const std::string& base_path)
{
    m_id = document.get_string(base_path + "/@id");
    m_rows_in_animations = document.get_uint((base_path + "/@rows_in_animations").c_str(), 0);
    m_animation_time = document.get_float((base_path + "/@animation_time").c_str(), 0.0f);
    for (size_t k = 0;; ++k) {
        const std::string key = minigames::numbered(base_path + "/@connection", k);
        if (!document.value_exist(key))
            break;
        const std::string value = document.get_string(key);
        m_connections.push_back(value);
        // One letter is an outlet, two are a link: "U" adds outlet 0, "UD" adds link (0, 2). An
        // unknown letter is stored as side -1, an empty value adds neither, and letters past the
        // second count only in m_connections.
        if (value.size() == 1)
            m_outlets.push_back(side_from_letter(value[0]));
        else if (value.size() > 1)
            m_links.emplace_back(side_from_letter(value[0]), side_from_letter(value[1]));
    }
}

PipeSettings::PipeSettings(const ui::XmlFile& document, const std::string& node,
    minigames::MousePosition mouse_position, minigames::GameEvent on_turn_started)
    : m_node(node), m_mouse_position(std::move(mouse_position)), m_on_turn_started(std::move(on_turn_started))
{
    using minigames::numbered;
    using minigames::read_int_pair;
    m_board_pos = read_int_pair(document, node + "/board/@pos");
    const math::Point2<int> rows_cols = read_int_pair(document, node + "/board/@rows_cols");
    m_rows = rows_cols.x;
    m_cols = rows_cols.y;
    m_cells_images_dir = document.get_string(node + "/board/@cells_images_dir");
    const math::Point2<int> size = read_int_pair(document, "pipe/elements/@size");
    m_cell_size = {size.x, size.y};
    m_time_up = document.get_float("pipe/elements/@time_up", 0.0f);
    m_time_down = document.get_float("pipe/elements/@time_down", 0.0f);
    m_time_activation = document.get_float("pipe/elements/@time_activation", 0.0f);

    for (size_t i = 0;; ++i) {
        const std::string base = numbered(node + "/board/need_connect", i);
        if (!document.value_exist(base + "/@cell0") || !document.value_exist(base + "/@cell1"))
            break;
        // "row;column" each.
        const math::Point2<int> source = read_int_pair(document, base + "/@cell0");
        const math::Point2<int> target = read_int_pair(document, base + "/@cell1");
        // The keys put the row first, NeedConnect the column: "2;5" becomes column 5, row 2.
        m_need_connect.push_back({source.y, source.x, target.y, target.x});
    }

    std::map<std::string, int32_t> index_of;
    for (size_t i = 0;; ++i) {
        const std::string base = numbered("pipe/elements/element", i);
        if (!document.value_exist(base + "/@id"))
            break;
        ElementType kind;
        kind.read(document, base);
        // When two kinds share an id, the later one wins here, though both stay in the list. The
        // id is used before the move below empties it.
        index_of[kind.m_id] = static_cast<int32_t>(i);
        m_element_types.push_back(std::move(kind));
    }

    // Checked before the multiplication and the resize: a negative side would turn into a huge
    // size. A refused board keeps m_cells empty.
    if (m_rows <= 0 || m_cols <= 0 || m_rows > kMaxBoardSide || m_cols > kMaxBoardSide)
        return;
    m_cells.resize(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols));
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_cols; ++c) {
            const std::string base = node + "/board/cell_" + std::to_string(r) + "_" + std::to_string(c);
            CellSpec& cell = m_cells[static_cast<size_t>(c + m_cols * r)];
            const auto kind = index_of.find(document.get_string(base + "/@element_id"));
            // An id that no kind has falls back to index 0, which is a valid index only when at
            // least one kind was read.
            cell.m_type_index = kind != index_of.end() ? kind->second : 0;
            cell.m_situation = document.value_exist(base + "/@situation")
                ? document.get_int((base + "/@situation").c_str(), -1)
                : -1;
        }
}

} // namespace tovak::pipe
