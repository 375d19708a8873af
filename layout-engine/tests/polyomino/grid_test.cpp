// The two-bit polyomino grid: sizes and centres, bounds checks, weak blocking, copying and collision
// tests of placed polyominoes, filling, the debug text, and the sparse store against a dense model.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "abort_text.hpp"
#include "alg_common/polyomino/grid.hpp"
#include "alg_common/polyomino/polyomino.hpp"
#include "split_mix.hpp"

namespace {

using namespace morvik::alg_common::polyomino;

// A grid from rows of characters: '_' EMPTY, 'X' BLOCKED, 'w' WEAKLY_BLOCKED.
Grid grid_of(const std::vector<std::string>& rows) {
    // The width comes from the first row alone, so all rows must have the same length. An empty
    // list gives a 0 x 0 grid instead of reading rows[0].
    Grid g(static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            // A new grid is EMPTY throughout, so '_' needs no write. The third argument of set
            // marks the cell weak and the fourth marks it BLOCKED.
            if (c != '_') g.set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), c == 'w', c == 'X');
        }
    }
    return g;
}

// The cells as rows of '_', 'X', 'w' and '3'.
std::vector<std::string> cells(const Grid& g) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < g.height(); ++y) {
        std::string row;
        // The two-bit cell value is the index into the literal: 0 gives '_', 1 'X', 2 'w'. The
        // value 3, with both bits on, gets its own character so that a broken cell shows in a
        // failed comparison.
        for (std::int32_t x = 0; x < g.width(); ++x) row += "_Xw3"[g.retrieve(x, y)];
        rows.push_back(row);
    }
    return rows;
}

TEST(PolyominoGrid, SizesWordsAndCentres) {
    // A 64-bit word holds 32 two-bit cells, so 33 columns is the smallest width that needs a
    // second word. The centre is (size - 1) / 2: 32 / 2 = 16 across and 1 / 2 = 0 down.
    const Polyomino wide(33, 2);
    EXPECT_EQ(wide.grid.words_per_row(), 2);
    EXPECT_EQ(wide.grid.center_x(), 16);
    EXPECT_EQ(wide.grid.center_y(), 0);
    EXPECT_EQ(wide.position, (CellPosition{0, 0}));
    EXPECT_TRUE(wide.extensions.empty());

    const Polyomino none(0, 0);
    // With size 0 the centre is -1 / 2 rounded down, which is -1; C++ integer division would
    // truncate it to 0.
    EXPECT_EQ(none.grid.words_per_row(), 0);
    EXPECT_EQ(none.grid.center_x(), -1);
    EXPECT_EQ(none.grid.center_y(), -1);
    // A grid without words has no readable cell, so even (0, 0) fails the check.
    EXPECT_EQ(abort_text([&] { none.grid.retrieve(0, 0); }),
              "Grid is only of size 0*0. Requested point (0, 0) is out of bounds.");
    EXPECT_EQ(Grid(5, 6).center_x(), 2);
    // An even size has two middle cells and the lower one counts: 6 rows give 5 / 2 = 2, the same
    // as 5 columns give.
    EXPECT_EQ(Grid(5, 6).center_y(), 2);
}

