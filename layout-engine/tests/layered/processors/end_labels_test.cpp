// End labels: the head and tail labels of each port gathered into a cell beside the port, the node's
// margins grown around the cells, and the labels laid out in their cells after routing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "alg_layered/processors/end_label_postprocessor.hpp"
#include "alg_layered/processors/end_label_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/prop_value.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::Direction;
using copt::EdgeLabelPlacement;
using morvik::graph::RuvRectangle;
using morvik::graph::Spacing;
using pr::HorizontalLabelAlignment;
using pr::VerticalLabelAlignment;
using Labels = std::vector<LLabelId>;

// NaN compares false with everything, itself included. The tests use it as an edge thickness that
// no maximum can pick up and as a cell gap that makes two cells unequal.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A 30 x 30 node in the first layer whose ports get edges to a node in the second layer.
struct EndLabelNode {
    LGraphBuilder b;
    LNodeId node, other;

    explicit EndLabelNode(Direction direction = Direction::RIGHT, double label_label = 0.0) {
        b.store.graph(b.graph).properties.set(lo::DIRECTION, direction);
        b.store.graph(b.graph).properties.set(copt::SPACING_LABEL_LABEL, label_label);
        node = b.node_in(b.layer(), {30, 30});
        other = b.node_in(b.layer(), {30, 30});
    }
    // The position is relative to the node's top left corner, so x = 30 lies on the right border
    // of the 30 wide node.
    LPortId port(PortSide side, KVector position) { return b.port(node, side, {}, position); }
    // An edge leaving the port, of the given thickness.
    LEdgeId edge_from(LPortId port, double thickness = 1.0) {
        // Each edge gets a WEST port of its own on the other node, so the head labels of two edges
        // never share a port.
        const LEdgeId e = b.edge(port, b.port(other, PortSide::WEST));
        b.store.edge(e).properties.set(copt::EDGE_THICKNESS, thickness);
        return e;
    }
    LLabelId label(LEdgeId e, KVector size, EdgeLabelPlacement placement = EdgeLabelPlacement::TAIL) {
        const LLabelId l = b.edge_label(e, "l", size);
        b.store.label(l).properties.set(copt::EDGE_LABELS_PLACEMENT, placement);
        return l;
    }
    // A failed ASSERT_TRUE only returns from this helper; the test that called it goes on.
    void preprocess() { ASSERT_TRUE(pr::end_label_preprocessor::process(b.store, b.graph)); }
    // Null as long as the node has no cells, which is how a test tells "no end labels" from an
    // empty list.
    const pr::EndLabelCells* cells() const { return b.store.node(node).properties.find(ip::END_LABELS); }
    // Dereferences cells(), so it may only be called after preprocess() on a node that got at
    // least one cell.
    const pr::LabelCell& cell(std::size_t i) const { return cells()->cells.at(i).second; }
};

TEST(EndLabelPreprocessor, NodesWithoutEndLabelsKeepTheirMargins) {
    EndLabelNode f;
    const LPortId plain = f.port(PortSide::EAST, {30, 10});
    const LPortId centred = f.port(PortSide::EAST, {30, 20});
    f.edge_from(plain);
    f.label(f.edge_from(centred), {10, 10}, EdgeLabelPlacement::CENTER);
    f.b.store.node(f.node).margin = Spacing{1, 2, 3, 4};
    // 99 is a marker: the port is renumbered to its index 1 in the node even though the node has
    // no end labels.
    f.b.store.port(centred).id = 99;
    f.preprocess();
    EXPECT_EQ(f.cells(), nullptr);
    EXPECT_EQ(f.b.store.node(f.node).margin, (Spacing{1, 2, 3, 4}));
    EXPECT_EQ(f.b.store.port(centred).id, 1);
    // A CENTER label alone does not make the preprocessor record a thickness at the port.
    EXPECT_FALSE(f.b.store.port(centred).properties.has(ip::MAX_EDGE_THICKNESS));
}

