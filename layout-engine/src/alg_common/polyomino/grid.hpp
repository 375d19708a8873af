// The two-bit cell grid on which polyominoes are drawn and packed. Columns grow to the right, rows
// downwards; every cell is EMPTY, BLOCKED or WEAKLY_BLOCKED.
//
// A grid answers exactly as a dense array of width x height cells would, but stores only what has
// been written: a window of rows around the written ones, in each row a window of 64-bit words
// (32 cells each) around its written cells, and long weakly blocked strips as ranges per row or
// per column for the cells outside those windows. A packing grid of nominal size 10^5 x 10^5 thus
// costs memory in proportion to the cells the packed polyominoes cover.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morvik::alg_common::polyomino {

struct Polyomino;

// Cell values: bit 0 is blocked, bit 1 weakly blocked. Value 3 is never written by this code;
// readers take it as neither empty nor blocked.
inline constexpr std::uint8_t EMPTY = 0;
inline constexpr std::uint8_t BLOCKED = 1;
inline constexpr std::uint8_t WEAKLY_BLOCKED = 2;

// (x, y, width, height) of the BLOCKED cells.
struct CellBounds {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const CellBounds&, const CellBounds&) = default;
};

// A piece prepared for testing many offsets: its rows that hold cells other than EMPTY, as 2-bit
// words from its column 0, the centre rows first, and which of them collided last (tested first
// next time, as neighbouring offsets mostly collide on the same row).
struct CollisionProbe {
    struct Row {
        std::int32_t y = 0;
        std::int32_t first = 0;  // first and last column holding a cell other than EMPTY
        std::int32_t last = 0;
        std::vector<std::uint64_t> words;
    };
    std::vector<Row> rows;
    std::int32_t center_x = 0;
    std::int32_t center_y = 0;
    std::size_t last_collision = 0;
};

class Grid {
public:
    // An all-EMPTY grid; a size of 0 or below has no cells.
    Grid(std::int32_t width, std::int32_t height);
    Grid() : Grid(0, 0) {}

    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    // (width - 1) >> 1 and (height - 1) >> 1: -1 for an empty axis.
    std::int32_t center_x() const noexcept { return center_x_; }
    std::int32_t center_y() const noexcept { return center_y_; }
    // ceil(width / 32): the words of one row.
    std::int64_t words_per_row() const noexcept { return words_per_row_; }

    // Writes the cell's two bits. Aborts for an address outside the grid.
    void set(std::int32_t x, std::int32_t y, bool weakly_blocked, bool blocked);
    // The cell's value 0 to 3. Aborts for a row outside the grid or a column outside the row's
    // words; a column at or beyond the width inside the last word reads EMPTY.
    std::uint8_t retrieve(std::int32_t x, std::int32_t y) const;

    // The smallest column and row holding a BLOCKED cell and the extents max - min + 1 (wrapping);
    // (2147483647, 2147483647, 2, 2) when there is none.
    CellBounds get_filled_bounds() const;

