// The box model of node spacing: atomic, label, strip and grid cells addressed by index.
//
// Minimum sizes are computed bottom-up from the cells' content and padding; rectangles are
// assigned top-down, each container placing its children inside its own rectangle. The cell
// structure is built by node spacing itself and is at most a few levels deep, so the
// recursive measures below never go deeper than that.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "alg_common/nodespacing/label_alignment.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"
#include "graph/id.hpp"
#include "graph/spacing.hpp"
#include "fail.hpp"

namespace morvik::alg_common::nodespacing::cellsystem {

using graph::KVector;
using graph::RuvRectangle;
using graph::Spacing;

// Index of a cell in its cell system; stays valid for the cell system's lifetime.
struct CellTag { static constexpr const char* name = "CellId"; };
using CellId = graph::Id<CellTag>;

constexpr std::uint32_t index_of(CellId id) noexcept { return id.value; }

// A leaf whose minimum content size is stored, not measured. A size of 0 in one direction makes a
// grid, or a strip along its own axis, count the cell as 0 there, even when the cell has padding.
struct AtomicCell {
    KVector min_content_area_size{0.0, 0.0};
};

// A leaf holding an ordered group of labels. Set the gap and the layout mode before the first
// add_label, because each call folds them into the content size and later changes are not applied
// to labels already added.
template <class LabelId>
struct LabelCell {
    std::vector<LabelId> labels;
    // Space between two consecutive labels.
    double gap = 0.0;
    KVector min_content_area_size{0.0, 0.0};
    // True stacks the labels from top to bottom, false lines them up from left to right.
    bool horizontal_layout_mode = true;
    HorizontalLabelAlignment horizontal_alignment = HorizontalLabelAlignment::Center;
    VerticalLabelAlignment vertical_alignment = VerticalLabelAlignment::Center;

    // Appends a label of the given size, growing the content area as the layout mode says.
    void add_label(LabelId label, const KVector& size) {
        // Emptiness is read before the push, so the gap is added only from the second label on.
        // Two stacked labels of 30 x 10 and 20 x 10 with gap 2 give a content area of 30 x 22;
        // side by side they give 52 x 10.
        const bool first = labels.empty();
        labels.push_back(label);
        if (horizontal_layout_mode) {
            min_content_area_size.x = std::fmax(min_content_area_size.x, size.x);
            min_content_area_size.y += size.y;
            if (!first) min_content_area_size.y += gap;
        } else {
            min_content_area_size.x += size.x;
            if (!first) min_content_area_size.x += gap;
            min_content_area_size.y = std::fmax(min_content_area_size.y, size.y);
        }
    }
};

// Up to three slots along one axis. The outer slots sit at the two ends with their minimum extent
// and the center slot takes what is left; across the axis each slot fills the padded rectangle.
struct StripContainerCell {
    std::optional<CellId> begin;
    std::optional<CellId> center;
    std::optional<CellId> end;
    // Space between the center slot and a neighbour slot of positive extent.
    double gap = 0.0;
    // True: a row (slots left to right); false: a column (slots top to bottom).
    bool horizontal = true;
    // The begin and end slots receive the same extent along the strip.
    bool symmetrical = true;

    // The order is relied on: symmetrise evens out indices 0 and 2, so begin and end must stay on
    // the outside.
    std::array<std::optional<CellId>, 3> slots() const { return {begin, center, end}; }

