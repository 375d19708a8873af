// The cell system: minimum sizes, strip and grid layout, label layout and typed access.
#include <gtest/gtest.h>

#include "alg_common/nodespacing/cell_system.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;
using namespace morvik::alg_common::nodespacing::cellsystem;

using Cells = CellSystem<LabelId>;

// Adds a leaf cell whose content needs w x h and returns the id the system gives it. Spacing lists
// top, bottom, left, right, so {0, 0, 4, 4} adds 8 to the width and nothing to the height. One
// flag drives both axes: with contributes = false the cell counts for neither the width nor the
// height of its container.
CellId atomic(Cells& cells, double w, double h, Spacing padding = {}, bool contributes = true) {
    Cells::Cell c;
    c.padding = padding;
    c.contributes_to_min_width = contributes;
    c.contributes_to_min_height = contributes;
    c.kind = AtomicCell{KVector{w, h}};
    return cells.add(std::move(c));
}

// Builds a row (horizontal) or a column from up to three children. The slots hold ids, so the
// children must already be in the same system; std::nullopt leaves a slot empty. The container
// gets no rect here, so a test sets one before laying out the children.
CellId strip(Cells& cells, bool horizontal, double gap, bool symmetrical, std::optional<CellId> begin,
             std::optional<CellId> center, std::optional<CellId> end, Spacing padding = {}) {
    Cells::Cell c;
    c.padding = padding;
    StripContainerCell s = StripContainerCell::make(horizontal, gap, symmetrical);
    s.begin = begin;
    s.center = center;
    s.end = end;
    c.kind = s;
    return cells.add(std::move(c));
}

// Builds a grid without children. Tests fill it afterwards through
// cells.grid(g).cells[row][column], where index 1 is the middle row or column.
CellId grid(Cells& cells, double gap, bool tabular, bool symmetrical, Spacing padding = {}) {
    Cells::Cell c;
    c.padding = padding;
    GridContainerCell g;
    g.gap = gap;
    g.tabular = tabular;
    g.symmetrical = symmetrical;
    c.kind = g;
    return cells.add(std::move(c));
}

// Two kinds of child add nothing: a 10 x 10 cell that does not contribute and a contributing cell
// of 0 x 0. With just these inside, a container drops its own padding of 3 + 3 and its gap of 5 as
// well.
TEST(NodeSpacingCellSystem, EmptyContainersMeasureZeroDespitePadding) {
    Cells cells;
    const Spacing pad{3, 3, 3, 3};
    CellId none = atomic(cells, 10, 10, {}, false);
    CellId zero = atomic(cells, 0, 0);
    CellId row = strip(cells, true, 5, true, none, zero, std::nullopt, pad);
    CellId column = strip(cells, false, 5, true, none, std::nullopt, zero, pad);
    CellId g = grid(cells, 5, false, true, pad);
    cells.grid(g).cells[0][0] = none;
    cells.grid(g).cells[1][1] = zero;
    for (CellId id : {row, column, g}) {
        EXPECT_EQ(cells.min_width(id), 0.0);
        EXPECT_EQ(cells.min_height(id), 0.0);
    }
}

TEST(NodeSpacingCellSystem, ZeroWidthAtomicCellCountsAsNothingInARow) {
    Cells cells;
    // Measured alone this cell is 0 + 4 + 4 = 8 wide, yet the row leaves it out. Counted in both
    // side slots, with gaps, it would make the row 8 + 5 + 20 + 5 + 8 = 46 wide instead of 20.
    CellId padded = atomic(cells, 0, 10, {0, 0, 4, 4});
    CellId center = atomic(cells, 20, 10);
    CellId row = strip(cells, true, 5, false, padded, center, padded);
    EXPECT_EQ(cells.min_width(padded), 8.0);
    EXPECT_EQ(cells.min_width(row), 20.0);  // no gap added for the padded, empty cells
    // Layout divides the container's own rect among the children, so the rect has to be set first.
    // None of the 80 units beyond the row's minimum go to the empty side cells.
    cells.cell(row).rect = {0, 0, 100, 10};
    cells.layout_children_horizontally(row);
    EXPECT_EQ(cells.cell(padded).rect.width, 0.0);

    // As the center cell it still receives the free width.
    Cells other;
    CellId empty_center = atomic(other, 0, 10, {0, 0, 4, 4});
    CellId r = strip(other, true, 5, false, std::nullopt, empty_center, std::nullopt);
    other.cell(r).rect = {0, 0, 100, 10};
    other.layout_children_horizontally(r);
    EXPECT_EQ(other.cell(empty_center).rect.width, 100.0);
}

