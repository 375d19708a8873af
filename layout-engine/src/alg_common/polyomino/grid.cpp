/*
 * Keeps a grid of two-bit cells, 32 to a word, and stores only a window of rows and, in each row,
 * a window of words, both grown on demand. Weakly blocked areas are also kept as ranges per row or
 * per column, which speak for cells outside the word windows; inside a window the words alone
 * decide. Polyominoes are placed relative to the grid centres: the intersects methods test a
 * position, and add_filled_cells_from merges the cells, records the position and weakly blocks the
 * extension strips. Two weakly blocked cells may share a place, while a blocked cell collides with
 * a blocked or weakly blocked one.
 */
#include "alg_common/polyomino/grid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "alg_common/polyomino/polyomino.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_common::polyomino {

using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;

namespace {

// Bit 0 of every cell of a word.
constexpr std::uint64_t LOW_BITS = 0x5555555555555555ULL;

// Bit 0 of the cells lo ... hi (0 <= lo <= hi <= 31) of a word.
constexpr std::uint64_t cell_mask(int lo, int hi) noexcept {
    const int n = hi - lo + 1;
    // A full word is a separate case because shifting a 64-bit value by 64 is undefined. For lo =
    // 1 and hi = 2, bits is 0xF, shifted to 0x3C and masked to 0x14, which is bit 0 of cells 1 and
    // 2.
    const std::uint64_t bits = n == 32 ? ~0ULL : ((1ULL << (2 * n)) - 1);
    return (bits << (2 * lo)) & LOW_BITS;
}

// Bit 0 of the cells of the word that are exactly BLOCKED.
constexpr std::uint64_t blocked_cells(std::uint64_t word) noexcept { return word & ~(word >> 1) & LOW_BITS; }

// ceil(width / 32) in double precision; none for a width of 0 or below.
std::int64_t words_for(std::int32_t width) noexcept {
    const double words = std::ceil(static_cast<double>(width) * 0.03125);
    return words > 0.0 ? static_cast<std::int64_t>(words) : 0;
}

// The point is 64 bits wide because area_holds_blocked can pass the end of the last word, which
// for the largest widths is 2147483648.
[[noreturn]] void out_of_bounds(std::int32_t width, std::int32_t height, std::int64_t x, std::int64_t y) {
    fail("Grid is only of size " + std::to_string(width) + "*" + std::to_string(height) + ". Requested point (" +
         std::to_string(x) + ", " + std::to_string(y) + ") is out of bounds.");
}

}  // namespace

// Keeps the ranges sorted, disjoint and separated by at least one free value, which for_each_weak
// needs for its early break. Ranges that overlap or touch the new one are merged into it: with [1,
// 3], [5, 6] and [9, 9], inserting [4, 4] leaves [1, 6] and [9, 9]. If none does, the loop takes
// nothing and the range is inserted at `first`. The comparisons use 64 bits so that adding 1 to
// the largest 32-bit value cannot overflow.
void Grid::Ranges::insert(std::int32_t lo, std::int32_t hi) {
    // The first range that overlaps [lo, hi] or touches it from the left.
    auto first = std::lower_bound(items_.begin(), items_.end(), lo, [](const auto& item, std::int32_t value) {
        return static_cast<std::int64_t>(item.second) + 1 < value;
    });
    auto last = first;
    std::int32_t new_lo = lo;
    std::int32_t new_hi = hi;
    while (last != items_.end() && static_cast<std::int64_t>(last->first) <= static_cast<std::int64_t>(hi) + 1) {
        new_lo = std::min(new_lo, last->first);
        new_hi = std::max(new_hi, last->second);
        ++last;
    }
    first = items_.erase(first, last);
    items_.insert(first, {new_lo, new_hi});
}

