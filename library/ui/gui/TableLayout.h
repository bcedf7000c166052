#pragma once
// Places the drawn items of a page on a grid described by a node of a skin file: rows of cells,
// each with an alignment, paddings and an optional name; neighbouring cells of one name merge into
// a span. Items are handed to named cells, and the layout pass measures the rows and columns
// from the items' sizes and moves every item into its cell (at the latest when the table goes).
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {

class BasicSpot;

class TableLayout {
public:
    // A missing node, an unreadable file or rows of unequal length give an empty table.
    TableLayout(const std::string& file, const std::string& node_path);
    // Lays the table out unless that is done already.
    ~TableLayout();
    TableLayout(const TableLayout&) = delete;
    TableLayout& operator=(const TableLayout&) = delete;

    // Hands the spot to the first cell of the name; an unknown name does nothing.
    void place(BasicSpot& spot, const std::string& cell_name);
    void apply();

    bool empty() const;
    // The edges of the cell (left, top, right, bottom), for checks.
    std::vector<int> cell_edges(int row, int column) const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::ui