    // An empty strip.
    static StripContainerCell make(bool horizontal, double gap, bool symmetrical) {
        StripContainerCell s;
        s.horizontal = horizontal;
        s.gap = gap;
        s.symmetrical = symmetrical;
        return s;
    }
};

// Nine optional slots in three rows and three columns. The outer columns and rows keep their
// minimum extents at the borders, and the middle ones absorb the remaining space.
struct GridContainerCell {
    // [row][column], row 0 at the top, column 0 at the left.
    std::array<std::array<std::optional<CellId>, 3>, 3> cells{};
    // Lower bound for the middle row's height and the middle column's width.
    std::optional<KVector> min_client_area_size;
    double gap = 0.0;
    // The free middle area recorded by the last layout.
    RuvRectangle client_area{0.0, 0.0, 0.0, 0.0};
    // True: one set of column widths serves all three rows. False: each row works out its own
    // widths, so column borders may differ from row to row. Row heights are shared either way.
    bool tabular = false;
    bool symmetrical = true;
    // Affects only min_width and min_height; the layout still makes room for the outer cells.
    bool only_center_cell_contributes = false;
};

// One cell of any kind with the data the kinds share. The minimum size flows from `kind` and
// `padding` up to the parent, and the parent's layout writes `rect`.
template <class LabelId>
struct CellData {
    Spacing padding{0.0, 0.0, 0.0, 0.0};
    // A cell without a parent needs its rectangle set from outside before its children are laid
    // out, since the layout reads it.
    RuvRectangle rect{0.0, 0.0, 0.0, 0.0};
    // Both flags matter only to a parent's minimum size and start out false, so a new cell is
    // normally left out of it until they are set; layout ignores them.
    bool contributes_to_min_width = false;
    bool contributes_to_min_height = false;
    std::variant<AtomicCell, LabelCell<LabelId>, StripContainerCell, GridContainerCell> kind;
};

namespace detail {

inline std::string cell_kind_message(CellId id, const char* what) {
    return "cell " + std::to_string(index_of(id)) + what;
}

// Aborts on a cell id the system never handed out; kept out of line so the check itself inlines.
[[noreturn, gnu::cold, gnu::noinline]] inline void missing_cell(CellId id) {
    fail("cell " + std::to_string(index_of(id)) + " does not exist");
}

// Sum of the positive extents plus one gap between each two of them.
inline double positive_sum(double a, double b, double c, double gap) {
    // Zero extents count as absent and bring no gap: 10, 0 and 20 with gap 5 give 35, and a single
    // 10 gives 10.
    double sum = 0.0;
    int count = 0;
    for (double v : {a, b, c}) {
        if (v > 0.0) {
            sum += v;
            ++count;
        }
    }
    if (count >= 2) sum += gap * static_cast<double>(count - 1);
    return sum;
}

}  // namespace detail

// Owns the cells in one vector; containers refer to their children by id. A layout run needs the
// cells added and the root's rectangle set; the minimum sizes can be read before that to choose
// the rectangle. The horizontal pass writes x and width, the vertical one y and height, so neither
// depends on the other.
template <class LabelId>
class CellSystem {
public:
    using Cell = CellData<LabelId>;

    // The id is the index in the vector, and nothing is removed, so ids stay valid. References
    // obtained from cell() may not: growing the vector can move the cells.
    CellId add(Cell cell) {
        cells_.push_back(std::move(cell));
        return CellId{static_cast<std::uint32_t>(cells_.size() - 1)};
    }

    std::size_t size() const noexcept { return cells_.size(); }
    void reserve(std::size_t n) { cells_.reserve(n); }

    Cell& cell(CellId id) {
        check(id);
        return cells_[index_of(id)];
    }
    const Cell& cell(CellId id) const {
        check(id);
        return cells_[index_of(id)];
    }

    // Typed access; a cell of another kind is a broken invariant.
    AtomicCell& atomic(CellId id) { return typed<AtomicCell>(id, " is not an AtomicCell"); }
    const AtomicCell& atomic(CellId id) const { return typed<AtomicCell>(id, " is not an AtomicCell"); }
    const LabelCell<LabelId>& label(CellId id) const { return typed<LabelCell<LabelId>>(id, " is not a LabelCell"); }
    LabelCell<LabelId>& label_mut(CellId id) { return typed<LabelCell<LabelId>>(id, " is not a LabelCell"); }
    StripContainerCell& strip(CellId id) { return typed<StripContainerCell>(id, " is not a StripContainerCell"); }
    const StripContainerCell& strip(CellId id) const {
        return typed<StripContainerCell>(id, " is not a StripContainerCell");
    }
    GridContainerCell& grid(CellId id) { return typed<GridContainerCell>(id, " is not a GridContainerCell"); }
    const GridContainerCell& grid(CellId id) const {
        return typed<GridContainerCell>(id, " is not a GridContainerCell");
    }

    // An AtomicCell whose content width (height) is 0.
    bool is_empty_atomic_in_width(CellId id) const {
        // Only the content counts, so a cell with padding but zero content width is still empty;
        // labels and containers never are.
        const auto* a = std::get_if<AtomicCell>(&cell(id).kind);
        return a != nullptr && a->min_content_area_size.x == 0.0;
    }
    bool is_empty_atomic_in_height(CellId id) const {
        const auto* a = std::get_if<AtomicCell>(&cell(id).kind);
        return a != nullptr && a->min_content_area_size.y == 0.0;
    }