// No cell storage is created here; rows, words and columns appear with the first write or weak
// range. The centre of an even size is the lower of the two middle cells: width 4 gives 1, width 5
// gives 2.
Grid::Grid(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      center_x_(wrap_sub(width, 1) >> 1),
      center_y_(wrap_sub(height, 1) >> 1),
      words_per_row_(words_for(width)) {}

namespace {

// Grows a window of items, the first standing for `first`, so that it holds `index`: on either
// side geometrically, within [0, limit). Returns the indices the new items stand for.
template <class T>
std::pair<std::int64_t, std::int64_t> grow_window(std::vector<T>& items, std::int64_t& first, std::int64_t index,
                                                  std::int64_t limit) {
    const std::int64_t size = static_cast<std::int64_t>(items.size());
    if (items.empty()) {
        first = index;
        items.resize(1);
        return {index, index + 1};
    }
    if (index < first) {
        // Growth to the left at least doubles the window unless 0 stops it: with first = 10, size
        // 4 and index 9 the window becomes 6 to 13, and {6, 10} is returned as a half-open range.
        // The caller must pass an index within [0, limit). Growth can move the items, so
        // references into the vector taken earlier must not be used afterwards.
        const std::int64_t new_first = std::max<std::int64_t>(0, std::min(index, first - size));
        items.insert(items.begin(), static_cast<std::size_t>(first - new_first), T{});
        const std::pair<std::int64_t, std::int64_t> fresh{new_first, first};
        first = new_first;
        return fresh;
    }
    if (index >= first + size) {
        const std::int64_t new_end = std::min(limit, std::max(index + 1, first + 2 * size));
        items.resize(static_cast<std::size_t>(new_end - first));
        return {first + size, new_end};
    }
    // An empty range tells ensure_word that there is nothing to fill in.
    return {0, 0};
}

}  // namespace

// Calls f for the cells of row y in [lo, hi] that a row range or a column range covers. A cell
// covered by both is visited twice, so f must tolerate repeats; the callers here only OR a bit in.
// `row` may be null for a row that is not stored, and column ranges are still consulted then.
template <class F>
void Grid::for_each_weak(const Row* row, std::int32_t y, std::int64_t lo, std::int64_t hi, F&& f) const {
    if (row != nullptr) {
        for (const auto& [a, b] : row->weak.items()) {
            if (b < lo) continue;
            if (a > hi) break;
            for (std::int64_t x = std::max<std::int64_t>(a, lo); x <= std::min<std::int64_t>(b, hi); ++x) f(x);
        }
    }
    const std::int64_t column_hi = std::min(hi, first_column_ + static_cast<std::int64_t>(columns_.size()) - 1);
    for (std::int64_t x = std::max(lo, first_column_); x <= column_hi; ++x) {
        if (columns_[static_cast<std::size_t>(x - first_column_)].contains(y)) f(x);
    }
}

Grid::Row& Grid::ensure_row(std::int32_t y) {
    grow_window(rows_, first_row_, y, rows());
    return rows_[static_cast<std::size_t>(y - first_row_)];
}

std::uint64_t& Grid::ensure_word(std::int32_t y, std::int64_t word) {
    Row& row = ensure_row(y);
    const auto [fresh_begin, fresh_end] = grow_window(row.words, row.first_word, word, words_per_row_);
    // Only the new words are filled from the ranges. The older ones may hold later writes that the
    // ranges know nothing of, and a BLOCKED cell marked again would become 3, which blocked_cells
    // does not count.
    if (fresh_begin < fresh_end) {
        // The cells now inside the window take over what the ranges said of them.
        for_each_weak(&row, y, fresh_begin * 32, std::min<std::int64_t>(fresh_end * 32, width_) - 1, [&](std::int64_t x) {
            row.words[static_cast<std::size_t>((x >> 5) - row.first_word)] |= 2ULL << (2 * (x & 31));
        });
    }
    return row.words[static_cast<std::size_t>(word - row.first_word)];
}

Grid::Ranges& Grid::ensure_column(std::int32_t x) {
    grow_window(columns_, first_column_, x, width_);
    return columns_[static_cast<std::size_t>(x - first_column_)];
}

// Does no bounds check, so callers must have made sure that the cell lies in the grid. Going
// through ensure_word matters even for an overwrite: it brings the other 31 cells of a new word
// over from the ranges before the window takes precedence.
void Grid::write(std::int32_t x, std::int32_t y, std::uint8_t cell) {
    std::uint64_t& word = ensure_word(y, static_cast<std::int64_t>(x) >> 5);
    const int shift = 2 * (x & 31);
    word = (word & ~(3ULL << shift)) | (static_cast<std::uint64_t>(cell) << shift);
}

void Grid::set(std::int32_t x, std::int32_t y, bool weakly_blocked, bool blocked) {
    if (x >= width_ || y < 0 || x < 0 || y >= rows() || (static_cast<std::int64_t>(x) >> 5) >= words_per_row_) {
        out_of_bounds(width_, height_, x, y);
    }
    // Weakly blocked is stored as 2 and blocked as 1. Both flags together give 3, which is neither
    // BLOCKED nor WEAKLY_BLOCKED to the exact comparisons elsewhere.
    write(x, y, static_cast<std::uint8_t>((weakly_blocked ? 2 : 0) | (blocked ? 1 : 0)));
}

std::uint8_t Grid::retrieve(std::int32_t x, std::int32_t y) const {
    // The upper limit for x is the end of the last word rather than the width: a grid of width 40
    // has two words, so x up to 63 passes.
    if (y < 0 || x < 0 || y >= rows() || (static_cast<std::int64_t>(x) >> 5) >= words_per_row_) {
        out_of_bounds(width_, height_, x, y);
    }
    return value(x, y);
}

// Finds the smallest box around the cells that are exactly BLOCKED. The ranges need not be
// searched, since they describe weakly blocked cells only. Without a blocked cell, the returned x
// and y stay at 2147483647, which callers have to expect.
CellBounds Grid::get_filled_bounds() const {
    constexpr std::int32_t MAX = 2147483647;
    constexpr std::int32_t MIN = -2147483647 - 1;
    std::int32_t min_x = MAX;
    std::int32_t min_y = MAX;
    std::int32_t max_x = MIN;
    std::int32_t max_y = MIN;
    if (width_ > 0 && height_ > 0) {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const Row& row = rows_[k];
            const std::int32_t y = static_cast<std::int32_t>(first_row_ + static_cast<std::int64_t>(k));
            for (std::size_t w = 0; w < row.words.size(); ++w) {
                const std::uint64_t b = blocked_cells(row.words[w]);
                if (b == 0) continue;
                const std::int64_t base = (row.first_word + static_cast<std::int64_t>(w)) * 32;
                // Halving a bit index gives the cell index. For b = 0x50 the lowest set bit is 4
                // and the highest is 6, so the cells are 2 and 3.
                min_x = std::min(min_x, static_cast<std::int32_t>(base + std::countr_zero(b) / 2));
                max_x = std::max(max_x, static_cast<std::int32_t>(base + (63 - std::countl_zero(b)) / 2));
                min_y = std::min(min_y, y);
                max_y = std::max(max_y, y);
            }
        }
    }
    return {min_x, min_y, wrap_add(wrap_sub(max_x, min_x), 1), wrap_add(wrap_sub(max_y, min_y), 1)};
}

