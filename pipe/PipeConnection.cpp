/*
 * Holds a pipe board and passes the host's steps, presses and drawing on to its elements. create()
 * copies the settings, refuses those the game could not play, and only then builds the elements,
 * which read the stored settings while they are made. Elements report a new rotation or state
 * through element_changed(), which drops the flow's results; is_complete() and is_lit() have them
 * computed again when next asked. Pictures are cached by path and outlive a board, so a later
 * create() reuses them.
 */
#include "pipe/PipeConnection.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/Image.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ThrowPoint.h"
#include "minigames/OwnSettings.h"
#include "minigames/SettingsKeys.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeFlow.h"
#include "pipe/PipeSettings.h"

#include <map>
#include <set>

namespace tovak::pipe {

namespace {

// Fresh random turns while the board would start solved, at most this often.
constexpr int kReshuffles = 10;

int32_t random_quarters() { return Engine::RuntimeRand() % 4; }

} // namespace

struct PipeConnection::Impl_ {
    PipeConnection* owner;
    std::shared_ptr<const PipeSettings> settings;
    // Row by row, one element per cell: on a board of 5 columns, cell (2, 1) is at 2 + 5 * 1 = 7.
    // build_board() has to fill it in the order that element() counts on.
    std::vector<std::shared_ptr<PipeElement>> elements;
    std::map<std::string, boost::shared_ptr<Engine::Image>> image_cache;
    PipeFlow flow;

