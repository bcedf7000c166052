/*
 * Turns a table node of a skin file into a grid of cells and moves the items handed to it into
 * place. The constructor builds the rows, links neighbouring cells to shared edges and merges
 * cells of one name into spans. place then records an item in a cell, and the layout pass sizes
 * rows and columns, grows spans that are too small and sets the positions. Items are kept as bare
 * pointers, so they must outlive every layout that follows, including the one the destructor may
 * run.
 */
#include "library/ui/gui/TableLayout.h"

#include "library/Logger.h"
#include "library/ui/PropertyText.h"
#include "library/ui/gui/BasicSpot.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/TableReaderCache.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tovak::ui {

namespace {

// One grid cell, also used to hold a row's style. Edges are shared with neighbours, so writing
// through one cell moves the edge for all that share it. hend, vend and origin start out pointing
// at the cell itself, so a copied Cell would still point at its source.
struct Cell {
    std::string name;
    int halign = 0;
    int valign = 0;
    int pad_left = 0;
    int pad_right = 0;
    int pad_top = 0;
    int pad_bottom = 0;
    std::shared_ptr<int> left, top, right, bottom;
    Control* control = nullptr;
    BasicSpot* spot = nullptr;
    Cell* hend = this;
    Cell* vend = this;
    Cell* origin = this;
    int column_span = 1;
    int row_span = 1;

    Size item_size() const
    {
        if (control != nullptr)
            return control->dimensions();
        if (spot != nullptr) {
            const auto d = spot->dimensions();
            return {d.width, d.height};
        }
        return {0, 0};
    }
};

using CellPtr = std::shared_ptr<Cell>;

// Alignment and paddings of a row or cell; unset attributes keep what the style holds.
void ReadStyle(const xml::Node& node, Cell& style)
{
    auto attribute = [&](const char* name, std::wstring& value) {
        auto it = node.attributes.find(name);
        if (it == node.attributes.end())
            return false;
        value = it->second;
        return true;
    };
    std::wstring value;
    // A value sets one axis, except center: a row's "right" and a cell's "vcenter" both take
    // effect.
    if (attribute("align", value)) {
        if (value == L"left")
            style.halign = 0;
        else if (value == L"right")
            style.halign = 2;
        else if (value == L"hcenter")
            style.halign = 1;
        else if (value == L"top")
            style.valign = 0;
        else if (value == L"bottom")
            style.valign = 2;
        else if (value == L"vcenter")
            style.valign = 1;
        else if (value == L"center")
            style.halign = style.valign = 1;
    }
    const struct {
        const char* name;
        int Cell::*field;
    } paddings[] = {{"padding_left", &Cell::pad_left}, {"padding_right", &Cell::pad_right},
        {"padding_top", &Cell::pad_top}, {"padding_bottom", &Cell::pad_bottom}};
    for (const auto& p : paddings)
        if (attribute(p.name, value))
            style.*p.field = xml::attribute_int(value);
    // Read after the single sides, so it overrides them on the same node.
    if (attribute("padding", value)) {
        const int all = xml::attribute_int(value);
        for (const auto& p : paddings)
            style.*p.field = all;
    }
}

} // namespace

struct TableLayout::Impl_ {
    std::vector<std::vector<CellPtr>> rows;
    std::map<std::string, Cell*> cells_by_name;
    int x = 0;
    int y = 0;
    // Set by layout and cleared by place; while it is false the destructor runs the layout.
    bool laid_out = false;

    bool build(const xml::XmlNodeReader& reader, const xml::Node& table);
    void link();
    void find_spans();
    void layout();
};