// Updates just the part of x1 to x2 that lies in the stored window; the ranges cover the rest. The
// caller must therefore record the same area as a range, or cells outside the window would be
// lost.
void Grid::weakly_block_words(Row& row, std::int32_t x1, std::int32_t x2) noexcept {
    if (row.words.empty()) return;
    const std::int64_t w1 = static_cast<std::int64_t>(x1) >> 5;
    const std::int64_t w2 = static_cast<std::int64_t>(x2) >> 5;
    const std::int64_t last = row.first_word + static_cast<std::int64_t>(row.words.size()) - 1;
    for (std::int64_t w = std::max(w1, row.first_word); w <= std::min(w2, last); ++w) {
        const std::uint64_t m = cell_mask(w == w1 ? (x1 & 31) : 0, w == w2 ? (x2 & 31) : 31);
        std::uint64_t& word = row.words[static_cast<std::size_t>(w - row.first_word)];
        const std::uint64_t keep = blocked_cells(word) & m;
        // Clears both bits of the selected cells, puts BLOCKED ones back and sets the others to 2.
        // Selected cells holding 0, 1 and 3 become 2, 1 and 2, and cells outside the mask keep
        // their value.
        word = (word & ~(m | (m << 1))) | keep | ((m & ~keep) << 1);
    }
}

// An area with reversed limits is empty and is ignored without a bounds check. The bounds are
// checked before the first change, so an area that leaves the grid is reported with no part of it
// applied.
void Grid::weakly_block_area(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (y1 > y2 || x1 > x2) return;
    // The cell at which a cell-by-cell walk (rows outer) would first leave the grid.
    if (y1 < 0 || y1 >= rows() || x1 < 0) out_of_bounds(width_, height_, x1, y1);
    if (x2 >= width_) out_of_bounds(width_, height_, std::max(x1, width_), y1);
    if (y2 >= rows()) out_of_bounds(width_, height_, x1, rows());

    // Picking the shorter side keeps the number of ranges low: an area 10 wide and 3 high takes
    // three row ranges instead of ten column ranges. A square goes by rows.
    if (static_cast<std::int64_t>(x2) - x1 >= static_cast<std::int64_t>(y2) - y1) {
        // Wide: one range per row.
        for (std::int64_t y = y1; y <= y2; ++y) {
            Row& row = ensure_row(static_cast<std::int32_t>(y));
            weakly_block_words(row, x1, x2);
            row.weak.insert(x1, x2);
        }
    } else {
        // Tall: one range per column, and the stored rows' windows directly.
        for (std::int64_t x = x1; x <= x2; ++x) ensure_column(static_cast<std::int32_t>(x)).insert(y1, y2);
        const std::int64_t from = std::max<std::int64_t>(y1, first_row_);
        const std::int64_t to = std::min<std::int64_t>(y2, first_row_ + static_cast<std::int64_t>(rows_.size()) - 1);
        // Rows not stored yet need no update, because ensure_word reads the column ranges when it
        // creates their words.
        for (std::int64_t y = from; y <= to; ++y) weakly_block_words(rows_[static_cast<std::size_t>(y - first_row_)], x1, x2);
    }
}