TEST(PolyominoGrid, AddressChecks) {
    // Two words per row hold columns 0 to 63 while the grid ends at column 32. Reads are checked
    // against the words, writes against the width, so 40 can be read, 64 cannot, and 33 cannot be
    // written.
    Grid g(33, 2);
    // A column beyond the width inside the last word reads EMPTY but cannot be written.
    EXPECT_EQ(g.retrieve(40, 1), EMPTY);
    EXPECT_EQ(abort_text([&] { g.set(33, 0, false, true); }),
              "Grid is only of size 33*2. Requested point (33, 0) is out of bounds.");
    EXPECT_EQ(abort_text([&] { g.retrieve(64, 0); }),
              "Grid is only of size 33*2. Requested point (64, 0) is out of bounds.");
    // Rows have no such slack: the first row past the height already fails on reading.
    EXPECT_EQ(abort_text([&] { g.retrieve(0, 2); }), "Grid is only of size 33*2. Requested point (0, 2) is out of bounds.");
    EXPECT_EQ(abort_text([&] { g.set(-1, 0, false, true); }),
              "Grid is only of size 33*2. Requested point (-1, 0) is out of bounds.");
    // An area that leaves the grid aborts at its first outside cell and changes nothing.
    EXPECT_EQ(abort_text([&] { g.weakly_block_area(30, 0, 34, 1); }),
              "Grid is only of size 33*2. Requested point (33, 0) is out of bounds.");
    EXPECT_EQ(abort_text([&] { g.weakly_block_area(0, 1, 3, 2); }),
              "Grid is only of size 33*2. Requested point (0, 2) is out of bounds.");
    // Without a BLOCKED cell the bounds are this fixed value, not a zero size. Its width and
    // height of 2 look like a real box, so only the position tells that nothing was found.
    EXPECT_EQ(g.get_filled_bounds(), (CellBounds{2147483647, 2147483647, 2, 2}));
    // The bounds ignore weak cells and would miss a half-applied area. This cell belongs to the
    // row of the second area that does lie inside the grid, so it would have turned weak if cells
    // were written before the whole area was checked.
    EXPECT_EQ(g.retrieve(0, 1), EMPTY);
}

TEST(PolyominoGrid, FilledBoundsCountOnlyBlockedCells) {
    EXPECT_EQ(grid_of({"w_w", "_ww"}).get_filled_bounds(), (CellBounds{2147483647, 2147483647, 2, 2}));
    EXPECT_EQ(Grid(0, 4).get_filled_bounds(), (CellBounds{2147483647, 2147483647, 2, 2}));
    EXPECT_EQ(grid_of({"____", "_X_w", "__X_"}).get_filled_bounds(), (CellBounds{1, 1, 2, 2}));
    // The two cells lie in different words of their rows, column 70 in the third and column 3 in
    // the first. The box spans 70 - 3 + 1 = 68 columns and 2 - 1 + 1 = 2 rows.
    Grid wide(100, 3);
    wide.set(70, 2, false, true);
    wide.set(3, 1, false, true);
    EXPECT_EQ(wide.get_filled_bounds(), (CellBounds{3, 1, 68, 2}));
}

TEST(PolyominoGrid, WeakBlockingKeepsBlockedCells) {
    Grid g = grid_of({"_X__", "__X_", "____"});
    // Both corners are included: columns 1 to 3 of rows 0 and 1. The two BLOCKED cells in that
    // range stay BLOCKED.
    g.weakly_block_area(1, 0, 3, 1);
    EXPECT_EQ(cells(g), (std::vector<std::string>{"_Xww", "_wXw", "____"}));
    // A reversed range reads nothing, even outside the grid.
    g.weakly_block_area(3, 0, 1, 9);
    g.weakly_block_area(0, 9, 0, 1);
    EXPECT_EQ(cells(g), (std::vector<std::string>{"_Xww", "_wXw", "____"}));
    EXPECT_EQ(g.get_filled_bounds(), (CellBounds{1, 0, 2, 2}));
}

TEST(PolyominoGrid, DebugText) {
    EXPECT_EQ(grid_of({"_X_", "___"}).java_to_string(), " 012\n0_X_\n1___");
    // The second line is row number 0, then 'X' for BLOCKED, then '0' for the weak cell. The debug
    // text therefore differs from the 'w' that cells() writes.
    EXPECT_EQ(grid_of({"Xw"}).java_to_string(), " 01\n0X0");
    EXPECT_EQ(Grid(0, 2).java_to_string(), " \n0\n1");
    EXPECT_EQ(Grid(3, 0).java_to_string(), " 012");
    // Column headings keep only the last digit, so columns 10 and 11 appear as 0 and 1 and each
    // heading stays one character wide.
    EXPECT_EQ(Grid(12, 1).java_to_string(), " 012345678901\n0____________");
}