    // Works bottom-up by recursion into the contained cells. Leaves always include their padding,
    // while a container without content reports 0 and drops its padding too, so it takes no space
    // in its parent.
    double min_width(CellId id) const {
        const Cell& c = cell(id);
        if (const auto* a = std::get_if<AtomicCell>(&c.kind)) {
            return c.padding.left + a->min_content_area_size.x + c.padding.right;
        }
        if (const auto* l = std::get_if<LabelCell<LabelId>>(&c.kind)) {
            return c.padding.left + l->min_content_area_size.x + c.padding.right;
        }
        double content = 0.0;
        if (const auto* s = std::get_if<StripContainerCell>(&c.kind)) {
            content = s->horizontal ? row_strip_content_width(*s) : column_strip_content_width(*s);
        } else {
            const auto& g = std::get<GridContainerCell>(c.kind);
            // A given client area size replaces the center cell's own width here rather than
            // acting as a lower bound, and the center cell's contribution flag is not consulted.
            if (g.only_center_cell_contributes) {
                if (g.min_client_area_size) {
                    content = g.min_client_area_size->x;
                } else if (g.cells[1][1]) {
                    content = min_width(*g.cells[1][1]);
                } else {
                    return 0.0;
                }
            } else if (g.tabular) {
                // Each column takes its widest cell over all rows before summing. Symmetrical rows
                // of 10, 20, 10 and 30, 5, 30 without gap need 30 + 20 + 30 = 80 here, but only 65
                // in the branch below, where the widest single row decides.
                std::array<double, 3> w{};
                for (int col = 0; col < 3; ++col) w[col] = grid_min_width_of_column(g, col, std::nullopt, true);
                symmetrise(g.symmetrical, w);
                content = detail::positive_sum(w[0], w[1], w[2], g.gap);
            } else {
                for (int row = 0; row < 3; ++row) {
                    std::array<double, 3> w{};
                    for (int col = 0; col < 3; ++col) w[col] = grid_min_width_of_column(g, col, row, true);
                    symmetrise(g.symmetrical, w);
                    content = std::fmax(content, detail::positive_sum(w[0], w[1], w[2], g.gap));
                }
            }
        }
        return content > 0.0 ? c.padding.left + content + c.padding.right : 0.0;
    }

    // Mirrors min_width, except that the tabular flag plays no part: the cells of one row share
    // its height in both modes.
    double min_height(CellId id) const {
        const Cell& c = cell(id);
        if (const auto* a = std::get_if<AtomicCell>(&c.kind)) {
            return c.padding.top + a->min_content_area_size.y + c.padding.bottom;
        }
        if (const auto* l = std::get_if<LabelCell<LabelId>>(&c.kind)) {
            return c.padding.top + l->min_content_area_size.y + c.padding.bottom;
        }
        double content = 0.0;
        if (const auto* s = std::get_if<StripContainerCell>(&c.kind)) {
            content = s->horizontal ? row_strip_content_height(*s) : column_strip_content_height(*s);
        } else {
            const auto& g = std::get<GridContainerCell>(c.kind);
            if (g.only_center_cell_contributes) {
                if (g.min_client_area_size) {
                    content = g.min_client_area_size->y;
                } else if (g.cells[1][1]) {
                    content = min_height(*g.cells[1][1]);
                } else {
                    return 0.0;
                }
            } else {
                std::array<double, 3> h{};
                for (int row = 0; row < 3; ++row) h[row] = grid_min_height_of_row(g, row, true);
                symmetrise(g.symmetrical, h);
                content = detail::positive_sum(h[0], h[1], h[2], g.gap);
            }
        }
        return content > 0.0 ? c.padding.top + content + c.padding.bottom : 0.0;
    }

    // Width of one column for one row, or (no row) for all rows.
    double grid_min_width_of_column(const GridContainerCell& g, int column, std::optional<int> row,
                                    bool only_contributing) const {
        double result = 0.0;
        if (row) {
            result = grid_cell_width(g.cells[*row][column], only_contributing);
        } else {
            for (int r = 0; r < 3; ++r) result = std::fmax(result, grid_cell_width(g.cells[r][column], only_contributing));
        }
        if (column == 1 && g.min_client_area_size) result = std::fmax(result, g.min_client_area_size->x);
        return result;
    }