TEST(EndLabelPreprocessor, TheThickestEdgePushesTheCellAway) {
    EndLabelNode f;
    const LPortId p = f.port(PortSide::EAST, {30, 10});
    // The thin edge has no label and the thick one does; the port takes the maximum of both, 3.
    f.edge_from(p, 1.0);
    const LLabelId l = f.label(f.edge_from(p, 3.0), {20, 10});
    f.b.store.node(f.node).margin.right = 4.0;
    f.preprocess();
    EXPECT_EQ(f.b.store.port(p).properties.get(ip::MAX_EDGE_THICKNESS), 3.0);
    ASSERT_NE(f.cells(), nullptr);
    EXPECT_EQ(f.cells()->cells.at(0).first, p);
    const pr::LabelCell& c = f.cell(0);
    EXPECT_EQ(c.labels, Labels{l});
    // x is the node width 30 plus the old margin 4 plus 2. The 5 below the port is the thickness 3
    // plus 2.
    EXPECT_EQ(c.rect, (RuvRectangle{36, 15, 20, 10}));  // 2 right of the margin, top at ay + 5
    EXPECT_EQ(c.horizontal_alignment, HorizontalLabelAlignment::Left);
    EXPECT_EQ(c.vertical_alignment, VerticalLabelAlignment::Top);
    // The right margin grows from 4 until it covers the cell: 36 + 20 - 30 = 26.
    EXPECT_EQ(f.b.store.node(f.node).margin, (Spacing{0, 0, 0, 26}));
}

TEST(EndLabelPreprocessor, CellsStackByTheLayoutDirection) {
    // With a gap of 2, RIGHT puts the labels below each other: width max(30, 50) = 50, height 10 +
    // 2 + 12 = 24. DOWN puts them side by side: width 30 + 2 + 50 = 82, height max(10, 12) = 12.
    for (const auto& [direction, size] : {std::pair{Direction::RIGHT, KVector{50, 24}},
                                          std::pair{Direction::DOWN, KVector{82, 12}}}) {
        EndLabelNode f(direction, 2.0);
        const LPortId p = f.port(PortSide::EAST, {30, 10});
        const LEdgeId e = f.edge_from(p);
        f.label(e, {30, 10});
        f.label(e, {50, 12});
        f.label(e, {5, 5}, EdgeLabelPlacement::HEAD);  // the head of the edge is elsewhere
        f.preprocess();
        EXPECT_EQ(f.cell(0).min_content_area_size, size);
        EXPECT_EQ(f.cell(0).labels.size(), 2u);
        // Despite its name, the mode is true when the labels are stacked from top to bottom, as
        // they are for RIGHT.
        EXPECT_EQ(f.cell(0).horizontal_layout_mode, direction == Direction::RIGHT);
    }
}

TEST(EndLabelPreprocessor, HeadLabelsBelongToTheTargetPort) {
    EndLabelNode f;
    const LPortId p = f.port(PortSide::EAST, {30, 10});
    const LEdgeId e = f.edge_from(p);
    f.label(e, {5, 5}, EdgeLabelPlacement::TAIL);
    const LLabelId head = f.label(e, {7, 7}, EdgeLabelPlacement::HEAD);
    f.preprocess();
    // The same run also handles the node in the second layer, where the edge ends, and gives it a
    // cell of its own for the HEAD label.
    const pr::EndLabelCells& at_other = f.b.store.node(f.other).properties.get(ip::END_LABELS);
    ASSERT_EQ(at_other.cells.size(), 1u);
    EXPECT_EQ(at_other.cells[0].first, *f.b.store.edge(e).target);
    EXPECT_EQ(at_other.cells[0].second.labels, Labels{head});
    EXPECT_EQ(f.b.store.label(head).properties.get(ip::END_LABEL_EDGE), e);
}

TEST(EndLabelPreprocessor, ALabelAtAPortAndItsStandInIsInBothCells) {
    EndLabelNode f;
    const LPortId p = f.port(PortSide::NORTH, {15, 0});
    const LNodeId dummy = f.b.node_in(f.b.store.graph(f.b.graph).layers[0], {}, NodeType::NORTH_SOUTH_PORT);
    const LPortId q = f.b.port(dummy, PortSide::EAST);
    // The dummy stands in for p, and its port q names p as its origin. The edge hangs on q only,
    // so p finds the labels through its dummy while q finds them directly.
    f.b.port_dummy(p, dummy);
    f.b.origin(q, p);
    const LEdgeId e = f.edge_from(q);
    const LLabelId fresh = f.label(e, {5, 5});
    const LLabelId marked = f.label(e, {5, 5});
    const LEdgeId earlier = f.b.connect(f.other, f.node);
    // An edge already recorded on a label must survive: the preprocessor fills in END_LABEL_EDGE
    // only where it is unset, so this label keeps the other edge although it hangs on e.
    f.b.store.label(marked).properties.set(ip::END_LABEL_EDGE, earlier);
    f.preprocess();
    EXPECT_EQ(f.cell(0).labels, (Labels{fresh, marked}));
    EXPECT_EQ(f.b.store.node(dummy).properties.get(ip::END_LABELS).cells.at(0).second.labels, (Labels{fresh, marked}));
    EXPECT_EQ(f.b.store.label(fresh).properties.get(ip::END_LABEL_EDGE), e);
    EXPECT_EQ(f.b.store.label(marked).properties.get(ip::END_LABEL_EDGE), earlier);
}