// False means that a row is empty or differs in length from the first. The object must then be
// thrown away, since its cells have no edges yet. A table without rows counts as built.
bool TableLayout::Impl_::build(const xml::XmlNodeReader& reader, const xml::Node& table)
{
    auto position = table.attributes.find("position");
    if (position != table.attributes.end()) {
        const auto numbers = read_int_list(reader.narrow(position->second));
        if (numbers.size() == 2) {
            x = numbers[0];
            y = numbers[1];
        }
    }
    for (const auto& row_node : table.children) {
        Cell row_style;
        ReadStyle(*row_node, row_style);
        auto& row = rows.emplace_back();
        for (const auto& cell_node : row_node->children) {
            auto cell = std::make_shared<Cell>();
            // Copied field by field: a copy of the whole Cell would carry pointers to row_style,
            // which is gone after this pass.
            cell->halign = row_style.halign;
            cell->valign = row_style.valign;
            cell->pad_left = row_style.pad_left;
            cell->pad_right = row_style.pad_right;
            cell->pad_top = row_style.pad_top;
            cell->pad_bottom = row_style.pad_bottom;
            ReadStyle(*cell_node, *cell);
            auto name = cell_node->attributes.find("cn");
            if (name != cell_node->attributes.end())
                cell->name = reader.narrow(name->second);
            row.push_back(std::move(cell));
        }
    }
    if (rows.empty())
        return true;
    // link and find_spans index every row by the length of the first, so this check comes before
    // them.
    for (const auto& row : rows)
        if (row.size() != rows.front().size() || row.empty())
            return false;
    link();
    find_spans();
    return true;
}

// Gives the grid one number per vertical and per horizontal line: 2 rows of 3 columns share 4
// vertical and 3 horizontal edges. All start at the table's position, so the grid has no extent
// until layout. Going row by row from the left ensures that the cells above and before already
// have their edges.
void TableLayout::Impl_::link()
{
    const size_t columns = rows.front().size();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            Cell& cell = *rows[r][c];
            if (r == 0 && c == 0) {
                cell.left = std::make_shared<int>(x);
                cell.right = std::make_shared<int>(x);
                cell.top = std::make_shared<int>(y);
                cell.bottom = std::make_shared<int>(y);
            } else if (r == 0) {
                const Cell& before = *rows[0][c - 1];
                cell.top = before.top;
                cell.bottom = before.bottom;
                cell.left = before.right;
                cell.right = std::make_shared<int>(x);
            } else if (c == 0) {
                const Cell& above = *rows[r - 1][0];
                cell.left = above.left;
                cell.right = above.right;
                cell.top = above.bottom;
                cell.bottom = std::make_shared<int>(y);
            } else {
                const Cell& before = *rows[r][c - 1];
                const Cell& above = *rows[r - 1][c];
                cell.left = before.right;
                cell.top = above.bottom;
                cell.right = above.right;
                cell.bottom = before.bottom;
            }
        }
    }
}

// Merges the first block of each name. The span runs right along the origin's row and down its
// column; the names of the other cells in that rectangle are not compared. A name that turns up
// again elsewhere gets no second span, and place does not reach those cells.
void TableLayout::Impl_::find_spans()
{
    const size_t columns = rows.front().size();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            Cell& origin = *rows[r][c];
            if (cells_by_name.count(origin.name) != 0)
                continue;
            size_t c_end = c;
            while (c_end + 1 < columns && rows[r][c_end + 1]->name == origin.name)
                ++c_end;
            size_t r_end = r;
            while (r_end + 1 < rows.size() && rows[r_end + 1][c]->name == origin.name)
                ++r_end;
            origin.hend = rows[r][c_end].get();
            origin.vend = rows[r_end][c].get();
            for (size_t i = r; i <= r_end; ++i)
                for (size_t j = c; j <= c_end; ++j) {
                    Cell& covered = *rows[i][j];
                    covered.origin = &origin;
                    covered.column_span = static_cast<int>(c_end - c + 1);
                    covered.row_span = static_cast<int>(r_end - r + 1);
                }
            cells_by_name[origin.name] = &origin;
        }
    }
}