    double grid_min_height_of_row(const GridContainerCell& g, int row, bool only_contributing) const {
        double result = 0.0;
        for (int col = 0; col < 3; ++col) {
            const auto& slot = g.cells[row][col];
            if (!slot) continue;
            double v = 0.0;
            if (!(only_contributing && !cell(*slot).contributes_to_min_height) && !is_empty_atomic_in_height(*slot)) {
                v = min_height(*slot);
            }
            result = std::fmax(result, v);
        }
        if (row == 1 && g.min_client_area_size) result = std::fmax(result, g.min_client_area_size->y);
        return result;
    }

    // The three column widths of a grid for one row or all rows, counting every cell.
    std::array<double, 3> grid_min_column_widths(const GridContainerCell& g, std::optional<int> row) const {
        // Layout asks for these widths and counts cells without the contribution flag too. Their
        // sum can therefore exceed a rectangle that was sized from min_width, and the free space
        // in the row layout may turn negative.
        std::array<double, 3> w{};
        for (int col = 0; col < 3; ++col) w[col] = grid_min_width_of_column(g, col, row, false);
        symmetrise(g.symmetrical, w);
        return w;
    }

    // Sets x and width of the children from this cell's own x and width, which must be final by
    // now. Strips go on into nested containers; a grid sets just the rectangles of its direct
    // cells. Fails for leaf cells.
    void layout_children_horizontally(CellId id) {
        const Cell& c = cell(id);
        if (std::holds_alternative<StripContainerCell>(c.kind)) {
            const StripContainerCell s = std::get<StripContainerCell>(c.kind);
            const RuvRectangle rect = c.rect;
            const Spacing pad = c.padding;
            if (!s.horizontal) {
                for (const auto& slot : s.slots()) {
                    if (!slot) continue;
                    Cell& child = cell(*slot);
                    child.rect.x = rect.x + pad.left;
                    child.rect.width = rect.width - pad.left - pad.right;
                }
            } else {
                const double wb = strip_slot_width(s.begin);
                const double wc = strip_slot_width(s.center);
                double we = strip_slot_width(s.end);
                double wb_sym = wb;
                // Both outer slots get the larger width, and an unoccupied side is reserved as
                // well, which keeps the center slot in the middle of the padded strip.
                if (s.symmetrical) wb_sym = we = std::fmax(wb, we);
                if (s.begin) {
                    cell(*s.begin).rect.x = rect.x + pad.left;
                    cell(*s.begin).rect.width = wb_sym;
                }
                if (s.end) {
                    cell(*s.end).rect.x = rect.x + rect.width - pad.right - we;
                    cell(*s.end).rect.width = we;
                }
                double free = rect.width - pad.left - pad.right;
                if (wb_sym > 0.0) free -= s.gap + wb_sym;
                if (we > 0.0) free -= s.gap + we;
                if (s.center) {
                    // The center slot never shrinks below its minimum. With an inner width of 100,
                    // gap 5 and outer slots of 20, free is 50 and the slot spans 25 to 75. If it
                    // needs 60, half of the excess goes to each side and it spans 20 to 80, using
                    // up the gaps.
                    const double width = std::fmax(wc, free);
                    const double lead = wb_sym > 0.0 ? s.gap + wb_sym : wb_sym;
                    cell(*s.center).rect.x = rect.x + pad.left + lead - (width - free) / 2.0;
                    cell(*s.center).rect.width = width;
                }
            }
            // Nested containers read their own rectangle, so they can start only after it has been
            // set above.
            for (const auto& slot : s.slots()) {
                if (slot && is_container(*slot)) layout_children_horizontally(*slot);
            }
        } else if (std::holds_alternative<GridContainerCell>(c.kind)) {
            const GridContainerCell& g = std::get<GridContainerCell>(c.kind);
            if (g.tabular) {
                const std::array<double, 3> widths = grid_min_column_widths(g, std::nullopt);
                for (int row = 0; row < 3; ++row) grid_apply_widths_to_row(id, row, widths);
            } else {
                for (int row = 0; row < 3; ++row) {
                    grid_apply_widths_to_row(id, row, grid_min_column_widths(grid(id), row));
                }
            }
        } else {
            fail(detail::cell_kind_message(id, " is not a container cell"));
        }
    }

