// The box algorithm: the SIMPLE row packing with its order, minimum size and expansion, and the
// three group modes with their composites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/options/box_options.hpp"
#include "core/providers/box_layout_provider.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::core::providers::BoxLayoutProvider;
using ruv_fixture::layout;
using ruv_fixture::placement;
using ruv_fixture::RuvBuilder;
namespace opt = morvik::core::options_gen;

struct BoxCase {
    // Becomes part of the generated test's name, so it must be unique and may hold just letters,
    // digits and underscores.
    std::string name;
    // Either empty or starting with a comma, because it is pasted directly behind the algorithm
    // entry.
    std::string options;   // extra layout options of the root
    std::string children;  // child objects
    std::string expected;  // placement()
};

// The areas are 1200, 400 and 300, so a packing with smaller boxes first takes C, B, A.
constexpr const char* ABC = R"J({"id":"A","width":40,"height":30},{"id":"B","width":20,"height":20},{"id":"C","width":30,"height":10})J";
// The areas are 10000, 900, 900, 400 and 100. The equal boxes B and C show that ties keep their
// input order.
constexpr const char* FIVE = R"J({"id":"A","width":100,"height":100},{"id":"B","width":30,"height":30},{"id":"C","width":30,"height":30},
                               {"id":"D","width":20,"height":20},{"id":"E","width":10,"height":10})J";

class BoxLayouts : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxLayouts, PlaceTheChildren) {
    const BoxCase& c = GetParam();
    // Options and children are spliced in as raw JSON, so a missing comma or bracket in a case
    // breaks the whole document, not just that case's setting.
    const std::string doc = R"J({"id":"r","layoutOptions":{"algorithm":"box")J" + c.options + R"J(},"children":[)J" + c.children + "]}";
    // Compares exact text, so every printed digit counts: in the spacing case 10.1 has gone
    // through a float and shows up as 10.10000038146973.
    EXPECT_EQ(placement(layout(doc)), c.expected);
}

// With padding and spacing 15, simple_smaller_first puts C at x = 15 and B at 15 + 30 + 15 = 60. A
// starts a new row at y = 15 + 20 + 15 = 50, and the node is 15 + 65 + 15 = 95 wide. Expansion
// raises C to its row's height, 20, and widens A to 65. A minimum width of 200 leaves the rows
// alone: the last box of each row takes the extra space, so B grows to 185 - 60 = 125.
INSTANTIATE_TEST_SUITE_P(
    Examples, BoxLayouts,
    testing::Values(
        BoxCase{"one_child", "", R"J({"id":"A","width":30,"height":20})J", "A 15.0 15.0 30.0 20.0; node 60.0 50.0"},
        BoxCase{"simple_smaller_first", "", ABC,
                "A 15.0 50.0 40.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 95.0 95.0"},
        BoxCase{"simple_expanded", R"J(,"expandNodes":true)J", ABC,
                "A 15.0 50.0 65.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 20.0; node 95.0 95.0"},
        BoxCase{"priority_first", "",
                R"J({"id":"A","width":40,"height":30,"layoutOptions":{"ruv.priority":1}},{"id":"B","width":20,"height":20},
                    {"id":"C","width":30,"height":10})J",
                "A 15.0 15.0 40.0 30.0; B 15.0 60.0 20.0 20.0; C 70.0 15.0 30.0 10.0; node 115.0 95.0"},
        BoxCase{"interactive_by_position", R"J(,"interactive":true)J",
                R"J({"id":"A","y":5,"width":40,"height":30},{"id":"B","y":5,"x":-1,"width":20,"height":20},
                    {"id":"C","y":9,"width":30,"height":10})J",
                "A 50.0 15.0 40.0 30.0; B 15.0 15.0 20.0 20.0; C 15.0 60.0 30.0 10.0; node 105.0 85.0"},
        BoxCase{"spacing_as_float", R"J(,"spacing.nodeNode":10.1)J", ABC,
                "A 15.0 45.10000038146973 40.0 30.0; B 55.10000038146973 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; "
                "node 90.10000038146973 90.10000038146973"},
        BoxCase{"aspect_ratio_zero_is_1_3", R"J(,"aspectRatio":0)J", ABC,
                "A 15.0 50.0 40.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 95.0 95.0"},
        BoxCase{"aspect_ratio_negative_is_1_3", R"J(,"aspectRatio":-2)J", ABC,
                "A 15.0 50.0 40.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 95.0 95.0"},
        BoxCase{"aspect_ratio_minus_infinity_is_1_3", R"J(,"aspectRatio":"-Infinity")J", ABC,
                "A 15.0 50.0 40.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 95.0 95.0"},
        // An infinite ratio is greater than 0 and kept: one row without limit.
        BoxCase{"aspect_ratio_infinity_one_row", R"J(,"aspectRatio":"Infinity")J", ABC,
                "A 95.0 15.0 40.0 30.0; B 60.0 15.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 150.0 60.0"},
        // A NaN ratio is kept too: the row limit is the widest box, so one box per row.
        BoxCase{"aspect_ratio_nan_one_column", R"J(,"aspectRatio":"NaN")J", ABC,
                "A 15.0 75.0 40.0 30.0; B 15.0 40.0 20.0 20.0; C 15.0 15.0 30.0 10.0; node 70.0 120.0"},
        // In a group mode only the outermost packing uses it; the composite keeps A's ratio 1.
        BoxCase{"group_aspect_ratio_nan_one_column", R"J(,"aspectRatio":"NaN","box.packingMode":"GROUP_DEC")J", FIVE,
                "A 15.0 15.0 100.0 100.0; B 15.0 130.0 30.0 30.0; C 15.0 175.0 30.0 30.0; D 15.0 220.0 20.0 20.0; "
                "E 50.0 220.0 10.0 10.0; node 130.0 255.0"},
        BoxCase{"minimum_size_expanded",
                R"J(,"nodeSize.constraints":"[MINIMUM_SIZE]","nodeSize.minimum":"(200,0)","expandNodes":true)J", ABC,
                "A 15.0 50.0 170.0 30.0; B 60.0 15.0 125.0 20.0; C 15.0 15.0 30.0 20.0; node 200.0 95.0"},
        BoxCase{"group_dec", R"J(,"box.packingMode":"GROUP_DEC")J", FIVE,
                "A 15.0 15.0 100.0 100.0; B 130.0 15.0 30.0 30.0; C 130.0 60.0 30.0 30.0; D 130.0 105.0 20.0 20.0; "
                "E 165.0 105.0 10.0 10.0; node 190.0 140.0"},
        BoxCase{"group_inc", R"J(,"box.packingMode":"GROUP_INC")J", FIVE,
                "A 75.0 15.0 100.0 100.0; B 15.0 50.0 30.0 30.0; C 15.0 95.0 30.0 30.0; D 40.0 15.0 20.0 20.0; "
                "E 15.0 15.0 10.0 10.0; node 190.0 140.0"},
        BoxCase{"group_inc_expanded", R"J(,"box.packingMode":"GROUP_INC","expandNodes":true)J", FIVE,
                "A 75.0 15.0 100.0 110.0; B 15.0 50.0 45.0 30.0; C 15.0 95.0 45.0 30.0; D 40.0 15.0 20.0 20.0; "
                "E 15.0 15.0 10.0 20.0; node 190.0 140.0"},
        BoxCase{"group_mixed", R"J(,"box.packingMode":"GROUP_MIXED")J", FIVE,
                "A 60.0 15.0 100.0 100.0; B 15.0 15.0 30.0 30.0; C 15.0 120.0 30.0 30.0; D 15.0 85.0 20.0 20.0; "
                "E 15.0 60.0 10.0 10.0; node 175.0 165.0"},
        BoxCase{"group_single_child", R"J(,"box.packingMode":"GROUP_MIXED")J", R"J({"id":"A","x":9,"width":30,"height":20})J",
                "A 15.0 15.0 30.0 20.0; node 60.0 50.0"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(Box, HugeSpacingDoesNotBreakTheLayout) {
    // 1e300 is far beyond the range of a float, whose largest value is about 3.4e38, and spacing
    // is read as one.
    const std::string out = layout(R"J({"id":"r","layoutOptions":{"algorithm":"box","spacing.nodeNode":1e300},
        "children":[{"id":"a","width":1,"height":1},{"id":"b","width":1,"height":1}]})J");
    // Checks just that a graph in JSON comes back; the coordinates are left open, since they have
    // no useful value at this size.
    EXPECT_EQ(out.substr(0, 6), "{\"id\":");
}