// Looks at stored words only, which is enough: a BLOCKED cell always comes from a write, and a
// write creates its word. Weakly blocked cells do not count. As in retrieve, x is limited by whole
// words, not by the width.
bool Grid::area_holds_blocked(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    if (y1 > y2 || x1 > x2) return false;
    if (y1 < 0 || y1 >= rows() || x1 < 0) out_of_bounds(width_, height_, x1, y1);
    if ((static_cast<std::int64_t>(x2) >> 5) >= words_per_row_) {
        out_of_bounds(width_, height_, std::max<std::int64_t>(x1, words_per_row_ * 32), y1);
    }
    if (y2 >= rows()) out_of_bounds(width_, height_, x1, rows());

    const std::int64_t w1 = static_cast<std::int64_t>(x1) >> 5;
    const std::int64_t w2 = static_cast<std::int64_t>(x2) >> 5;
    const std::int64_t from = std::max<std::int64_t>(y1, first_row_);
    const std::int64_t to = std::min<std::int64_t>(y2, first_row_ + static_cast<std::int64_t>(rows_.size()) - 1);
    for (std::int64_t y = from; y <= to; ++y) {
        const Row& row = rows_[static_cast<std::size_t>(y - first_row_)];
        const std::int64_t last = row.first_word + static_cast<std::int64_t>(row.words.size()) - 1;
        for (std::int64_t w = std::max(w1, row.first_word); w <= std::min(w2, last); ++w) {
            const std::uint64_t m = cell_mask(w == w1 ? (x1 & 31) : 0, w == w2 ? (x2 & 31) : 31);
            if ((blocked_cells(row.words[static_cast<std::size_t>(w - row.first_word)]) & m) != 0) return true;
        }
    }
    return false;
}

void Grid::add_filled_cells_from_grid(const Grid& other, std::int32_t x, std::int32_t y) {
    if (other.width_ <= 0 || other.height_ <= 0) return;
    // Column i of the other grid lands at ox + i, so its centre ends up x cells from this centre.
    // With centres 5 here and 1 there and x = 2, ox is 6 and the other centre lands at 7.
    const std::int32_t ox = wrap_add(wrap_sub(x, other.center_x_), center_x_);
    const std::int32_t oy = wrap_sub(wrap_add(y, center_y_), other.center_y_);
    for (std::int32_t i = 0; i < other.width_; ++i) {
        for (std::int32_t j = 0; j < other.height_; ++j) {
            const std::uint8_t source = other.value(i, j);
            if (source != BLOCKED && source != WEAKLY_BLOCKED) continue;
            const std::int32_t tx = wrap_add(ox, i);
            const std::int32_t ty = wrap_add(oy, j);
            // This first pass only checks, so a cell that would land outside is reported before
            // the second pass has written anything.
            if (ty < 0 || tx < 0 || ty >= rows() || tx >= width_) out_of_bounds(width_, height_, tx, ty);
        }
    }
    for (std::int32_t i = 0; i < other.width_; ++i) {
        for (std::int32_t j = 0; j < other.height_; ++j) {
            const std::uint8_t source = other.value(i, j);
            const std::int32_t tx = wrap_add(ox, i);
            const std::int32_t ty = wrap_add(oy, j);
            if (source == BLOCKED) {
                // The earlier entry wins between the two kinds: BLOCKED does not replace
                // WEAKLY_BLOCKED, nor the other way round.
                if (value(tx, ty) != WEAKLY_BLOCKED) write(tx, ty, BLOCKED);
            } else if (source == WEAKLY_BLOCKED) {
                if (value(tx, ty) != BLOCKED) write(tx, ty, WEAKLY_BLOCKED);
            }
        }
    }
}