    // Counterpart of layout_children_horizontally for y and height; the strip cases swap roles, as
    // the slots of a row now fill the cross direction. The cell's own y and height must be set.
    void layout_children_vertically(CellId id) {
        const Cell& c = cell(id);
        if (std::holds_alternative<StripContainerCell>(c.kind)) {
            const StripContainerCell s = std::get<StripContainerCell>(c.kind);
            const RuvRectangle rect = c.rect;
            const Spacing pad = c.padding;
            if (s.horizontal) {
                for (const auto& slot : s.slots()) {
                    if (!slot) continue;
                    Cell& child = cell(*slot);
                    child.rect.y = rect.y + pad.top;
                    child.rect.height = rect.height - pad.top - pad.bottom;
                }
            } else {
                double hb = strip_slot_height(s.begin);
                const double hc = strip_slot_height(s.center);
                double he = strip_slot_height(s.end);
                if (s.symmetrical) hb = he = std::fmax(hb, he);
                if (s.begin) {
                    cell(*s.begin).rect.y = rect.y + pad.top;
                    cell(*s.begin).rect.height = hb;
                }
                if (s.end) {
                    cell(*s.end).rect.y = rect.y + rect.height - pad.bottom - he;
                    cell(*s.end).rect.height = he;
                }
                double free = rect.height - pad.top - pad.bottom;
                if (hb > 0.0) free -= s.gap + hb;
                if (he > 0.0) free -= s.gap + he;
                if (s.center) {
                    // Example with an empty center: inner height 25, gap 5 and outer slots of 10
                    // leave free at 25 - 15 - 15 = -5. The height becomes 0 and the offset from
                    // the top is 15 - 2.5 = 12.5, the middle of the gap between the outer slots.
                    const double height = std::fmax(hc, free);
                    const double lead = hb > 0.0 ? s.gap + hb : hb;
                    cell(*s.center).rect.y = rect.y + pad.top + lead - (height - free) / 2.0;
                    cell(*s.center).rect.height = height;
                }
            }
            for (const auto& slot : s.slots()) {
                if (slot && is_container(*slot)) layout_children_vertically(*slot);
            }
        } else if (std::holds_alternative<GridContainerCell>(c.kind)) {
            const RuvRectangle rect = c.rect;
            const Spacing pad = c.padding;
            const GridContainerCell& g = std::get<GridContainerCell>(c.kind);
            std::array<double, 3> heights{};
            // Contribution flags are ignored, as in the horizontal pass, so cells left out of the
            // minimum height get room too.
            for (int row = 0; row < 3; ++row) heights[row] = grid_min_height_of_row(g, row, false);
            symmetrise(g.symmetrical, heights);
            const double gap = g.gap;
            const double top = rect.y + pad.top;
            // The outer rows are placed before the gap is added to their heights below; with the
            // later values the cells would come out too tall.
            grid_apply_height_to_row(id, 0, top, heights[0]);
            grid_apply_height_to_row(id, 2, rect.y + rect.height - pad.bottom - heights[2], heights[2]);
            double free = rect.height - pad.top - pad.bottom;
            if (heights[0] > 0.0) {
                heights[0] += gap;
                free -= heights[0];
            }
            if (heights[2] > 0.0) {
                heights[2] += gap;
                free -= heights[2];
            }
            heights[1] = std::fmax(heights[1], free);
            const double middle_y = top + heights[0] - (heights[1] - free) / 2.0;
            GridContainerCell& gm = grid(id);
            // The client area is the free middle band: it starts where the middle row starts.
            gm.client_area.height = std::fmax(free, 0.0);
            gm.client_area.y = middle_y;
            grid_apply_height_to_row(id, 1, middle_y, heights[1]);
        } else {
            fail(detail::cell_kind_message(id, " is not a container cell"));
        }
    }