TEST(Box, SimpleWithoutChildrenIsPaddingOrMinimum) {
    RuvBuilder b;
    // The node starts at 5 x 5, so a result of 30 cannot be its old size left untouched.
    auto n = b.node("n", 0, 0, 5, 5);
    BoxLayoutProvider provider;
    // Calls the provider directly on the graph, without the JSON step that the cases above go
    // through.
    ASSERT_TRUE(provider.layout(b.g, n));
    // Left and right padding, 15 + 15, with no box and no spacing between them; the height follows
    // in the same way.
    EXPECT_EQ(b.g.node(n).width, 30.0);
    EXPECT_EQ(b.g.node(n).height, 30.0);
}

TEST(Box, ExpansionMovesContentByAlignment) {
    RuvBuilder b;
    // Expansion is an option of the parent being laid out, while the alignment and the priority
    // below belong to the child.
    b.set(b.root(), opt::EXPAND_NODES, true);
    auto wide = b.node("wide", 0, 0, 100, 10);
    auto small = b.node("small", 0, 0, 10, 30);
    b.set(small, opt::CONTENT_ALIGNMENT, {opt::ContentAlignment::H_CENTER, opt::ContentAlignment::V_BOTTOM});
    // Created inside small, at (1, 1), as the content whose shift shows the effect of the
    // alignment.
    auto inner = b.node("inner", 1, 1, 2, 2, small);
    b.set(small, morvik::core::options::boxl::PRIORITY, 1);
    BoxLayoutProvider provider;
    ASSERT_TRUE(provider.layout(b.g, b.root()));
    // small comes first (priority) and ends its row, stretched to the node's width.
    EXPECT_EQ(b.g.node(small).width, 100.0);
    // The width grows from 10 to 100, and centring moves the content by half of the added 90.
    EXPECT_EQ(b.g.node(inner).x, 1.0 + 45.0);
    // small is alone in its row and keeps its height of 30, so V_BOTTOM has no added height to
    // move the content by.
    EXPECT_EQ(b.g.node(inner).y, 1.0);
    // The second row starts below small: 15 padding + 30 height + 15 spacing.
    EXPECT_EQ(b.g.node(wide).y, 60.0);
}

}  // namespace