void Grid::add_filled_cells_from(Polyomino& polyomino, std::int32_t x, std::int32_t y) {
    // The cells must go in before the strips. Where a strip had already weakly blocked a cell, the
    // merge would skip a BLOCKED one, whereas weakly_block_area leaves BLOCKED cells as they are.
    add_filled_cells_from_grid(polyomino.grid, x, y);
    // The position is where cell (0, 0) of the polyomino's grid lands in this grid; strip_area is
    // given it below, so it has to be set first.
    polyomino.position = {wrap_sub(wrap_add(x, center_x_), polyomino.grid.center_x()),
                          wrap_sub(wrap_add(y, center_y_), polyomino.grid.center_y())};
    for (const Extension& extension : polyomino.extensions) {
        const StripArea a = strip_area(*this, polyomino, extension, polyomino.position);
        weakly_block_area(a.x1, a.y1, a.x2, a.y2);
    }
}

// Copies the non-empty rows into full-width words with the first and last filled column of each.
// The probe is a snapshot, so later changes to this grid do not reach it.
CollisionProbe Grid::collision_probe() const {
    CollisionProbe probe;
    probe.center_x = center_x_;
    probe.center_y = center_y_;
    for (std::int32_t y = 0; y < height_; ++y) {
        CollisionProbe::Row row{y, width_, -1, std::vector<std::uint64_t>(static_cast<std::size_t>(words_per_row_), 0)};
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::uint64_t v = value(x, y);
            if (v == EMPTY) continue;
            row.first = std::min(row.first, x);
            row.last = x;
            row.words[static_cast<std::size_t>(x >> 5)] |= v << (2 * (x & 31));
        }
        if (row.last >= 0) probe.rows.push_back(std::move(row));
    }
    auto distance = [&](const CollisionProbe::Row& r) { return std::abs(static_cast<std::int64_t>(r.y) - center_y_); };
    // Rows near the centre are tested first. The order affects how soon a collision is found, not
    // whether one is found.
    core::javacompat::stable_sort(probe.rows, [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    return probe;
}

// Returns the 32 cells from x on, cell x in the lowest two bits. x need not be a multiple of 32
// and may be negative; cells that neither a word nor a range covers read as 0.
std::uint64_t Grid::cells32(const Row* row, std::int32_t y, std::int64_t x) const noexcept {
    std::uint64_t bits = 0;
    std::int64_t window_lo = 0;
    std::int64_t window_hi = -1;
    if (row != nullptr && !row->words.empty()) {
        const std::int64_t size = static_cast<std::int64_t>(row->words.size());
        auto word = [&](std::int64_t w) {
            const std::int64_t k = w - row->first_word;
            return k >= 0 && k < size ? row->words[static_cast<std::size_t>(k)] : 0;
        };
        const std::int64_t w = x >> 5;
        const int shift = static_cast<int>(x - (w << 5));
        const std::uint64_t a = word(w);
        // The cells usually straddle two words: x = 40 gives w = 1 and shift = 8, so 24 cells come
        // from word 1 and 8 from word 2. Shift 0 is handled apart because it would shift by 64.
        bits = shift == 0 ? a : (a >> (2 * shift)) | (word(w + 1) << (64 - 2 * shift));
        window_lo = row->first_word * 32;
        window_hi = (row->first_word + size) * 32 - 1;
    }
    // Cells outside the word window are weakly blocked where a range says so.
    const std::int64_t last = x + 31;
    if (x >= window_lo && last <= window_hi) return bits;
    if ((row == nullptr || row->weak.items().empty()) && columns_.empty()) return bits;
    auto mark = [&](std::int64_t c) { bits |= 2ULL << (2 * (c - x)); };
    if (window_lo > window_hi) {
        for_each_weak(row, y, x, last, mark);
    } else {
        // Ranges are consulted only outside the window. Inside it, a range may still cover a
        // BLOCKED cell, and marking that would hide it from blocked_cells.
        if (x < window_lo) for_each_weak(row, y, x, std::min(last, window_lo - 1), mark);
        if (last > window_hi) for_each_weak(row, y, std::max(x, window_hi + 1), last, mark);
    }
    return bits;
}

// Compares 32 cells at a time, shifting the probe's words to their place in this grid. It updates
// last_collision in the probe, so one probe must not be used by two threads at once.
bool Grid::cells_collide(CollisionProbe& probe, std::int32_t x, std::int32_t y) const noexcept {
    const std::int32_t ox = wrap_add(wrap_sub(x, probe.center_x), center_x_);
    const std::int32_t oy = wrap_sub(wrap_add(y, center_y_), probe.center_y);
    auto row_collides = [&](const CollisionProbe::Row& source) {
        const std::int32_t ty = wrap_add(oy, source.y);
        // Cells landing outside the grid never collide.
        if (ty < 0 || ty >= height_) return false;
        const Row* row = stored_row(ty);
        for (std::size_t k = static_cast<std::size_t>(source.first >> 5); k <= static_cast<std::size_t>(source.last >> 5); ++k) {
            const std::int64_t tx = static_cast<std::int64_t>(ox) + static_cast<std::int64_t>(k) * 32;
            // Cuts off cells beyond the left and right edges: tx = -3 gives lo = 3, and with width
            // 10, tx = 0 gives hi = 9.
            const std::int64_t lo = std::max<std::int64_t>(0, -tx);
            const std::int64_t hi = std::min<std::int64_t>(31, static_cast<std::int64_t>(width_) - 1 - tx);
            if (lo > hi) continue;
            const std::uint64_t inside = cell_mask(static_cast<int>(lo), static_cast<int>(hi));
            const std::uint64_t s = source.words[k] & (inside | (inside << 1));
            if (s == 0) continue;
            const std::uint64_t t = cells32(row, ty, tx);
            const std::uint64_t s_any = (s | (s >> 1)) & LOW_BITS;
            const std::uint64_t t_any = (t | (t >> 1)) & LOW_BITS;
            if ((s_any & blocked_cells(t)) != 0 || (blocked_cells(s) & t_any) != 0) return true;
        }
        return false;
    };
    // The row that collided last is tried first, which can end the test early when nearby
    // positions are probed in turn. The size check covers a probe without rows.
    if (probe.last_collision < probe.rows.size() && row_collides(probe.rows[probe.last_collision])) return true;
    for (std::size_t i = 0; i < probe.rows.size(); ++i) {
        if (i != probe.last_collision && row_collides(probe.rows[i])) {
            probe.last_collision = i;
            return true;
        }
    }
    return false;
}

bool Grid::intersects_with_center_based_grid(const Grid& other, std::int32_t x, std::int32_t y) const {
    if (other.width_ <= 0 || other.height_ <= 0) return false;
    CollisionProbe probe = other.collision_probe();
    return cells_collide(probe, x, y);
}

// Builds a new probe on each call. To test many positions of one polyomino, build the probe once
// and use the overload that takes it.
bool Grid::intersects_with_center_based(const Polyomino& polyomino, std::int32_t x, std::int32_t y) const {
    CollisionProbe probe = polyomino.grid.collision_probe();
    return intersects_with_center_based(polyomino, probe, x, y);
}

// The probe must come from this polyomino's grid, unchanged since then. After the cells, each
// extension strip is tested at the position that add_filled_cells_from would record, and only
// BLOCKED cells in it count, so strips may cross weakly blocked cells.
bool Grid::intersects_with_center_based(const Polyomino& polyomino, CollisionProbe& probe, std::int32_t x,
                                        std::int32_t y) const {
    if (polyomino.grid.width() > 0 && polyomino.grid.height() > 0 &&
        cells_collide(probe, x, y)) {
        return true;
    }
    const CellPosition p{wrap_sub(wrap_add(x, center_x_), polyomino.grid.center_x()),
                         wrap_sub(wrap_add(y, center_y_), polyomino.grid.center_y())};
    for (const Extension& extension : polyomino.extensions) {
        const StripArea a = strip_area(*this, polyomino, extension, p);
        if (area_holds_blocked(a.x1, a.y1, a.x2, a.y2)) return true;
    }
    return false;
}

// Draws the grid with the last digit of each column and row number as headings. Cells holding
// neither EMPTY nor BLOCKED print as '0'. A 3 by 1 grid with its middle cell blocked gives " 012",
// then "0_X_" on the next line.
std::string Grid::java_to_string() const {
    std::string text = " ";
    for (std::int32_t x = 0; x < width_; ++x) text += static_cast<char>('0' + x % 10);
    for (std::int32_t y = 0; y < height_; ++y) {
        text += '\n';
        text += static_cast<char>('0' + y % 10);
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::uint8_t cell = value(x, y);
            text += cell == EMPTY ? '_' : cell == BLOCKED ? 'X' : '0';
        }
    }
    return text;
}

}  // namespace morvik::alg_common::polyomino