// Works in four passes: row heights, column widths, growth of spans that are too small, and
// positions. The first two compute the edges anew from the table's position, so the layout can be
// repeated after an item changes size.
void TableLayout::Impl_::layout()
{
    if (rows.empty())
        return;
    laid_out = true;
    const size_t columns = rows.front().size();
    for (const auto& row : rows) {
        int height = 0;
        // The origin of a span over several rows is left out, as its item need not fit into the
        // first row alone. Covered cells hold no item and count with their paddings only.
        for (const auto& cell : row)
            if (cell->vend == cell.get() || cell->origin != cell.get())
                height = std::max(height, cell->item_size().height + cell->pad_top + cell->pad_bottom);
        *row.front()->bottom = *row.front()->top + height;
    }
    // Left to right, because a column starts at the edge just written for the one before.
    for (size_t c = 0; c < columns; ++c) {
        int width = 0;
        for (const auto& row : rows) {
            const Cell& cell = *row[c];
            if (cell.hend == &cell || cell.origin != &cell)
                width = std::max(width, cell.item_size().width + cell.pad_left + cell.pad_right);
        }
        *rows.front()[c]->right = *rows.front()[c]->left + width;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            const Cell& origin = *rows[r][c]->origin;
            const Size item = origin.item_size();
            const int span_width = *origin.hend->right - *origin.left;
            const int span_height = *origin.vend->bottom - *origin.top;
            // The origin's own row and column give the first index of the span.
            size_t c0 = 0, r0 = 0;
            for (size_t i = 0; i < rows.size(); ++i)
                for (size_t j = 0; j < columns; ++j)
                    if (rows[i][j].get() == &origin) {
                        r0 = i;
                        c0 = j;
                    }
            // The k-th right edge of the span moves by k steps. An item 100 wide over columns of
            // 30 and 40 starting at 0 lacks 30: the step is 15, and the edges at 30 and 70 go to
            // 45 and 100.
            if (item.width > span_width) {
                // Rounded up so that the span is not left short: 31 missing over 2 columns gives
                // steps of 16.
                const double step = std::ceil(static_cast<double>(item.width - span_width) / origin.column_span);
                for (int k = 1; k <= origin.column_span; ++k)
                    *rows[r0][c0 + k - 1]->right += static_cast<int>(step * k);
            }
            if (item.height > span_height) {
                const double step = std::ceil(static_cast<double>(item.height - span_height) / origin.row_span);
                for (int k = 1; k <= origin.row_span; ++k)
                    *rows[r0 + k - 1][c0]->bottom += static_cast<int>(step * k);
            }
        }
    }
    for (const auto& row : rows) {
        for (const auto& cell : row) {
            if (cell->control == nullptr && cell->spot == nullptr)
                continue;
            const Size item = cell->item_size();
            const int left = *cell->left + cell->pad_left;
            const int right = *cell->hend->right - cell->pad_right;
            const int top = *cell->top + cell->pad_top;
            const int bottom = *cell->vend->bottom - cell->pad_bottom;
            // Between 10 and 110, an item of size 40 goes to 10 for align 0, to 40 for 1 and to 70
            // for 2.
            auto place = [](int align, int low, int high, int size) {
                if (align == 2)
                    return high - size;
                if (align == 1)
                    return low + (high - low) / 2 - size / 2;
                return low;
            };
            const Point at(place(cell->halign, left, right, item.width), place(cell->valign, top, bottom, item.height));
            if (cell->control != nullptr)
                cell->control->set_position(at);
            else
                cell->spot->set_position(math::Point2<int>(at.x, at.y));
        }
    }
}

TableLayout::TableLayout(const std::string& file, const std::string& node_path) : m_impl(std::make_unique<Impl_>())
{
    const xml::XmlNodeReader& reader = xml::cached_reader(file);
    const xml::NodePtr table = xml::find_node(reader, node_path);
    if (!table)
        return;
    if (!m_impl->build(reader, *table)) {
        error_log << "Table \"" << node_path << "\" of \"" << file << "\" has rows of unequal length; it places nothing"
                  << std::endl;
        m_impl = std::make_unique<Impl_>();
    }
}

// If layout ran after the last place, no spot is touched here. For an empty table laid_out stays
// false, and layout returns at once.
TableLayout::~TableLayout()
{
    if (!m_impl->laid_out)
        m_impl->layout();
}

void TableLayout::place(BasicSpot& spot, const std::string& cell_name)
{
    auto it = m_impl->cells_by_name.find(cell_name);
    if (it == m_impl->cells_by_name.end())
        return;
    it->second->spot = &spot;
    it->second->control = nullptr;
    m_impl->laid_out = false;
}

// Runs even when laid_out is set, so it picks up items that changed size since.
void TableLayout::apply() { m_impl->layout(); }

bool TableLayout::empty() const { return m_impl->rows.empty(); }

// These are the cell's own edges, not its span's. An index outside the table makes at() throw
// std::out_of_range.
std::vector<int> TableLayout::cell_edges(int row, int column) const
{
    const Cell& cell = *m_impl->rows.at(row).at(column);
    return {*cell.left, *cell.top, *cell.right, *cell.bottom};
}

} // namespace tovak::ui