TEST(PolyominoGrid, FillBlocksWhatIsEnclosedBothWays) {
    Grid ring = grid_of({"XXXX", "X__X", "XwXX", "XXX_"});
    fill_polyomino(ring);
    // Cells with BLOCKED cells on both sides in their row and in their column are filled, the weak
    // one included. The corner (3, 3) has them only to its left and above, so it stays EMPTY.
    EXPECT_EQ(cells(ring), (std::vector<std::string>{"XXXX", "XXXX", "XXXX", "XXX_"}));
    Grid ell = grid_of({"X__", "X__", "XXX"});
    fill_polyomino(ell);
    // Cell (1, 1) has BLOCKED cells to its left and below but none to its right or above, so an
    // open corner is not filled.
    EXPECT_EQ(cells(ell), (std::vector<std::string>{"X__", "X__", "XXX"}));
    // Nothing is asserted afterwards: the call only has to return on a grid without columns.
    Grid empty(0, 3);
    fill_polyomino(empty);
}

TEST(PolyominoGrid, PlacingCopiesCellsAndStrips) {
    Grid packing(10, 8);
    packing.set(9, 2, false, true);
    Polyomino p(3, 4);
    for (std::int32_t y = 0; y < 4; ++y) p.grid.set(1, y, false, true);
    // The strip's range counts from the polyomino's first row, not from its centre. With the
    // polyomino placed at row 1, offsets 1 and 2 become rows 2 and 3 of the packing grid.
    p.extensions.push_back({Direction::EAST, 1, 2});
    // Centre (1, 1) of the polyomino on centre (4, 3) moved by (0, -1): cell (0, 0) lands on (3, 1).
    packing.add_filled_cells_from(p, 0, -1);
    EXPECT_EQ(p.position, (CellPosition{3, 1}));
    // The strip begins at column 6, just past the polyomino's three columns 3 to 5, and runs to
    // the border. Column 5 is an empty cell of the polyomino and stays EMPTY, and the cell blocked
    // beforehand at (9, 2) is not weakened.
    EXPECT_EQ(cells(packing), (std::vector<std::string>{
                                  "__________",
                                  "____X_____",
                                  "____X_wwwX",
                                  "____X_wwww",
                                  "____X_____",
                                  "__________",
                                  "__________",
                                  "__________",
                              }));
    Polyomino west(1, 1);
    west.grid.set(0, 0, false, true);
    west.extensions.push_back({Direction::WEST, 0, 0});
    // Its strip would cross the BLOCKED column; further down it runs over nothing.
    EXPECT_TRUE(packing.intersects_with_center_based(west, 3, -1));
    // The cell lands on (4 + 3, 3 + 3) = (7, 6), and row 6 is empty all the way to the left
    // border.
    EXPECT_FALSE(packing.intersects_with_center_based(west, 3, 3));
}

TEST(PolyominoGrid, CollisionRules) {
    Grid packing = grid_of({"w_", "X_"});
    const Grid blocked = grid_of({"X"});
    const Grid weak = grid_of({"w"});
    // Centre (0, 0) of the packing grid: offsets address the cells directly.
    EXPECT_TRUE(packing.intersects_with_center_based_grid(blocked, 0, 0));   // on WEAKLY_BLOCKED
    // Weak cells may overlap each other, so the strips of two polyominoes can cross. Every other
    // pairing of two non-empty cells collides.
    EXPECT_FALSE(packing.intersects_with_center_based_grid(weak, 0, 0));     // weak on weak
    EXPECT_TRUE(packing.intersects_with_center_based_grid(weak, 0, 1));      // weak on BLOCKED
    EXPECT_FALSE(packing.intersects_with_center_based_grid(blocked, 1, 1));  // on EMPTY
    // Cells outside the grid are not tested.
    EXPECT_FALSE(packing.intersects_with_center_based_grid(grid_of({"XX", "XX"}), 2, 1));
    // Only the piece's right column is inside, and its upper cell meets the BLOCKED cell (0, 1).
    // Since outside cells are skipped, a result of false does not show that a piece fits into the
    // grid.
    EXPECT_TRUE(packing.intersects_with_center_based_grid(grid_of({"XX", "XX"}), -1, 1));
    EXPECT_FALSE(packing.intersects_with_center_based_grid(Grid(0, 3), 0, 0));
}