// The end slot is empty, but a symmetrical row mirrors the begin width of 30 and its gap on that
// side, which gives 80 in total.
TEST(NodeSpacingCellSystem, SymmetricalRowReservesTheBeginWidthOnBothSides) {
    Cells cells;
    CellId begin = atomic(cells, 30, 10);
    CellId center = atomic(cells, 10, 10);
    CellId row = strip(cells, true, 5, true, begin, center, std::nullopt);
    EXPECT_EQ(cells.min_width(row), 30.0 + 5 + 10 + 5 + 30);
}

// The sides and gaps leave 100 - 2 x (20 + 5) = 50 for a center that needs 80. The center keeps
// its minimum and sits at (100 - 80) / 2 = 10, overlapping both neighbours by 10, while they stay
// at the row's edges.
TEST(NodeSpacingCellSystem, OversizedCenterStaysCentred) {
    Cells cells;
    CellId begin = atomic(cells, 20, 10);
    CellId center = atomic(cells, 80, 10);
    CellId end = atomic(cells, 20, 10);
    CellId row = strip(cells, true, 5, false, begin, center, end);
    cells.cell(row).rect = {0, 0, 100, 10};
    cells.layout_children_horizontally(row);
    EXPECT_EQ(cells.cell(center).rect.width, 80.0);
    EXPECT_EQ(cells.cell(center).rect.x, 10.0);
    EXPECT_EQ(cells.cell(begin).rect.x, 0.0);
    EXPECT_EQ(cells.cell(end).rect.x, 80.0);
}

TEST(NodeSpacingCellSystem, ColumnLayoutMirrorsTheRow) {
    Cells cells;
    CellId begin = atomic(cells, 10, 20);
    CellId center = atomic(cells, 10, 10);
    CellId end = atomic(cells, 10, 30);
    // Symmetry raises the begin height from 20 to the end's 30, in the minimum as well as in the
    // layout.
    CellId column = strip(cells, false, 5, true, begin, center, end, {2, 2, 1, 1});
    EXPECT_EQ(cells.min_height(column), 2 + 30 + 5 + 10 + 5 + 30 + 2.0);
    EXPECT_EQ(cells.min_width(column), 1 + 10 + 1.0);
    cells.cell(column).rect = {0, 0, 50, 100};
    // One pass sets x and width, the other y and height. In the height of 100, begin covers 2..32
    // and end 68..98; the gaps of 5 leave 37..63 for the center, so it grows from 10 to 26.
    cells.layout_children_horizontally(column);
    cells.layout_children_vertically(column);
    EXPECT_EQ(cells.cell(begin).rect, (RuvRectangle{1, 2, 48, 30}));
    EXPECT_EQ(cells.cell(end).rect, (RuvRectangle{1, 68, 48, 30}));
    EXPECT_EQ(cells.cell(center).rect, (RuvRectangle{1, 37, 48, 26}));
}

TEST(NodeSpacingCellSystem, MinimumClientAreaBoundsTheMiddleRowAndColumn) {
    Cells cells;
    CellId g = grid(cells, 0, false, true);
    cells.grid(g).min_client_area_size = KVector{30, 40};
    EXPECT_EQ(cells.min_width(g), 30.0);
    EXPECT_EQ(cells.min_height(g), 40.0);
    // Neither a rect smaller than the client area nor a 5 x 5 corner cell lowers the minimum of
    // the middle column and row.
    cells.cell(g).rect = {0, 0, 10, 10};
    CellId corner = atomic(cells, 5, 5);
    cells.grid(g).cells[0][0] = corner;
    EXPECT_EQ(cells.grid_min_width_of_column(cells.grid(g), 1, 0, true), 30.0);
    EXPECT_EQ(cells.grid_min_height_of_row(cells.grid(g), 1, true), 40.0);
}

// The minimum width is 45 in both modes: the tabular grid adds its widest columns, 40 + 5, and the
// other takes its widest row, max(40 + 5, 10 + 5).
TEST(NodeSpacingCellSystem, TabularAndNonTabularGridRows) {
    for (bool tabular : {false, true}) {
        Cells cells;
        CellId g = grid(cells, 0, tabular, false);
        CellId wide = atomic(cells, 40, 10);
        CellId narrow = atomic(cells, 10, 10);
        CellId c0 = atomic(cells, 5, 10);
        CellId c1 = atomic(cells, 5, 10);
        cells.grid(g).cells[0][0] = wide;
        cells.grid(g).cells[0][1] = c0;
        cells.grid(g).cells[2][0] = narrow;
        cells.grid(g).cells[2][1] = c1;
        cells.cell(g).rect = {0, 0, 100, 30};
        cells.layout_children_horizontally(g);
        EXPECT_EQ(cells.cell(c0).rect.x, 40.0);
        // Non-tabular rows use their own column widths; tabular rows share the widest.
        EXPECT_EQ(cells.cell(c1).rect.x, tabular ? 40.0 : 10.0) << tabular;
        EXPECT_EQ(cells.min_width(g), 45.0);
    }
}