    // Every cell of the inclusive area that is not BLOCKED becomes WEAKLY_BLOCKED; nothing happens
    // for a reversed range. Aborts (before changing anything) when the area leaves the grid.
    void weakly_block_area(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Whether the inclusive area holds a BLOCKED cell; an empty range holds none. Aborts, as
    // retrieve does, when the area leaves the rows or the words of the grid.
    bool area_holds_blocked(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;

    // Copies the BLOCKED and WEAKLY_BLOCKED cells of `other`, its centre on this grid's centre
    // moved by (x, y): a BLOCKED source blocks its target unless that is weakly blocked, a weakly
    // blocked source weakly blocks its target unless that is blocked. EMPTY cells of `other` are
    // not looked at, wherever they land; any other cell landing outside aborts before anything
    // changes.
    void add_filled_cells_from_grid(const Grid& other, std::int32_t x, std::int32_t y);
    // Places the polyomino at centre offset (x, y): its cells, its position, then its extension
    // strips from its border to this grid's border.
    void add_filled_cells_from(Polyomino& polyomino, std::int32_t x, std::int32_t y);

    // Whether `other`, centred on this grid's centre moved by (x, y), collides: a non-EMPTY cell on
    // a BLOCKED one, or a BLOCKED cell on a non-EMPTY one. Cells landing outside are skipped.
    bool intersects_with_center_based_grid(const Grid& other, std::int32_t x, std::int32_t y) const;
    // The same for a polyomino, whose extension strips must in addition hold no BLOCKED cell.
    bool intersects_with_center_based(const Polyomino& polyomino, std::int32_t x, std::int32_t y) const;
    // The same with the polyomino's grid prepared beforehand (collision_probe), for many offsets.
    bool intersects_with_center_based(const Polyomino& polyomino, CollisionProbe& probe, std::int32_t x,
                                      std::int32_t y) const;

    // This grid as a piece to test against other grids.
    CollisionProbe collision_probe() const;

    // A header line of column digits (x mod 10), then one line per row: its digit y mod 10 and one
    // character per cell, "_" EMPTY, "X" BLOCKED, "0" otherwise. Lines joined by line feeds.
    std::string java_to_string() const;

private:
    // Sorted, disjoint inclusive ranges.
    class Ranges {
    public:
        bool contains(std::int32_t v) const noexcept;
        void insert(std::int32_t lo, std::int32_t hi);
        const std::vector<std::pair<std::int32_t, std::int32_t>>& items() const noexcept { return items_; }

    private:
        std::vector<std::pair<std::int32_t, std::int32_t>> items_;
    };

    struct Row {
        std::int64_t first_word = 0;
        std::vector<std::uint64_t> words;
        Ranges weak;  // weakly blocked columns outside the word window
    };

    // The value of a cell whose row and word lie inside the grid.
    std::uint8_t value(std::int32_t x, std::int32_t y) const noexcept;
    // Calls f(x) for every column x in [lo, hi] that a row range or a column range marks weakly
    // blocked in row y (a column may come twice).
    template <class F>
    void for_each_weak(const Row* row, std::int32_t y, std::int64_t lo, std::int64_t hi, F&& f) const;
    // Whether the probe's cells, with the piece centre on this grid's centre moved by (x, y), collide.
    bool cells_collide(CollisionProbe& probe, std::int32_t x, std::int32_t y) const noexcept;
    // The values of the 32 cells of row y from column x on, as one word (cells outside the grid
    // give anything; the caller masks them).
    std::uint64_t cells32(const Row* row, std::int32_t y, std::int64_t x) const noexcept;
    bool weak_outside_window(const Row* row, std::int32_t x, std::int32_t y) const noexcept;
    const Row* stored_row(std::int32_t y) const noexcept;
    Row& ensure_row(std::int32_t y);
    std::uint64_t& ensure_word(std::int32_t y, std::int64_t word);
    Ranges& ensure_column(std::int32_t x);
    void write(std::int32_t x, std::int32_t y, std::uint8_t cell);
    // Weakly blocks the cells of [x1, x2] inside the row's word window.
    static void weakly_block_words(Row& row, std::int32_t x1, std::int32_t x2) noexcept;
    std::int64_t rows() const noexcept { return height_ > 0 ? height_ : 0; }

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t center_x_;
    std::int32_t center_y_;
    std::int64_t words_per_row_;
    std::int64_t first_row_ = 0;
    std::vector<Row> rows_;
    std::int64_t first_column_ = 0;
    std::vector<Ranges> columns_;  // weakly blocked rows per column, outside the word windows
};

inline bool Grid::Ranges::contains(std::int32_t v) const noexcept {
    // The last range starting at or before v.
    std::size_t lo = 0;
    std::size_t hi = items_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (items_[mid].first <= v) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo > 0 && items_[lo - 1].second >= v;
}

inline const Grid::Row* Grid::stored_row(std::int32_t y) const noexcept {
    const std::int64_t k = static_cast<std::int64_t>(y) - first_row_;
    if (k < 0 || k >= static_cast<std::int64_t>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(k)];
}

inline bool Grid::weak_outside_window(const Row* row, std::int32_t x, std::int32_t y) const noexcept {
    if (row != nullptr && row->weak.contains(x)) return true;
    const std::int64_t c = static_cast<std::int64_t>(x) - first_column_;
    return c >= 0 && c < static_cast<std::int64_t>(columns_.size()) && columns_[static_cast<std::size_t>(c)].contains(y);
}

[[gnu::always_inline]] inline std::uint8_t Grid::value(std::int32_t x, std::int32_t y) const noexcept {
    const Row* row = stored_row(y);
    if (row != nullptr) {
        const std::int64_t k = (static_cast<std::int64_t>(x) >> 5) - row->first_word;
        if (k >= 0 && k < static_cast<std::int64_t>(row->words.size())) {
            return static_cast<std::uint8_t>((row->words[static_cast<std::size_t>(k)] >> (2 * (x & 31))) & 3U);
        }
    }
    return weak_outside_window(row, x, y) ? WEAKLY_BLOCKED : EMPTY;
}

}  // namespace morvik::alg_common::polyomino