    // Reads the board's name from the settings, so create() must store them before the first check
    // runs.
    [[noreturn]] void refuse(const std::string& problem) const
    {
        minigames::raise_board_error(settings->m_node, problem);
    }
    void check_board() const;
    void check_pictures();
    void build_board();
};

// Boards whose tables the game could not index: no cells, no cell size, no kinds, pairs off the
// board; and sides named by letters other than U, R, D, L.
void PipeConnection::Impl_::check_board() const
{
    const PipeSettings& s = *settings;
    // Both sides are bounded before anything multiplies them or makes an element per cell.
    if (s.m_rows <= 0 || s.m_cols <= 0 || s.m_rows > kMaxBoardSide || s.m_cols > kMaxBoardSide)
        refuse("\"" + s.m_node + "/board/@rows_cols\" gives " + std::to_string(s.m_rows) + " rows and "
            + std::to_string(s.m_cols) + " columns: both must be 1 to " + std::to_string(kMaxBoardSide));
    if (s.m_cell_size.width <= 0 || s.m_cell_size.height <= 0)
        refuse("\"pipe/elements/@size\" gives cells of " + std::to_string(s.m_cell_size.width) + " x "
            + std::to_string(s.m_cell_size.height) + " pixels: both must be above 0");
    minigames::check_size(s.m_node, "pipe/elements/@size", s.m_cell_size.width, s.m_cell_size.height);
    minigames::check_position(s.m_node, s.m_node + "/board/@pos", s.m_board_pos.x, s.m_board_pos.y);
    // Summed in 64 bits, so the far edges cannot overflow. From a corner at x 100, 10 columns of
    // 60 pixels end at 100 + 10 * 60 = 700 and pass; 10 columns of 400 end at 4100, beyond the
    // reach of 4096, and are refused.
    const int64_t right = int64_t{s.m_board_pos.x} + int64_t{s.m_cols} * s.m_cell_size.width;
    const int64_t bottom = int64_t{s.m_board_pos.y} + int64_t{s.m_rows} * s.m_cell_size.height;
    if (right > minigames::kBoardReach || bottom > minigames::kBoardReach)
        refuse("\"" + s.m_node + "/board/@rows_cols\" gives " + std::to_string(s.m_rows) + " rows and "
            + std::to_string(s.m_cols) + " columns of " + std::to_string(s.m_cell_size.width) + " x "
            + std::to_string(s.m_cell_size.height) + " pixels: the board would reach (" + std::to_string(right) + "; "
            + std::to_string(bottom) + "), beyond " + std::to_string(minigames::kBoardReach) + " pixels");
    if (s.m_element_types.empty())
        refuse("\"pipe/elements/element0/@id\" is absent: there are no element kinds");
    for (size_t i = 0; i < s.m_element_types.size(); ++i) {
        const ElementType& kind = s.m_element_types[i];
        for (size_t k = 0; k < kind.m_connections.size(); ++k) {
            const std::string& value = kind.m_connections[k];
            // An empty value is refused as well, and one unknown letter settles it: nothing in the
            // loop turns `known` back to true.
            bool known = !value.empty();
            for (char letter : value)
                known = known && side_from_letter(letter) >= 0;
            if (!known)
                refuse("\"" + minigames::numbered("pipe/elements/element" + std::to_string(i) + "/@connection", k)
                    + "\" is \"" + value + "\": a connection is one or two of the letters U, R, D, L");
        }
    }
    // A pair off the board could not be joined: element() gives null for its cell, so the search
    // would have no start or the target no outlet, and is_complete() would stay false.
    const auto on_board
        = [&s](int32_t column, int32_t row) { return column >= 0 && row >= 0 && column < s.m_cols && row < s.m_rows; };
    for (size_t i = 0; i < s.m_need_connect.size(); ++i) {
        const NeedConnect& pair = s.m_need_connect[i];
        const std::string base = minigames::numbered(s.m_node + "/board/need_connect", i);
        if (!on_board(pair.m_source_col, pair.m_source_row))
            refuse("\"" + base + "/@cell0\" names row " + std::to_string(pair.m_source_row) + ", column "
                + std::to_string(pair.m_source_col) + ", off the board");
        if (!on_board(pair.m_target_col, pair.m_target_row))
            refuse("\"" + base + "/@cell1\" names row " + std::to_string(pair.m_target_row) + ", column "
                + std::to_string(pair.m_target_col) + ", off the board");
    }
}

// A kind that turns on this board needs its four turns, its lying and its lifted pictures, the
// turns cut into frames of some size.
void PipeConnection::Impl_::check_pictures()
{
    const PipeSettings& s = *settings;
    // A negative situation marks a cell that turns. The set has each kind checked once, however
    // many cells use it; kinds that occur only in fixed cells are not checked.
    std::set<int32_t> turnable_kinds;
    for (const CellSpec& cell : s.m_cells)
        if (cell.m_situation < 0)
            turnable_kinds.insert(cell.m_type_index);
    for (const int32_t index : turnable_kinds) {
        const ElementType& kind = s.m_element_types[static_cast<size_t>(index)];
        const std::string element = "pipe/elements/element" + std::to_string(index);
        const std::string stem = s.m_cells_images_dir + "/" + kind.m_id + "_";
        for (const char* suffix : {"0", "1", "2", "3", "down", "up"}) {
            const std::string path = stem + suffix;
            const boost::shared_ptr<Engine::Image> picture = owner->image(path);
            if (!picture)
                refuse("the picture \"" + path + "\" of \"" + element + "\", which turns, does not load");
            // The lying and lifted pictures need only load; the frame check below is for the four
            // turns.
            if (suffix[0] < '0' || suffix[0] > '3')
                continue;
            // Worked out by hand because the picture gets its row count only when an element is
            // built. A picture 200 pixels high in 5 rows gives frames of 40; in 300 rows it gives
            // 0 and is refused. No rows also count as height 0, without a division by zero, and
            // the cap keeps the count positive as an int.
            const int height = kind.m_rows_in_animations != 0
                ? picture->GetHeight() / static_cast<int>(std::min<uint32_t>(kind.m_rows_in_animations, 1u << 20))
                : 0;
            if (height <= 0 || picture->GetCelWidth() <= 0)
                refuse("\"" + element + "/@rows_in_animations\" is " + std::to_string(kind.m_rows_in_animations)
                    + ": the picture \"" + path + "\" (" + std::to_string(picture->GetWidth()) + " x "
                    + std::to_string(picture->GetHeight()) + ") gives turn frames of no size");
        }
    }
}

void PipeConnection::Impl_::build_board()
{
    const PipeSettings& s = *settings;
    for (int32_t r = 0; r < s.m_rows; ++r)
        for (int32_t c = 0; c < s.m_cols; ++c) {
            const CellSpec& spec = s.m_cells[static_cast<size_t>(c + s.m_cols * r)];
            const bool turnable = spec.m_situation < 0;
            // A fixed turn of 5 is a turn of 1.
            const int32_t rotation = turnable ? random_quarters() : rotate_side(spec.m_situation, 0);
            elements.push_back(std::make_shared<PipeElement>(
                *owner, Cell{c, r}, s.m_element_types[static_cast<size_t>(spec.m_type_index)], rotation, turnable));
        }
    // The elements were added without element_changed(), so the flow has to be told before
    // is_complete() asks it.
    flow.invalidate();
    // Each round tests before it turns, so the result of the tenth reshuffle is not tested and the
    // board may still start solved. A board without pairs counts as complete and goes through all
    // ten rounds. Fixed elements keep their rotation.
    for (int round = 0; round < kReshuffles && owner->is_complete(); ++round)
        for (const auto& element : elements)
            if (element->turnable())
                element->set_rotation(random_quarters());
}

PipeConnection::PipeConnection() : m_impl(std::make_unique<Impl_>()) { m_impl->owner = this; }

PipeConnection::~PipeConnection() = default;

void PipeConnection::create(const ui::MiniGameSettingsBase& settings)
{
    // Fetched before clear(), so an exception raised here leaves the present board as it was.
    const auto& own = minigames::own_settings<PipeSettings>(settings, "pipe");
    clear();
    try {
        m_impl->settings = std::make_shared<const PipeSettings>(own);
        m_impl->check_board();
        m_impl->check_pictures();
        m_impl->build_board();
    } catch (...) {
        // A failed create() leaves no half-built board: afterwards element() gives null,
        // is_complete() is false and settings() raises.
        clear();
        throw;
    }
}

void PipeConnection::clear()
{
    m_impl->elements.clear();
    m_impl->settings.reset();
    // The flow's tables have the size of the old board and must not answer for the next one.
    m_impl->flow.invalidate();
}

const PipeSettings& PipeConnection::settings() const
{
    if (!m_impl->settings)
        throw_runtime_error(__FILE__, __LINE__, "tovak::pipe::PipeConnection::settings", "The game was not created");
    // The reference holds only until the next clear() or create().
    return *m_impl->settings;
}

PipeElement* PipeConnection::element(Cell cell) const
{
    const Impl_& d = *m_impl;
    if (!d.settings || d.elements.empty() || cell.x < 0 || cell.y < 0 || cell.x >= d.settings->m_cols
        || cell.y >= d.settings->m_rows)
        return nullptr;
    // The game keeps ownership; clear() and create() end the pointer's life.
    return d.elements[static_cast<size_t>(cell.x + d.settings->m_cols * cell.y)].get();
}

PipeElement* PipeConnection::element_at_mouse() const
{
    const Impl_& d = *m_impl;
    if (!d.settings || !d.settings->m_mouse_position)
        return nullptr;
    const math::Point2<int> mouse = d.settings->m_mouse_position();
    const int x = mouse.x - d.settings->m_board_pos.x, y = mouse.y - d.settings->m_board_pos.y;
    // Must come before the division, which rounds toward zero: 10 pixels left of a board with
    // cells of 40, -10 / 40 gives 0 and would pick the first column.
    if (x < 0 || y < 0)
        return nullptr;
    // The cell size is above 0 since check_board(); a mouse beyond the right or bottom edge gets
    // null from element().
    return element({x / d.settings->m_cell_size.width, y / d.settings->m_cell_size.height});
}

void PipeConnection::on_select_press()
{
    if (PipeElement* pressed = element_at_mouse())
        pressed->start_turn(0);
}

void PipeConnection::on_context_press()
{
    if (PipeElement* pressed = element_at_mouse())
        pressed->start_turn(1);
}

bool PipeConnection::is_complete()
{
    if (!m_impl->settings || m_impl->elements.empty())
        return false;
    return m_impl->flow.all_joined(*this);
}

// Without settings the flow must not be asked, since its computation calls settings(), which
// raises.
bool PipeConnection::is_lit(Cell cell) { return m_impl->settings != nullptr && m_impl->flow.lit(*this, cell); }

void PipeConnection::element_changed() { m_impl->flow.invalidate(); }

void PipeConnection::on_update(float dt)
{
    ProfileTimeMeasure profile("PipeConnection::update()");
    // An element may ask for the flow during its update. If a later element changes in the same
    // step, the earlier ones see the effect in the next step.
    for (const auto& element : m_impl->elements)
        element->update(dt);
}

void PipeConnection::draw(Engine::Graphics& graphics)
{
    // Lifted and turning elements lie over their neighbours.
    for (const auto& element : m_impl->elements)
        if (element->state() == PipeElement::idle)
            element->draw(graphics);
    for (const auto& element : m_impl->elements)
        if (element->state() != PipeElement::idle)
            element->draw(graphics);
}

boost::shared_ptr<Engine::Image> PipeConnection::image(const std::string& path)
{
    auto found = m_impl->image_cache.find(path);
    // Looked up first because the arguments of emplace() are evaluated in any case, which would
    // load the file at every call.
    if (found == m_impl->image_cache.end())
        found = m_impl->image_cache.emplace(path, brakken::core::load_image_file(path, true)).first;
    return found->second;
}

} // namespace tovak::pipe