// Here the client area comes to {113, 209, 36, 30}. It spans both axes, so both layout passes run
// before it is read.
TEST(NodeSpacingCellSystem, GridRecordsTheFreeMiddleAsClientArea) {
    Cells cells;
    CellId g = grid(cells, 2, false, false, {1, 1, 1, 1});
    CellId left = atomic(cells, 10, 10);
    CellId top = atomic(cells, 10, 6);
    cells.grid(g).cells[1][0] = left;
    cells.grid(g).cells[0][1] = top;
    cells.cell(g).rect = {100, 200, 50, 40};
    cells.layout_children_horizontally(g);
    cells.layout_children_vertically(g);
    const GridContainerCell& gc = cells.grid(g);
    // The client area starts after the left column and the top row.
    EXPECT_EQ(gc.client_area, (RuvRectangle{100 + 1 + 10 + 2, 200 + 1 + 6 + 2, 50 - 2 - 12, 40 - 2 - 8}));
}

// Two node labels, 20 x 10 then 30 x 12, in a label cell set up like `lc` and placed at `rect`:
// the cell's minimum content size and the positions written to the labels.
struct TwoLabels {
    KVector min_content;
    KVector first;
    KVector second;
};

// The label cell is taken by value, so the caller's copy stays without labels. Both labels go in
// before the cell is copied into the system, and add_label is what makes the minimum content size
// grow.
TwoLabels place_two_labels(LabelCell<LabelId> lc, RuvRectangle rect) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    LabelId l1 = b.node_label(n, 20, 10);
    LabelId l2 = b.node_label(n, 30, 12);
    Cells cells;
    Cells::Cell c;
    lc.add_label(l1, {20, 10});
    lc.add_label(l2, {30, 12});
    const KVector min_content = lc.min_content_area_size;
    c.kind = lc;
    c.rect = rect;
    CellId id = cells.add(std::move(c));
    RuvGraphAdapter adapter = b.adapter();
    apply_label_layout(cells, id, adapter);
    return {min_content, b.label_position(l1), b.label_position(l2)};
}

// With horizontal_layout_mode on, labels stack: width max(20, 30), height 10 + 2 + 12 = 24. The
// right edge is 5 + 50 = 55, so the labels start at 35 and 25. The stack ends at 140 and therefore
// starts at 116, with the second label at 116 + 10 + 2 = 128.
TEST(NodeSpacingCellSystem, StackedLabelsAlignedToTheBottom) {
    LabelCell<LabelId> lc;
    lc.gap = 2;
    lc.horizontal_layout_mode = true;
    lc.horizontal_alignment = HorizontalLabelAlignment::Right;
    lc.vertical_alignment = VerticalLabelAlignment::Bottom;
    const TwoLabels placed = place_two_labels(lc, {5, 100, 50, 40});
    EXPECT_EQ(placed.min_content, (KVector{30, 24}));
    EXPECT_EQ(placed.first, (KVector{35, 116}));
    EXPECT_EQ(placed.second, (KVector{25, 128}));
}

// With the mode off, labels share a row 20 + 4 + 30 = 54 wide, starting at (100 - 54) / 2 = 23.
// Vertically each label is centred by its own height: (20 - 10) / 2 = 5 and (20 - 12) / 2 = 4. No
// alignment is set, so centring is the default on both axes.
TEST(NodeSpacingCellSystem, LabelsInARowCentred) {
    LabelCell<LabelId> lc;
    lc.gap = 4;
    lc.horizontal_layout_mode = false;
    const TwoLabels placed = place_two_labels(lc, {0, 0, 100, 20});
    EXPECT_EQ(placed.min_content, (KVector{54, 12}));
    EXPECT_EQ(placed.first, (KVector{23, 5}));
    EXPECT_EQ(placed.second, (KVector{47, 4}));
}

// Ids count up from 0 in the order of adding, so the messages name the atomic cell 0 and the strip
// 1. Id 7 lies beyond both and fails with a different message from a cell of the wrong kind.
TEST(NodeSpacingCellSystem, TypedAccessAborts) {
    Cells cells;
    CellId a = atomic(cells, 1, 1);
    CellId s = strip(cells, true, 0, true, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(abort_text([&] { (void)cells.label(a); }), "cell 0 is not a LabelCell");
    EXPECT_EQ(abort_text([&] { (void)cells.grid(a); }), "cell 0 is not a GridContainerCell");
    EXPECT_EQ(abort_text([&] { (void)cells.strip(a); }), "cell 0 is not a StripContainerCell");
    EXPECT_EQ(abort_text([&] { (void)cells.atomic(s); }), "cell 1 is not an AtomicCell");
    EXPECT_EQ(abort_text([&] { cells.layout_children_horizontally(a); }), "cell 0 is not a container cell");
    EXPECT_EQ(abort_text([&] { (void)cells.min_width(CellId{7}); }), "cell 7 does not exist");
}

}  // namespace
