// Top-down packing: the grid's shape, the cell placement, the parent's growth and the spreading of
// left-over width and height.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "alg_topdownpacking/provider.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::alg_topdownpacking::provider::grid_shape;
using ruv_fixture::layout;
using ruv_fixture::placement;

struct ShapeCase {
    std::size_t children;
    int columns;
    long long rows;
};

TEST(TopdownGridShape, ColumnsAreTheCeilingOfTheRootAndRowsHoldEveryChild) {
    const ShapeCase cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 1}, {4, 2, 2}, {5, 3, 2}, {6, 3, 2}, {7, 3, 3},
                               {10, 4, 3}, {100000, 317, 316}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.children);
        EXPECT_EQ(grid_shape(c.children).columns, c.columns);
        EXPECT_EQ(grid_shape(c.children).rows, c.rows);
    }
}

// A document with `count` children "c0", "c1", ... of size 10 x 10 under a root with the options.
std::string grid_document(int count, const std::string& root_fields, const std::string& options = "") {
    std::string doc = R"J({"id":"r")J" + root_fields + R"J(,"layoutOptions":{"algorithm":"topdownpacking")J" + options +
                      R"J(},"children":[)J";
    for (int i = 0; i < count; ++i) {
        if (i > 0) doc += ",";
        doc += R"J({"id":"c)J" + std::to_string(i) + R"J(","x":3,"y":4,"width":10,"height":10})J";
    }
    return doc + "]}";
}

struct GridCase {
    std::string name;
    int children;
    std::string root_fields;
    std::string options;
    std::string expected;  // placement()
};

class TopdownLayouts : public testing::TestWithParam<GridCase> {};

TEST_P(TopdownLayouts, PlaceTheCells) {
    const GridCase& c = GetParam();
    EXPECT_EQ(placement(layout(grid_document(c.children, c.root_fields, c.options))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TopdownLayouts,
    testing::Values(
        GridCase{"one_child", 1, "", "", "c0 12.0 12.0 150.0 106.08203677510609; node 174.0 130.08203677510608"},
        GridCase{"two_children_one_row", 2, "", "",
                 "c0 12.0 12.0 150.0 106.08203677510609; c1 182.0 12.0 150.0 106.08203677510609; "
                 "node 344.0 130.08203677510608"},
        // The last row of two cells widens to end at the right padding.
        GridCase{"five_children", 5, "", "",
                 "c0 12.0 12.0 150.0 106.08203677510609; c1 182.0 12.0 150.0 106.08203677510609; "
                 "c2 352.0 12.0 150.0 106.08203677510609; c3 12.0 138.08203677510608 235.0 106.08203677510609; "
                 "c4 267.0 138.08203677510608 235.0 106.08203677510609; node 514.0 256.16407355021215"},
        // A wider parent keeps its width; full rows widen as well.
        GridCase{"wider_parent", 2, R"J(,"width":400)J", "",
                 "c0 12.0 12.0 178.0 106.08203677510609; c1 210.0 12.0 178.0 106.08203677510609; "
                 "node 400.0 130.08203677510608"},
        // A taller parent keeps its height; the rows share the rest and the last ends at the bottom padding.
        GridCase{"taller_parent", 3, R"J(,"width":10,"height":300)J",
                 R"J(,"topdown.hierarchicalNodeWidth":100,"topdown.hierarchicalNodeAspectRatio":2,"spacing.nodeNode":10,"ruv.padding":"[top=5,left=5,bottom=5,right=5]")J",
                 "c0 5.0 5.0 100.0 140.0; c1 115.0 5.0 100.0 140.0; c2 5.0 155.0 210.0 140.0; node 220.0 300.0"},
        // A parent of width 0 after sizing gets neither spreading step.
        GridCase{"zero_width_parent", 2, R"J(,"height":500)J",
                 R"J(,"topdown.hierarchicalNodeWidth":0,"spacing.nodeNode":0,"ruv.padding":"[top=0,left=0,bottom=0,right=0]")J",
                 "c0 0.0 0.0 0.0 0.0; c1 0.0 0.0 0.0 0.0; node 0.0 500.0"}),
    [](const testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(TopdownLayout, StoresTheDefaultPaddingOnTheParent) {
    const std::string out = layout(grid_document(1, ""));
    EXPECT_NE(out.find(R"J("org.vedidiz.ruv.padding":"[top=12.0,left=12.0,bottom=12.0,right=12.0]")J"), std::string::npos)
        << out;
}

}  // namespace
