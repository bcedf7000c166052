#pragma once
// A spatial index of axis-aligned ranges for point and box queries: entries sit in rows by the
// integer part of their top edge over the cell size, each row sorted by left edge, an entry with
// an equal left edge after the earlier ones. A query visits only the rows from (box top - tallest
// range) to the box bottom and, in each, only the entries whose left edge lies between (box left -
// widest range) and the box right, in row order, then left-edge order, then insertion order.
// Overlaps are strict: a range that only touches the box is not visited.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tovak::hashranger {

template <class T>
struct Range {
    T x0{}, y0{}, x1{}, y1{};
    friend bool operator==(const Range&, const Range&) = default;
};

template <class T, class V>
class HashRanger {
public:
    // What a search hands its visitor.
    struct Entry {
        const Range<T>& range;
        const V& value;
    };
    // Where an entry lies; valid until the entry is erased.
    struct Position {
        int32_t row = 0;
        T x0{};
        uint32_t id = 0;
    };

    explicit HashRanger(T cell_size = T(1)) : m_cell_size(cell_size) { }

    Position insert(const Range<T>& range, const V& value)
    {
        m_widest = std::max(m_widest, range.x1 - range.x0);
        m_tallest = std::max(m_tallest, range.y1 - range.y0);
        const int32_t row_number = row_of(range.y0);
        Row& row = row_at(row_number);
        const size_t at
            = static_cast<size_t>(std::upper_bound(row.x0.begin(), row.x0.end(), range.x0) - row.x0.begin());
        const uint32_t id = m_next_id++;
        row.x0.insert(row.x0.begin() + static_cast<std::ptrdiff_t>(at), range.x0);
        row.ids.insert(row.ids.begin() + static_cast<std::ptrdiff_t>(at), id);
        row.ranges.insert(row.ranges.begin() + static_cast<std::ptrdiff_t>(at), range);
        row.values.insert(row.values.begin() + static_cast<std::ptrdiff_t>(at), value);
        if (row.x0.size() == 1) {
            row.widest = T{};
            row.bottom = std::numeric_limits<T>::lowest();
        }
        row.widest = std::max(row.widest, range.x1 - range.x0);
        if (range.y1 > row.bottom)
            row.bottom = range.y1;
        ++m_size;
        return {row_number, range.x0, id};
    }

    void erase(const Position& position)
    {
        if (position.row < m_first_row || position.row - m_first_row >= static_cast<int64_t>(m_rows.size()))
            return;
        Row& row = m_rows[static_cast<size_t>(position.row - m_first_row)];
        auto at = std::lower_bound(row.x0.begin(), row.x0.end(), position.x0);
        for (; at != row.x0.end() && !(position.x0 < *at); ++at) {
            const auto i = at - row.x0.begin();
            if (row.ids[static_cast<size_t>(i)] == position.id) {
                row.x0.erase(at);
                row.ids.erase(row.ids.begin() + i);
                row.ranges.erase(row.ranges.begin() + i);
                row.values.erase(row.values.begin() + i);
                --m_size;
                return;
            }
        }
    }

    // Calls visit(entry) for every entry whose range overlaps the box.
    template <class Visitor>
    void search(const Range<T>& box, Visitor&& visit) const
    {
        if (m_rows.empty())
            return;
        const int64_t last_stored = m_first_row + static_cast<int64_t>(m_rows.size()) - 1;
        const int64_t first = std::max<int64_t>(row_of(box.y0 - m_tallest), m_first_row);
        const int64_t last = std::min<int64_t>(row_of(box.y1), last_stored);
        for (int64_t number = first; number <= last; ++number) {
            const Row& row = m_rows[static_cast<size_t>(number - m_first_row)];
            if (number + kAhead <= last) {
                // Each row's entries lie apart: asking for a later row's early keeps the loads
                // of several rows under way at once.
                const Row& later = m_rows[static_cast<size_t>(number + kAhead - m_first_row)];
                __builtin_prefetch(later.x0.data());
                __builtin_prefetch(later.ranges.data());
            }
            const size_t count = row.x0.size();
            // A row whose entries all end above the box, or start right of it, holds none to visit.
            if (count == 0 || !(row.bottom > box.y0) || !(row.x0[0] < box.x1))
                continue;
            size_t i = first_not_below(row.x0.data(), count, box.x0 - row.widest);
            for (; i < count && row.x0[i] < box.x1; ++i) {
                const Range<T>& r = row.ranges[i];
                if (r.x1 > box.x0 && r.y1 > box.y0 && r.y0 < box.y1)
                    visit(Entry{r, row.values[i]});
            }
        }
    }

    size_t size() const { return m_size; }
    T cell_size() const { return m_cell_size; }
    T widest() const { return m_widest; }
    T tallest() const { return m_tallest; }

private:
    // One row's entries by left edge; the left edges apart, so that finding where to start reads
    // few cache lines. The row's widest range and the farthest its ranges reach down bound what a
    // search can meet in it: they only grow while the row holds entries (an erased entry may
    // leave them too large, which costs a look, never an entry).
    struct Row {
        std::vector<T> x0;
        std::vector<uint32_t> ids;
        std::vector<Range<T>> ranges;
        std::vector<V> values;
        T widest{};
        T bottom{};
    };

    // The first of `count` sorted left edges not below `x`, as std::lower_bound finds it, but
    // without a branch on the comparisons: rows are short and their edges random, so the
    // branches of a plain search are mostly mispredicted.
    static size_t first_not_below(const T* x0, size_t count, T x)
    {
        const T* base = x0;
        size_t n = count;
        while (n > 1) {
            const size_t half = n / 2;
            base = base[half] < x ? base + half : base;
            n -= half;
        }
        return static_cast<size_t>(base - x0) + (*base < x ? 1 : 0);
    }

    // Truncated toward zero and clamped, so that far-off ranges share the outermost rows instead
    // of growing the table without bound; clamping keeps every overlapping entry inside the rows a
    // query visits.
    static constexpr int32_t kRowLimit = 1 << 16;
    // How many rows ahead a search asks for the entries of.
    static constexpr int64_t kAhead = 8;
    int32_t row_of(T y) const
    {
        const T row = y / m_cell_size;
        if (!(row > T(-kRowLimit)))
            return -kRowLimit;
        if (!(row < T(kRowLimit)))
            return kRowLimit;
        return static_cast<int32_t>(row);
    }

    Row& row_at(int32_t row)
    {
        if (m_rows.empty()) {
            m_first_row = row;
            m_rows.emplace_back();
        } else if (row < m_first_row) {
            m_rows.insert(m_rows.begin(), static_cast<size_t>(m_first_row - row), Row{});
            m_first_row = row;
        } else if (row - m_first_row >= static_cast<int64_t>(m_rows.size())) {
            m_rows.resize(static_cast<size_t>(row - m_first_row) + 1);
        }
        return m_rows[static_cast<size_t>(row - m_first_row)];
    }

    std::vector<Row> m_rows; // row m_first_row + i at i
    int32_t m_first_row = 0;
    T m_cell_size;
    T m_widest{};
    T m_tallest{};
    uint32_t m_next_id = 0;
    size_t m_size = 0;
};

} // namespace tovak::hashranger
