// RidIv's component polyominoes and compaction: the cell size, the covered cells, extension strips,
// the packed size and the component offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alg_ridiv/compactor/compactor.hpp"
#include "alg_ridiv/compactor/dc_polyomino.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace {

using morvik::alg_common::polyomino::BLOCKED;
using morvik::alg_common::polyomino::CellPosition;
using morvik::alg_common::polyomino::Extension;
using morvik::alg_ridiv::DCComponentId;
using morvik::alg_ridiv::DCDirection;
using morvik::alg_ridiv::DCElement;
using morvik::alg_ridiv::DCElementId;
using morvik::alg_ridiv::DCGraph;
using morvik::alg_ridiv::compactor::compact;
using morvik::alg_ridiv::compactor::DCPolyomino;
using morvik::graph::KVector;

// The cell side of one 100 x 50 component.
constexpr double S = 7.904531160648943;

// Both properties are declared here by their ids, since the compactor finds the options in the
// graph's properties by id and not through a shared object.
const morvik::graph::Property<double> ASPECT_RATIO{"org.vedidiz.ruv.aspectRatio"};
const morvik::graph::Property<bool> FILL{"org.vedidiz.ruv.polyomino.fill"};

// The outline runs from the top left down, right and up again, without repeating its first point.
// The graph gets one element and one component that refers to it by id 0.
DCGraph one_rectangle(double x, double y, double w, double h) {
    return DCGraph::make({DCElement::from_outline({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}})}, {{DCElementId{0}}});
}

// Builds the expected text of a grid whose cells are all alike: a header of column digits, then
// each row with its digit in front and no newline at the end. Indices wrap at 10, so 13 columns
// give the header 0123456789012.
std::string rows(int width, int height, char cell) {
    std::string text = " ";
    for (int x = 0; x < width; ++x) text += static_cast<char>('0' + x % 10);
    for (int y = 0; y < height; ++y) text += "\n" + std::to_string(y % 10) + std::string(static_cast<std::size_t>(width), cell);
    return text;
}

// Counts only the cells marked BLOCKED; empty cells and those marked by an extension are left out.
int blocked_cells(const DCPolyomino& p) {
    int n = 0;
    for (int y = 0; y < p.cell_count.y; ++y) {
        for (int x = 0; x < p.cell_count.x; ++x) n += p.polyomino.grid.retrieve(x, y) == BLOCKED ? 1 : 0;
    }
    return n;
}

TEST(RidivCompaction, OneRectangularComponent) {
    DCGraph dc = one_rectangle(0, 0, 100, 50);
    const DCPolyomino p = DCPolyomino::make(dc, DCComponentId{0}, S, S);
    // 100 / S is about 12.65 and 50 / S about 6.33, and both are rounded up so that the cells
    // cover the whole component.
    EXPECT_EQ(p.cell_count, (CellPosition{13, 7}));
    EXPECT_EQ(blocked_cells(p), 36);  // the border; the packer's filling adds the other 55

    const auto text = compact(dc);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "[" + rows(13, 7, 'X') + "]");
    // The packed size is the cells plus the default padding of 12 on each side. The next check
    // pins the same result as literal numbers, so a change of the cell size shows up as well.
    EXPECT_EQ(dc.dimensions, (KVector{13 * S + 24, 7 * S + 24}));
    EXPECT_EQ(dc.dimensions, (KVector{126.75890508843625, 79.33171812454259}));
    // The cells are larger than the component, and the offset centres it in the surplus: about
    // 1.38 in x and 2.67 in y. The padding is not part of the offset.
    EXPECT_EQ(dc.components[0].offset, (KVector{(13 * S - 100) * 0.5, (7 * S - 50) * 0.5}));
    // The padding default is left in the graph's options.
    EXPECT_TRUE(dc.properties.has("org.vedidiz.ruv.padding"));
}

TEST(RidivCompaction, NoComponents) {
    DCGraph dc;
    // An empty graph is a success, not an error: the packing text is empty and only the padding of
    // 12 + 12 remains as size.
    EXPECT_EQ(compact(dc), "[]");
    EXPECT_EQ(dc.dimensions, (KVector{24, 24}));
}