// Two ports on each of the four sides, close enough for their 20 x 10 cells to overlap.
TEST(EndLabelPreprocessor, CellsArePushedApartOnlyAcrossTheLayerAxis) {
    struct Case {
        Direction direction;
        std::vector<RuvRectangle> expected;  // NORTH, NORTH, EAST, EAST, SOUTH, SOUTH, WEST, WEST
    };
    // For RIGHT the second NORTH cell moves up to -12 - 2 - 10 = -24 and the second SOUTH cell
    // down to 32 + 10 + 2 = 44, while the EAST and WEST cells stay overlapped. For DOWN it is the
    // reverse: the second EAST cell moves to 32 + 20 + 2 = 54 and the second WEST cell to -22 - 2
    // - 20 = -44. The cells keep 2 apart, not the label gap of 1.
    const std::vector<Case> cases = {
        {Direction::RIGHT,
         {{8, -12, 20, 10}, {13, -24, 20, 10}, {32, 8, 20, 10}, {32, 13, 20, 10},
          {8, 32, 20, 10}, {13, 44, 20, 10}, {-22, 8, 20, 10}, {-22, 13, 20, 10}}},
        {Direction::DOWN,
         {{8, -12, 20, 10}, {13, -12, 20, 10}, {32, 8, 20, 10}, {54, 13, 20, 10},
          {8, 32, 20, 10}, {13, 32, 20, 10}, {-22, 8, 20, 10}, {-44, 13, 20, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction));
        EndLabelNode f(c.direction, 1.0);
        // The ports are made in the order of the expected list, side by side and 5 before 10
        // within a side, so cell i can be compared with entry i.
        for (const PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
            for (const double at : {5.0, 10.0}) {
                // The port sits on the border of its side, and `at` runs along that border. Ports
                // 5 apart are closer than a cell is high or wide, so neighbouring cells start out
                // overlapping.
                const KVector position = side == PortSide::NORTH   ? KVector{at, 0}
                                         : side == PortSide::SOUTH ? KVector{at, 30}
                                         : side == PortSide::EAST  ? KVector{30, at}
                                                                   : KVector{0, at};
                f.label(f.edge_from(f.port(side, position)), {20, 10});
            }
        }
        f.preprocess();
        ASSERT_EQ(f.cells()->cells.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.cell(i).rect, c.expected[i]) << "cell " << i;
    }
}

TEST(EndLabelPreprocessor, ThicknessesOfMinusOneOrBelowStillGiveACell) {
    // Neither value is greater than -1, so the port's maximum stays at -1 for both.
    for (const double thickness : {-2.0, NaN}) {
        EndLabelNode f;
        const LPortId p = f.port(PortSide::EAST, {30, 10});
        const LLabelId l = f.label(f.edge_from(p, thickness), {20, 10});
        f.preprocess();
        EXPECT_EQ(f.b.store.port(p).properties.get(ip::MAX_EDGE_THICKNESS), -1.0);
        ASSERT_NE(f.cells(), nullptr);
        EXPECT_EQ(f.cell(0).labels, Labels{l});
        // The offset below the port is still thickness plus 2, here -1 + 2 = 1, which gives 10 + 1
        // = 11.
        EXPECT_EQ(f.cell(0).rect, (RuvRectangle{32, 11, 20, 10}));
    }
}

TEST(EndLabelPreprocessor, GatherLabelsHasNothingOnlyWithoutEdges) {
    EndLabelNode f;
    const LPortId bare = f.port(PortSide::EAST, {30, 5});
    const LPortId unlabelled = f.port(PortSide::EAST, {30, 10});
    const LPortId thin = f.port(PortSide::EAST, {30, 15});
    f.edge_from(unlabelled);
    const LLabelId l = f.label(f.edge_from(thin, -5.0), {1, 1});
    using pr::end_label_preprocessor::gather_labels;
    // No edges gives no value at all, while edges without end labels give an empty list. The next
    // check fails for a missing value, so it keeps the two results apart.
    EXPECT_FALSE(gather_labels(f.b.store, bare).has_value());
    EXPECT_EQ(gather_labels(f.b.store, unlabelled), Labels{});
    // A thickness far below -1 does not hide the label of its edge.
    EXPECT_EQ(gather_labels(f.b.store, thin), Labels{l});
}

// When horizontal, the labels stack to a block 8 + 16 = 24 high. Bottom starts it at 40 - 24 = 16
// and the second label follows at 16 + 8 = 24; the horizontal alignment then places each label by
// its own width, so Center gives (40 - 10) / 2 = 15 and (40 - 20) / 2 = 10. Otherwise the labels
// form a row 10 + 20 = 30 wide: Right starts it at 10, and Bottom puts each label at 40 minus its
// own height, 32 and 24.
TEST(LabelCell, LaysItsLabelsOutByTheAlignments) {
    struct Case {
        bool horizontal;
        HorizontalLabelAlignment h;
        VerticalLabelAlignment v;
        KVector first, second;
    };
    // Labels 10 x 8 and 20 x 16, gap 0, in a cell at (0, 0) of size 40 x 40.
    const std::vector<Case> cases = {
        {true, HorizontalLabelAlignment::Left, VerticalLabelAlignment::Bottom, {0, 16}, {0, 24}},
        {true, HorizontalLabelAlignment::Center, VerticalLabelAlignment::Center, {15, 8}, {10, 16}},
        {true, HorizontalLabelAlignment::Right, VerticalLabelAlignment::Top, {30, 0}, {20, 8}},
        {false, HorizontalLabelAlignment::Right, VerticalLabelAlignment::Bottom, {10, 32}, {20, 24}},
        {false, HorizontalLabelAlignment::Center, VerticalLabelAlignment::Center, {5, 16}, {15, 12}},
        {false, HorizontalLabelAlignment::Left, VerticalLabelAlignment::Top, {0, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        LGraphBuilder b;
        pr::LabelCell cell = pr::LabelCell::make(0.0, c.horizontal);
        const LLabelId l1 = b.edge_label(b.connect(b.node(), b.node()), "1", {10, 8});
        const LLabelId l2 = b.edge_label(b.connect(b.node(), b.node()), "2", {20, 16});
        cell.add_label(b.store, l1);
        cell.add_label(b.store, l2);
        // add_label keeps this size up to date: the sum of the labels along the stacking direction
        // and their maximum across it.
        EXPECT_EQ(cell.min_content_area_size, c.horizontal ? (KVector{20, 24}) : (KVector{30, 16}));
        cell.horizontal_alignment = c.h;
        cell.vertical_alignment = c.v;
        // The cell is larger than its content in both directions; without that free space every
        // alignment would give the same result.
        cell.rect = {0, 0, 40, 40};
        cell.apply_label_layout(b.store);
        EXPECT_EQ(b.store.label(l1).position, c.first);
        EXPECT_EQ(b.store.label(l2).position, c.second);
    }
}

TEST(EndLabelCells, AreCopiedDeeplyComparedByValueAndNamedInTheirText) {
    pr::LabelCell cell = pr::LabelCell::make(2.0, true);
    // Setting the list directly goes past add_label, so no store is needed, the ids need not exist
    // and min_content_area_size stays (0.0,0.0), as the text below shows.
    cell.labels = {LLabelId{3}};
    cell.rect = {1, 2, 3, 4};
    const auto value = morvik::graph::make_value(pr::EndLabelCells{{{LPortId{7}, cell}}});
    const auto copy = value->clone_box();
    EXPECT_TRUE(value->eq_value(*copy));
    // Changing the copy must leave the original at y = 2; a clone that shared its cells would fail
    // the check after next.
    copy->get_if<pr::EndLabelCells>()->cells[0].second.rect.y = 2.5;
    EXPECT_FALSE(value->eq_value(*copy));
    EXPECT_EQ(value->get_if<pr::EndLabelCells>()->cells[0].second.rect.y, 2.0);
    cell.gap = NaN;
    const auto with_nan = morvik::graph::make_value(pr::EndLabelCells{{{LPortId{7}, cell}}});
    // Members are compared as plain doubles, so a cell with a NaN gap is not even equal to its own
    // clone.
    EXPECT_FALSE(with_nan->eq_value(*with_nan->clone_box()));
    EXPECT_FALSE(value->eq_value(*morvik::graph::make_value(pr::EndLabelCells{})));
    // The alignments were never set, so this text also pins Center as the default of both.
    EXPECT_EQ(value->debug_text(),
              "EndLabelCells([(LPortId(7), LabelCell { horizontal_layout_mode: true, horizontal_alignment: Center, "
              "vertical_alignment: Center, gap: 2.0, labels: [LLabelId(3)], min_content_area_size: (0.0,0.0), "
              "rect: RuvRectangle { x: 1.0, y: 2.0, width: 3.0, height: 4.0 } })])");
}

// A node at (100, 50) with a cell at relative (-20, 5) of size 12 x 8 holding one label of that size.
struct PostFixture {
    LGraphBuilder b;
    LNodeId node;
    LLabelId label;

    explicit PostFixture(NodeType type = NodeType::NORMAL) {
        node = b.node_in(b.layer(), {30, 30}, type);
        b.store.node(node).position = {100, 50};
        const LPortId p = b.port(node, PortSide::WEST);
        label = b.edge_label(b.edge(b.port(b.node_in(b.layer(), {30, 30})), p), "h", {12, 8});
        pr::LabelCell cell = pr::LabelCell::make(0.0, true);
        cell.add_label(b.store, label);
        cell.rect = {-20, 5, 12, 8};
        // The cell is exactly as large as its label, so the alignments leave no room to shift it
        // and the label lands on the cell's corner.
        cell.horizontal_alignment = HorizontalLabelAlignment::Right;
        cell.vertical_alignment = VerticalLabelAlignment::Top;
        // One property is set before END_LABELS and one after it, so a test can see that removing
        // the cells leaves its neighbours in place.
        b.store.node(node).properties.set(copt::SPACING_LABEL_LABEL, 1.0);
        b.store.node(node).properties.set(ip::END_LABELS, pr::EndLabelCells{{{p, cell}}});
        b.store.node(node).properties.set(copt::SPACING_EDGE_LABEL, 3.0);
    }
    void run() { ASSERT_TRUE(pr::end_label_postprocessor::process(b.store, b.graph)); }
};

TEST(EndLabelPostprocessor, MovesTheLabelsIntoTheAbsoluteCellOnce) {
    PostFixture f;
    f.run();
    // The cell is relative to the node: 100 - 20 = 80 and 50 + 5 = 55.
    EXPECT_EQ(f.b.store.label(f.label).position, (KVector{80, 55}));  // the label covers (80, 55)-(92, 63)
    EXPECT_FALSE(f.b.store.node(f.node).properties.has(ip::END_LABELS));
    EXPECT_EQ(f.b.store.node(f.node).properties.get(copt::SPACING_LABEL_LABEL), 1.0);
    EXPECT_EQ(f.b.store.node(f.node).properties.get(copt::SPACING_EDGE_LABEL), 3.0);
    // A second run that still found the cells would move the label to (-20, 5). The first run
    // removed them, so the label stays.
    f.b.store.node(f.node).position = {0, 0};
    f.run();
    EXPECT_EQ(f.b.store.label(f.label).position, (KVector{80, 55}));
}

TEST(EndLabelPostprocessor, OnlyNormalAndExternalPortNodesAreHandled) {
    for (const NodeType type : {NodeType::EXTERNAL_PORT, NodeType::LONG_EDGE}) {
        PostFixture f(type);
        f.run();
        const bool handled = type == NodeType::EXTERNAL_PORT;
        // For LONG_EDGE the label keeps its initial position and the node keeps its cells.
        EXPECT_EQ(f.b.store.label(f.label).position, handled ? (KVector{80, 55}) : (KVector{0, 0}));
        EXPECT_EQ(f.b.store.node(f.node).properties.has(ip::END_LABELS), !handled);
    }
}

TEST(EndLabelPostprocessor, CellsOfAnotherTypeAbort) {
    PostFixture f;
    // A property with the same name but another type puts an integer where the postprocessor looks
    // for the cells.
    const morvik::graph::Property<std::int32_t> wrong{"endLabels"};
    f.b.store.node(f.node).properties.set(wrong, 3);
    EXPECT_EQ(abort_text([&] { (void)pr::end_label_postprocessor::process(f.b.store, f.b.graph); }),
              "node without END_LABELS in end label postprocessing");
}

}  // namespace
