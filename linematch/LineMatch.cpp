/*
 * Sets up and reports on the line-matching game, whose running state lives in m_impl. create()
 * takes the settings, clears the previous game, checks that a board can be played, loads and
 * slices the pictures and has the board generated; an exception while building clears the game
 * again. Before create() and after clear() there are no settings, which the queries treat as no
 * game: settings() throws, is_complete() is false and kind_at() gives -1.
 */
#include "linematch/LineMatch.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/Image.h"
#include "library/ThrowPoint.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"
#include "minigames/OwnSettings.h"
#include "minigames/SettingsKeys.h"

#include <algorithm>

namespace tovak::linematch {

namespace {

[[noreturn]] void refuse(const LineMatchSettings& settings, const std::string& problem)
{
    minigames::raise_board_error(settings.m_node, problem);
}

// Rows or columns beyond this are refused rather than made element by element.
constexpr uint32_t kMaxBoardSide = 256;

// Settings that can give no playable board: no cells, fewer than two kinds (a cell could be left
// with no kind that makes no run), runs of one or of more than the board holds in a line.
void check_playable(const LineMatchSettings& s)
{
    if (s.m_rows == 0 || s.m_columns == 0 || s.m_rows > kMaxBoardSide || s.m_columns > kMaxBoardSide)
        refuse(s,
            "\"" + s.m_node + "/board/@rows_cols\" gives " + std::to_string(s.m_rows) + " rows and "
                + std::to_string(s.m_columns) + " columns: both must be 1 to " + std::to_string(kMaxBoardSide));
    // The size is also the index of the first element that is absent: with one kind, at index 0,
    // the message names index 1.
    if (s.m_element_kinds.size() < 2)
        refuse(s,
            "\"" + minigames::numbered(s.m_node + "/element", s.m_element_kinds.size())
                + "/@id\" is absent: the board has " + std::to_string(s.m_element_kinds.size())
                + " element kind(s) and needs at least 2");
    // The run need fit only one direction: on 5 rows and 8 columns a run of 6 passes, because a
    // row holds 8 elements, and a run of 9 is refused.
    if (s.m_run_length < 2 || (s.m_run_length > s.m_rows && s.m_run_length > s.m_columns))
        refuse(s,
            "\"" + s.m_node + "/consume/@num\" is " + std::to_string(s.m_run_length)
                + ": a run must be at least 2 elements long and fit in a row or a column");
    minigames::check_position(s.m_node, s.m_node + "/board/@pos", s.m_board_pos.x, s.m_board_pos.y);
}

// The cells take the size of a kind's first picture: the board they make must end within the
// reach, so that the game's sums of positions stay in range.
void check_extent(const LineMatchSettings& s, const std::string& path, const Engine::Image& picture)
{
    // Summed in 64 bits, so that large settings cannot overflow before the comparison. A board at
    // x 100 with 8 columns of 60 pixels ends at 580.
    const int64_t right = int64_t{s.m_board_pos.x} + int64_t{s.m_columns} * picture.GetCelWidth();
    const int64_t bottom = int64_t{s.m_board_pos.y} + int64_t{s.m_rows} * picture.GetCelHeight();
    if (right > minigames::kBoardReach || bottom > minigames::kBoardReach)
        refuse(s,
            "\"" + s.m_node + "/board/@rows_cols\" gives " + std::to_string(s.m_rows) + " rows and "
                + std::to_string(s.m_columns) + " columns of the picture \"" + path + "\" ("
                + std::to_string(picture.GetCelWidth()) + " x " + std::to_string(picture.GetCelHeight())
                + "): the board would reach (" + std::to_string(right) + "; " + std::to_string(bottom) + "), beyond "
                + std::to_string(minigames::kBoardReach) + " pixels");
}

} // namespace

LineMatch::LineMatch() : m_impl(std::make_unique<Impl_>(this)) { }

LineMatch::~LineMatch() = default;

void LineMatch::create(const ui::MiniGameSettingsBase& settings)
{
    // Taken before clear(): an exception here leaves the current game untouched.
    const auto& own = minigames::own_settings<LineMatchSettings>(settings, "line-matching");
    clear();
    try {
        check_playable(own);
        // A copy, so the game does not depend on the caller's object; the references below point
        // into it.
        m_impl->settings = std::make_shared<const LineMatchSettings>(own);
        const LineMatchSettings& s = *m_impl->settings;
        // Every picture of every kind loads now, so that a missing one is named here and not met
        // half-way through a game; each picture is cut into its animation's frame rows.
        for (size_t k = 0; k < s.m_element_kinds.size(); ++k) {
            const LineMatchSettings::ElementDesc& kind = s.m_element_kinds[k];
            std::array<SharedImage, kElementStates> pictures;
            for (int state = 0; state < kElementStates; ++state) {
                const std::string path = s.m_cells_images_dir + "/" + kind.id + "_" + state_name(state);
                SharedImage picture = image(path);
                const std::string element = minigames::numbered(s.m_node + "/element", k);
                if (!picture)
                    refuse(s, "the picture \"" + path + "\" of \"" + element + "\" does not load");
                const uint32_t rows = kind.states[static_cast<size_t>(state)].rows_in_animation;
                // Set at each creation, before the frame size is measured, because the picture
                // comes from a cache that clear() keeps. The cap keeps the count positive as an
                // int: 4294967295 would otherwise turn into -1.
                picture->mNumRows = static_cast<int>(std::min<uint32_t>(rows, 1u << 20));
                if (picture->GetCelWidth() <= 0 || picture->GetCelHeight() <= 0)
                    refuse(s,
                        "\"" + element + "/states/" + state_name(state) + "/@rows_in_animation\" is "
                            + std::to_string(rows) + ": the picture \"" + path + "\" ("
                            + std::to_string(picture->GetWidth()) + " x " + std::to_string(picture->GetHeight())
                            + ") gives frames of no size");
                if (state == normal0)
                    check_extent(s, path, *picture);
                pictures[static_cast<size_t>(state)] = picture;
            }
            // Pushed in the order of the kinds, so an index into the settings' kinds also fits
            // here.
            m_impl->kind_images.push_back(pictures);
        }
        m_impl->last_progress_time = play_time();
        m_impl->generate_board();
    } catch (...) {
        // Drops the half-built game, so a failed creation leaves the same empty state as clear(),
        // and the caller still gets the exception.
        clear();
        throw;
    }
}

void LineMatch::clear()
{
    // The image cache stays, so that a later create() finds its pictures already loaded.
    Impl_& d = *m_impl;
    d.settings.reset();
    d.consumed = 0;
    d.holding = false;
    d.drag_axis = {};
    d.lines.clear();
    d.caught.reset();
    d.cell_width = 0;
    d.cell_height = 0;
    d.match_pending = false;
    d.preview.clear();
    d.disappearing = false;
    d.hint.clear();
    d.kind_images.clear();
    d.cells.clear();
}

bool LineMatch::is_complete() { return m_impl->settings != nullptr && m_impl->consumed >= m_impl->settings->m_goal; }

uint32_t LineMatch::consumed_count() const { return m_impl->consumed; }

const LineMatchSettings& LineMatch::settings() const
{
    if (!m_impl->settings)
        throw_runtime_error(__FILE__, __LINE__, "tovak::linematch::LineMatch::settings", "The game was not created");
    return *m_impl->settings;
}

BoardRect LineMatch::board_rect() const { return m_impl->board_rect(); }

math::Dimensions2<int> LineMatch::cell_size() const { return {m_impl->cell_width, m_impl->cell_height}; }

int LineMatch::kind_at(Cell cell) const
{
    // Off the board, an empty cell and no game all give -1; the tests run in this order so that
    // at() gets only cells on the board.
    if (!m_impl->settings || !m_impl->on_board(cell) || !m_impl->at(cell))
        return -1;
    return m_impl->at(cell)->kind();
}

// Holding alone does not make the game busy; is_holding() tells that apart.
bool LineMatch::is_idle() const { return m_impl->lines.empty() && !m_impl->disappearing && !m_impl->match_pending; }

bool LineMatch::is_holding() const { return m_impl->holding; }

size_t LineMatch::moving_lines() const { return m_impl->lines.size(); }

std::vector<Cell> LineMatch::hinted_cells() const
{
    std::vector<Cell> cells;
    for (const auto& weak : m_impl->hint)
        if (const ElementPtr element = weak.lock(); element && !element->in_line())
            cells.push_back(element->cell());
    return cells;
}

SharedImage LineMatch::image(const std::string& path)
{
    auto found = m_impl->image_cache.find(path);
    // Loads each path once. A null result is kept as well, and that path is not tried again.
    if (found == m_impl->image_cache.end())
        found = m_impl->image_cache.emplace(path, brakken::core::load_image_file(path, false)).first;
    return found->second;
}

} // namespace tovak::linematch