TEST(PolyominoGrid, AddingKeepsWeakTargetsAndIgnoresEmptyCellsOutside) {
    Grid packing = grid_of({"w__", "___", "__X"});
    // A 3 x 3 polyomino one column left of the centre: its empty first column lies outside.
    packing.add_filled_cells_from_grid(grid_of({"_XX", "_w_", "_Xw"}), -1, 0);
    // Piece columns 1 and 2 land on columns 0 and 1. The BLOCKED cell aimed at (0, 0) finds a weak
    // cell there and leaves it weak, while the one beside it fills the empty (1, 0).
    EXPECT_EQ(cells(packing), (std::vector<std::string>{"wX_", "w__", "XwX"}));
    // A cell that is not empty outside the grid aborts before anything changes.
    EXPECT_EQ(abort_text([&] { packing.add_filled_cells_from_grid(grid_of({"X_", "_X"}), 2, 2); }),
              "Grid is only of size 3*3. Requested point (3, 3) is out of bounds.");
    EXPECT_EQ(packing.retrieve(2, 2), BLOCKED);
}

// The sparse store answers as a dense array of cells under random writes, strips and copies.
TEST(PolyominoGrid, SparseStoreMatchesDenseCells) {
    // The seeds are fixed, so a failure can be repeated from the seed and step in its message.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SplitMix random{seed};
        // Widths run from 20 to 169, which is one to six words per row, mostly with a partly used
        // last word.
        const std::int32_t width = 20 + static_cast<std::int32_t>(random.below(150));
        const std::int32_t height = 20 + static_cast<std::int32_t>(random.below(150));
        Grid grid(width, height);
        std::vector<std::uint8_t> dense(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), EMPTY);
        // Returns a reference, so the model is written through it. It checks no bounds: a column
        // outside the grid would silently address another row, so callers must test or clip first.
        auto at = [&](std::int32_t x, std::int32_t y) -> std::uint8_t& {
            return dense[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        };
        for (int step = 0; step < 200; ++step) {
            const std::int32_t x1 = static_cast<std::int32_t>(random.below(static_cast<std::uint32_t>(width)));
            const std::int32_t y1 = static_cast<std::int32_t>(random.below(static_cast<std::uint32_t>(height)));
            switch (random.below(4)) {
                case 0: {
                    const std::uint8_t v = static_cast<std::uint8_t>(random.below(3));
                    // A plain set overwrites whatever is there and can turn a BLOCKED cell back to
                    // EMPTY. The model therefore assigns without a condition, unlike in the strip
                    // and copy steps.
                    grid.set(x1, y1, v == WEAKLY_BLOCKED, v == BLOCKED);
                    at(x1, y1) = v;
                    break;
                }
                case 1: {
                    // Long thin strips to a border, as extensions make them.
                    const bool wide = random.below(2) == 0;
                    const std::int32_t x2 = wide ? width - 1 : x1 + static_cast<std::int32_t>(random.below(3));
                    const std::int32_t y2 = wide ? y1 + static_cast<std::int32_t>(random.below(3)) : height - 1;
                    // The strip is up to three cells thick and may pass the border, for example x1
                    // = width - 1 plus 2. weakly_block_area would abort on that, so both ends are
                    // clipped.
                    const std::int32_t cx2 = std::min(x2, width - 1);
                    const std::int32_t cy2 = std::min(y2, height - 1);
                    grid.weakly_block_area(x1, y1, cx2, cy2);
                    for (std::int32_t y = y1; y <= cy2; ++y) {
                        for (std::int32_t x = x1; x <= cx2; ++x) {
                            if (at(x, y) != BLOCKED) at(x, y) = WEAKLY_BLOCKED;
                        }
                    }
                    break;
                }
                case 2: {
                    // Mostly small pieces, some wider than one word.
                    const std::uint32_t widest = random.below(4) == 0 ? 70 : 5;
                    Grid piece(1 + static_cast<std::int32_t>(random.below(widest)), 1 + static_cast<std::int32_t>(random.below(5)));
                    for (std::int32_t y = 0; y < piece.height(); ++y) {
                        for (std::int32_t x = 0; x < piece.width(); ++x) {
                            const std::uint32_t v = random.below(3);
                            piece.set(x, y, v == WEAKLY_BLOCKED, v == BLOCKED);
                        }
                    }
                    // The shift to the left and up makes many pieces overhang those borders: for
                    // y1 = 1 and a height of 5 the first row is 1 - 2 - 2 = -3. Wide pieces can
                    // also pass the right border.
                    const std::int32_t ox = x1 - grid.center_x() - 2 - static_cast<std::int32_t>(random.below(piece.width()));
                    const std::int32_t oy = y1 - grid.center_y() - 2;
                    // Offsets relate the two centres; bx and by are the resulting place of the
                    // piece's cell (0, 0) in the grid, which the model needs for its own indexing.
                    const std::int32_t bx = ox - piece.center_x() + grid.center_x();
                    const std::int32_t by = oy + grid.center_y() - piece.center_y();
                    bool inside = true;
                    for (std::int32_t y = 0; y < piece.height(); ++y) {
                        for (std::int32_t x = 0; x < piece.width(); ++x) {
                            if (piece.retrieve(x, y) == EMPTY) continue;
                            if (bx + x < 0 || by + y < 0 || bx + x >= width || by + y >= height) inside = false;
                        }
                    }
                    bool collides = false;
                    for (std::int32_t y = 0; y < piece.height(); ++y) {
                        for (std::int32_t x = 0; x < piece.width(); ++x) {
                            const std::uint8_t s = piece.retrieve(x, y);
                            // The bounds are tested before at() is called, and cells outside count
                            // as no collision, as in the grid itself.
                            if (s == EMPTY || bx + x < 0 || by + y < 0 || bx + x >= width || by + y >= height) continue;
                            const std::uint8_t t = at(bx + x, by + y);
                            if (t == BLOCKED || (s == BLOCKED && t != EMPTY)) collides = true;
                        }
                    }
                    // Compared before the inside test, so overhanging pieces are covered too.
                    ASSERT_EQ(grid.intersects_with_center_based_grid(piece, ox, oy), collides) << seed << " " << step;
                    // Leaves the switch, not the step loop. Copying a piece with a non-empty cell
                    // outside would abort.
                    if (!inside) break;
                    // Colliding pieces are copied as well, so that the merging of occupied cells
                    // is tested. In effect only EMPTY targets change: the first value written to a
                    // cell wins.
                    grid.add_filled_cells_from_grid(piece, ox, oy);
                    for (std::int32_t y = 0; y < piece.height(); ++y) {
                        for (std::int32_t x = 0; x < piece.width(); ++x) {
                            // An empty cell of the piece may lie off the grid and changes nothing.
                            const std::uint8_t s = piece.retrieve(x, y);
                            if (s == EMPTY) continue;
                            std::uint8_t& t = at(bx + x, by + y);
                            if (s == BLOCKED && t != WEAKLY_BLOCKED) t = BLOCKED;
                            if (s == WEAKLY_BLOCKED && t != BLOCKED) t = WEAKLY_BLOCKED;
                        }
                    }
                    break;
                }
                default: {
                    const std::int32_t x2 = std::min(width - 1, x1 + static_cast<std::int32_t>(random.below(40)));
                    const std::int32_t y2 = std::min(height - 1, y1 + static_cast<std::int32_t>(random.below(40)));
                    bool blocked = false;
                    for (std::int32_t y = y1; y <= y2; ++y) {
                        for (std::int32_t x = x1; x <= x2; ++x) blocked = blocked || at(x, y) == BLOCKED;
                    }
                    ASSERT_EQ(grid.area_holds_blocked(x1, y1, x2, y2), blocked) << seed << " " << step;
                }
            }
        }
        // This is the answer for a grid without BLOCKED cells. It is replaced below only if max_x
        // has left -1, that is, if the model holds at least one.
        CellBounds expected{2147483647, 2147483647, 2, 2};
        std::int32_t max_x = -1;
        std::int32_t max_y = -1;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(grid.retrieve(x, y), at(x, y)) << seed << " (" << x << ", " << y << ")";
                if (at(x, y) != BLOCKED) continue;
                expected.x = std::min(expected.x, x);
                expected.y = std::min(expected.y, y);
                max_x = std::max(max_x, x);
                max_y = std::max(max_y, y);
            }
        }
        if (max_x >= 0) expected = {expected.x, expected.y, max_x - expected.x + 1, max_y - expected.y + 1};
        EXPECT_EQ(grid.get_filled_bounds(), expected) << seed;
    }
}