    // Places the three columns of one row of a grid; `widths` is a working copy.
    void grid_apply_widths_to_row(CellId id, int row, std::array<double, 3> widths) {
        const Cell& c = cell(id);
        const RuvRectangle rect = c.rect;
        const Spacing pad = c.padding;
        const double gap = grid(id).gap;
        const double left = rect.x + pad.left;
        grid_apply_width_to_column(id, row, 0, left, widths[0]);
        grid_apply_width_to_column(id, row, 2, rect.x + rect.width - pad.right - widths[2], widths[2]);
        double free = rect.width - pad.left - pad.right;
        if (widths[0] > 0.0) {
            widths[0] += gap;
            free -= widths[0];
        }
        if (widths[2] > 0.0) {
            widths[2] += gap;
            free -= widths[2];
        }
        // With an inner width of 100, gap 5 and border columns of 30 and 0, free is 65 and a
        // middle column with minimum 10 grows to 65, starting at 35.
        widths[1] = std::fmax(widths[1], free);
        const double middle_x = left + widths[0] - (widths[1] - free) / 2.0;
        // The rows may have different middle columns when the grid is not tabular, so the middle
        // row alone defines the client area's width. Negative free space is recorded as width 0.
        if (row == 1) {
            // The client area is the free middle band: it starts where the middle column starts.
            GridContainerCell& g = grid(id);
            g.client_area.width = std::fmax(free, 0.0);
            g.client_area.x = middle_x;
        }
        grid_apply_width_to_column(id, row, 1, middle_x, widths[1]);
    }

    void grid_apply_width_to_column(CellId id, int row, int column, double x, double width) {
        const auto slot = grid(id).cells[row][column];
        if (!slot) return;
        Cell& child = cell(*slot);
        child.rect.x = x;
        child.rect.width = width;
    }

    void grid_apply_height_to_row(CellId id, int row, double y, double height) {
        const auto row_cells = grid(id).cells[row];
        for (const auto& slot : row_cells) {
            if (!slot) continue;
            Cell& child = cell(*slot);
            child.rect.y = y;
            child.rect.height = height;
        }
    }

    // Tells which children may be passed on to the layout methods, as those fail for atomic and
    // label cells.
    bool is_container(CellId id) const {
        const Cell& c = cell(id);
        return std::holds_alternative<StripContainerCell>(c.kind) || std::holds_alternative<GridContainerCell>(c.kind);
    }

private:
    std::vector<Cell> cells_;

    void check(CellId id) const {
        if (index_of(id) >= cells_.size()) [[unlikely]] detail::missing_cell(id);
    }

    template <class T>
    T& typed(CellId id, const char* what) {
        T* t = std::get_if<T>(&cell(id).kind);
        if (t == nullptr) fail(detail::cell_kind_message(id, what));
        return *t;
    }
    template <class T>
    const T& typed(CellId id, const char* what) const {
        const T* t = std::get_if<T>(&cell(id).kind);
        if (t == nullptr) fail(detail::cell_kind_message(id, what));
        return *t;
    }

    // Evens out the outer values to the larger one and leaves the middle alone: 10, 50, 30 becomes
    // 30, 50, 30.
    static void symmetrise(bool symmetrical, std::array<double, 3>& v) {
        if (symmetrical) v[0] = v[2] = std::fmax(v[0], v[2]);
    }

    double grid_cell_width(const std::optional<CellId>& slot, bool only_contributing) const {
        if (!slot) return 0.0;
        if (only_contributing && !cell(*slot).contributes_to_min_width) return 0.0;
        // This test must come before min_width, which would return an empty atomic cell's padding.
        if (is_empty_atomic_in_width(*slot)) return 0.0;
        return min_width(*slot);
    }

    // Row strip: a slot counts when occupied, contributing and not empty atomic in width.
    double row_strip_content_width(const StripContainerCell& s) const {
        std::array<double, 3> w{};
        const auto slots = s.slots();
        for (int i = 0; i < 3; ++i) {
            const auto& slot = slots[i];
            if (slot && cell(*slot).contributes_to_min_width && !is_empty_atomic_in_width(*slot)) {
                w[i] = min_width(*slot);
            }
        }
        // Evening out before summing means that a lone begin slot is counted on both sides: begin
        // 20, center 50 and gap 5 give 20 + 5 + 50 + 5 + 20 = 100.
        symmetrise(s.symmetrical, w);
        return detail::positive_sum(w[0], w[1], w[2], s.gap);
    }

    // The slots lie below each other, so the widest decides and no gap is added. Empty atomic
    // cells are not skipped, so their padding counts in this direction.
    double column_strip_content_width(const StripContainerCell& s) const {
        double result = 0.0;
        for (const auto& slot : s.slots()) {
            if (slot && cell(*slot).contributes_to_min_width) result = std::fmax(result, min_width(*slot));
        }
        return result;
    }