TEST(RidivCompaction, FillOptionReadById) {
    DCGraph dc = one_rectangle(0, 0, 100, 50);
    dc.properties.set(FILL, false);
    const auto text = compact(dc);
    ASSERT_TRUE(text.has_value());
    // Without filling, the 13 x 7 grid keeps just its border of 36 cells, and the 55 inner cells
    // stay free for other components.
    EXPECT_EQ(std::count(text->begin(), text->end(), 'X'), 36);
    EXPECT_EQ(std::count(text->begin(), text->end(), '_'), 55);
}

TEST(RidivCompaction, AspectRatio) {
    struct Case {
        double ratio;
        KVector dimensions;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KVector square{13 * S + 24, 7 * S + 24};
    // A ratio above 1 widens the cells and one below 1 heightens them. For 2 the cell is 2 * S
    // wide, so 100 needs 7 columns while the rows stay at 7; for 0.5 it is S / 0.5 high, so 50
    // needs 4 rows and the columns stay at 13.
    for (const Case& c : {Case{2.0, {7 * (S * 2) + 24, 7 * S + 24}}, Case{0.5, {13 * S + 24, 4 * (S / 0.5) + 24}},
                          // Values that would give cells of no or of infinite size count as 1.
                          Case{0.0, square}, Case{-3.0, square}, Case{inf, square}, Case{nan, square}}) {
        DCGraph dc = one_rectangle(0, 0, 100, 50);
        dc.properties.set(ASPECT_RATIO, c.ratio);
        ASSERT_TRUE(compact(dc).has_value()) << c.ratio;
        EXPECT_EQ(dc.dimensions, c.dimensions) << c.ratio;
    }
}

// A packed size beyond the doubles names its cause: a padding whose sides add up past them, or
// sizes that leave no cell size (which the provider, knowing the spacing and the edges, may name).
TEST(RidivCompaction, FailuresSayWhatLeftTheDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const morvik::graph::Property<morvik::graph::Spacing> padding{"org.vedidiz.ruv.padding"};
    struct Case {
        morvik::graph::Spacing padding;
        double size;
        std::string message;
        bool sizes;
    };
    // The braces list top, bottom, left and right, while the message prints top, left, bottom and
    // right. In the second case each side is finite, but 1e308 + 1e308 exceeds the largest double,
    // so checking the sides one by one would not find it.
    const std::vector<Case> cases = {
        {{nan, 12, 12, 12}, 100,
         "RidIv: the padding [top=NaN,left=12,bottom=12,right=12] gives the packing no finite size; "
         "choose finite values for org.vedidiz.ruv.padding",
         false},
        {{12, 12, 1e308, 1e308}, 100,
         "RidIv: the padding [top=12,left=1e+308,bottom=12,right=1e+308] gives the packing no finite size; "
         "choose finite values for org.vedidiz.ruv.padding",
         false},
        {{12, 12, -inf, 0}, 100,
         "RidIv: the padding [top=12,left=-Infinity,bottom=12,right=0] gives the packing no finite size; "
         "choose finite values for org.vedidiz.ruv.padding",
         false},
        {{12, 12, 12, 12}, 1e300, "RidIv: the components' sizes give no finite cell size", true},
    };
    for (const Case& c : cases) {
        DCGraph dc = one_rectangle(0, 0, c.size, c.size);
        dc.properties.set(padding, c.padding);
        const auto result = compact(dc);
        ASSERT_FALSE(result.has_value()) << c.message;
        EXPECT_EQ(result.error().message, c.message);
        // The flag separates the two causes: true if the sizes of the components left no cell
        // size, false if the padding is to blame.
        EXPECT_EQ(result.error().sizes, c.sizes);
    }
}

TEST(RidivCompaction, ElementSmallerThanACellBlocksIt) {
    // The element lies strictly inside one 10 x 10 cell and crosses none of its borders. The cell
    // must be blocked nevertheless, or the component would claim no room in the packing.
    const DCGraph dc = one_rectangle(3.5, 3.5, 1, 1);
    const DCPolyomino p = DCPolyomino::make(dc, DCComponentId{0}, 10, 10);
    EXPECT_EQ(p.cell_count, (CellPosition{1, 1}));
    EXPECT_EQ(p.polyomino.grid.retrieve(0, 0), BLOCKED);
}

// Bounds that are a multiple of the cell size put the outline on cell borders: the border cells
// are blocked all the same, and a square component packs next to its own place.
TEST(RidivCompaction, OutlineOnCellBorders) {
    DCGraph dc = one_rectangle(0, 0, 100, 50);
    // The strip starts at y = 20 and is 15 wide, so it reaches to 35 and touches rows 2 and 3. Its
    // start at x = 10 falls into column 1, where the grid below shows 0 in these rows.
    dc.elements[0].extensions.push_back({{10, 20}, 15, DCDirection::WEST});
    // An EAST strip whose rows reach one past the grid is clamped to it.
    dc.elements[0].extensions.push_back({{90, 40}, 10, DCDirection::EAST});
    const DCPolyomino p = DCPolyomino::make(dc, DCComponentId{0}, 10, 10);
    // The second strip leaves no digit of its own, because its start in row 4 lies on the border
    // and a blocked cell stays X.
    EXPECT_EQ(p.polyomino.grid.java_to_string(),
              " 0123456789\n"
              "0XXXXXXXXXX\n"
              "1X________X\n"
              "2X0_______X\n"
              "3X0_______X\n"
              "4XXXXXXXXXX");
    ASSERT_EQ(p.polyomino.extensions.size(), 2U);
    EXPECT_EQ(p.polyomino.extensions[0].first, 2);
    EXPECT_EQ(p.polyomino.extensions[0].last, 3);
    EXPECT_EQ(p.polyomino.extensions[1].first, 4);
    EXPECT_EQ(p.polyomino.extensions[1].last, 4);

    DCGraph square = one_rectangle(-10, -10, 100, 100);
    ASSERT_EQ(compact(square), "[" + rows(9, 9, 'X') + "]");
    // The 9 cells span the side of 100 exactly, so there is no surplus and the size is 100 + 24.
    // The offset of 10 then only moves the corner from -10 to 0, with a tolerance for the rounding
    // of 100 / 9.
    EXPECT_EQ(square.dimensions, (KVector{124, 124}));
    EXPECT_NEAR(square.components[0].offset.x, 10, 1e-12);
    EXPECT_NEAR(square.components[0].offset.y, 10, 1e-12);
}

TEST(RidivCompaction, ComponentsDoNotOverlap) {
    std::vector<DCElement> elements;
    std::vector<std::vector<DCElementId>> lists;
    for (int i = 0; i < 12; ++i) {
        // Five widths from 20 to 72 and three heights from 15 to 29 repeat with different periods,
        // so the twelve sizes all differ. Each rectangle starts at the origin and forms its own
        // component, so they all overlap until compaction sets the offsets.
        const double w = 20 + 13 * (i % 5);
        const double h = 15 + 7 * (i % 3);
        elements.push_back(DCElement::from_outline({{0, 0}, {0, h}, {w, h}, {w, 0}}));
        lists.push_back({DCElementId{static_cast<std::uint32_t>(i)}});
    }
    DCGraph dc = DCGraph::make(std::move(elements), std::move(lists));
    ASSERT_TRUE(compact(dc).has_value());
    for (std::size_t i = 0; i < dc.components.size(); ++i) {
        const auto a = dc.components[i].compute(dc.elements);
        EXPECT_GE(a.x, -1e-9);
        EXPECT_GE(a.y, -1e-9);
        // The bounds start at 0 without the padding, whereas the dimensions include it.
        EXPECT_LE(a.x + a.width, dc.dimensions.x);
        EXPECT_LE(a.y + a.height, dc.dimensions.y);
        for (std::size_t j = 0; j < i; ++j) {
            const auto b = dc.components[j].compute(dc.elements);
            // Two components are apart as soon as one axis separates them. The tolerance lets
            // shared edges pass despite rounding.
            const bool apart = a.x + a.width <= b.x + 1e-9 || b.x + b.width <= a.x + 1e-9 ||
                               a.y + a.height <= b.y + 1e-9 || b.y + b.height <= a.y + 1e-9;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
}

}  // namespace