// A packing-sized grid stores only around what is written: strips to the far borders included.
TEST(PolyominoGrid, HugeGridAnswersFromWhatIsWritten) {
    // At two bits per cell the full grid would take about 10^18 bytes, so this works only if
    // unwritten cells cost nothing. The coordinates are also close to the 32-bit limit of
    // 2147483647.
    Grid g(2000000000, 2000000000);
    Polyomino p(3, 3);
    p.grid.set(1, 1, false, true);
    p.extensions = {{Direction::NORTH, 1, 1}, {Direction::WEST, 0, 2}, {Direction::EAST, 1, 1}, {Direction::SOUTH, 0, 0}};
    g.add_filled_cells_from(p, 0, 0);
    // The grid's centre is 1999999999 / 2 = 999999999, and the polyomino's own centre (1, 1) is
    // subtracted from it.
    EXPECT_EQ(p.position, (CellPosition{999999998, 999999998}));
    EXPECT_EQ(g.retrieve(999999999, 999999999), BLOCKED);
    EXPECT_EQ(g.retrieve(999999999, 0), WEAKLY_BLOCKED);
    // The WEST strip covers the polyomino's rows 0 to 2, so its last row is 999999998 + 2 =
    // 1000000000.
    EXPECT_EQ(g.retrieve(0, 1000000000), WEAKLY_BLOCKED);
    EXPECT_EQ(g.retrieve(1999999999, 999999999), WEAKLY_BLOCKED);
    EXPECT_EQ(g.retrieve(999999998, 1999999999), WEAKLY_BLOCKED);
    // The SOUTH strip is one column wide, at the polyomino's column 0, so the column next to it is
    // EMPTY at the far border.
    EXPECT_EQ(g.retrieve(999999999, 1999999999), EMPTY);
    EXPECT_EQ(g.get_filled_bounds(), (CellBounds{999999999, 999999999, 1, 1}));
    // Writing next to a strip takes the strip's cells over into the stored words.
    g.set(999999990, 1000000000, false, true);
    EXPECT_EQ(g.retrieve(999999989, 1000000000), WEAKLY_BLOCKED);
    EXPECT_TRUE(g.area_holds_blocked(0, 1000000000, 1999999999, 1000000000));
    // This area of about 2 * 10^18 cells ends one row above the first BLOCKED cell and holds only
    // weak strip cells. Visiting the cells one by one would never finish, so the answer has to
    // come from what is stored.
    EXPECT_FALSE(g.area_holds_blocked(0, 0, 1999999999, 999999998));
}

}  // namespace