    double row_strip_content_height(const StripContainerCell& s) const {
        double result = 0.0;
        for (const auto& slot : s.slots()) {
            if (slot && cell(*slot).contributes_to_min_height) result = std::fmax(result, min_height(*slot));
        }
        return result;
    }

    double column_strip_content_height(const StripContainerCell& s) const {
        std::array<double, 3> h{};
        const auto slots = s.slots();
        for (int i = 0; i < 3; ++i) {
            const auto& slot = slots[i];
            if (slot && cell(*slot).contributes_to_min_height && !is_empty_atomic_in_height(*slot)) {
                h[i] = min_height(*slot);
            }
        }
        symmetrise(s.symmetrical, h);
        return detail::positive_sum(h[0], h[1], h[2], s.gap);
    }

    // Extent of a strip slot for layout: contribution flags are not consulted.
    double strip_slot_width(const std::optional<CellId>& slot) const {
        // Empty atomic cells get no width, and with it no gap, as in the minimum width of a row
        // strip.
        if (!slot || is_empty_atomic_in_width(*slot)) return 0.0;
        return min_width(*slot);
    }
    double strip_slot_height(const std::optional<CellId>& slot) const {
        if (!slot || is_empty_atomic_in_height(*slot)) return 0.0;
        return min_height(*slot);
    }
};

// Writes the position of every label of a label cell through the adapter, inside the cell's rect.
template <class LabelId, class Adapter>
void apply_label_layout(const CellSystem<LabelId>& cells, CellId id, Adapter& adapter) {
    // The cell must be a label cell, or cells.label() fails, and its rectangle must already be
    // set. The adapter supplies each label's size and receives its position.
    const auto& c = cells.cell(id);
    const LabelCell<LabelId>& l = cells.label(id);
    const RuvRectangle& rect = c.rect;
    const Spacing& pad = c.padding;
    // Two steps: the stack as a whole is placed vertically by its total height, then each label is
    // placed horizontally by its own width. y is the top edge of the next label.
    if (l.horizontal_layout_mode) {
        double y = rect.y;
        if (l.vertical_alignment == VerticalLabelAlignment::Bottom) {
            y += rect.height - l.min_content_area_size.y;
        } else if (l.vertical_alignment == VerticalLabelAlignment::Center) {
            y += (rect.height - l.min_content_area_size.y) / 2.0;
        }
        for (const auto& label : l.labels) {
            const KVector size = adapter.get_label_size(label);
            double x = 0.0;
            // Labels are aligned one by one, so those of different width share a left edge, a
            // right edge or a center line.
            switch (l.horizontal_alignment) {
                case HorizontalLabelAlignment::Left: x = rect.x + pad.left; break;
                case HorizontalLabelAlignment::Right: x = rect.x + rect.width - pad.right - size.x; break;
                case HorizontalLabelAlignment::Center: x = rect.x + pad.left + (rect.width - size.x) / 2.0; break;
            }
            adapter.set_label_position(label, KVector{x, y});
            y += size.y + l.gap;
        }
    } else {
        // Here the axes swap: the line of labels is placed horizontally as a block of the summed
        // width, and each label is aligned vertically by its own height.
        double x = rect.x;
        if (l.horizontal_alignment == HorizontalLabelAlignment::Right) {
            x += rect.width - l.min_content_area_size.x;
        } else if (l.horizontal_alignment == HorizontalLabelAlignment::Center) {
            x += (rect.width - l.min_content_area_size.x) / 2.0;
        }
        for (const auto& label : l.labels) {
            const KVector size = adapter.get_label_size(label);
            double y = 0.0;
            switch (l.vertical_alignment) {
                case VerticalLabelAlignment::Top: y = rect.y + pad.top; break;
                case VerticalLabelAlignment::Bottom: y = rect.y + rect.height - pad.bottom - size.y; break;
                case VerticalLabelAlignment::Center: y = rect.y + pad.top + (rect.height - size.y) / 2.0; break;
            }
            adapter.set_label_position(label, KVector{x, y});
            x += size.x + l.gap;
        }
    }
}

}  // namespace morvik::alg_common::nodespacing::cellsystem
