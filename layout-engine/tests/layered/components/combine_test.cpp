// Placing laid-out components next to each other and moving them back into their graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::alg_layered::components::ComponentsProcessor;
using morvik::alg_layered::components::SideSet;
using morvik::graph::KVectorChain;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using GP = lopt::GraphProperties;

// A component graph of the given size holding one node at its origin.
struct Component {
    LGraphId graph;
    LNodeId node;
};

// The node gets the size of its graph, so a test can read a component's placement from the node's
// final position. The sides stand in for what a split would have stored as external port
// connections.
Component component(LGraphBuilder& b, KVector size, SideSet sides = {}) {
    const LGraphId g = b.store.create_graph();
    b.store.graph(g).size = size;
    b.store.graph(g).properties.set(ip::EXT_PORT_CONNECTIONS, sides);
    const LNodeId n = b.node(size, NodeType::NORMAL, g);
    return {g, n};
}

// The list is passed by reference because combining reorders it, and some tests check the new
// order. ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper,
// so the calling test goes on.
void combine_ok(LGraphBuilder& b, std::vector<LGraphId>& components) {
    const auto result = ComponentsProcessor::combine(b.store, components, b.graph);
    ASSERT_TRUE(result) << result.error();
}

TEST(ComponentsCombine, NoComponentsGiveAnEmptyTarget) {
    // The EXTERNAL_PORTS flag selects the group placer and its absence the row placer. Both have
    // to handle an empty list.
    for (const bool external : {false, true}) {
        LGraphBuilder b;
        if (external) b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
        b.node({5, 5});
        b.store.graph(b.graph).size = {7, 7};
        std::vector<LGraphId> none;
        combine_ok(b, none);
        // The target had a node and a size of 7 x 7 beforehand. Both are reset, so nothing stale
        // survives when there is nothing to place.
        EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
        EXPECT_EQ(b.store.graph(b.graph).size, KVector{});
    }
}

TEST(ComponentsCombine, UnsplitGraphStaysAsItIs) {
    for (const bool external : {false, true}) {
        LGraphBuilder b;
        if (external) b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
        const LNodeId n = b.node({5, 5});
        b.store.graph(b.graph).size = {7, 8};
        b.store.graph(b.graph).offset = {3, 3};
        // The list names the target itself, as a split that keeps the graph whole returns it.
        // Clearing the target before moving the nodes would lose them here.
        std::vector<LGraphId> self{b.graph};
        combine_ok(b, self);
        EXPECT_EQ(b.store.graph(b.graph).layerless_nodes, std::vector<LNodeId>{n});
        EXPECT_EQ(b.store.graph(b.graph).size, (KVector{7, 8}));
        // The graph's offset (3, 3) is not added to the node, unlike the offset of a single
        // separate component.
        EXPECT_EQ(b.store.node(n).position, KVector{});
    }
}

TEST(ComponentsCombine, SingleComponentIsMovedWithItsOffset) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {});
    const Component c = component(b, {30, 40});
    // The offset is added to the node's position: (0, 0) + (5, 6) = (5, 6).
    b.store.graph(c.graph).offset = {5, 6};
    b.store.graph(c.graph).padding = {1, 2, 3, 4};
    b.store.graph(c.graph).properties.set(copt::SPACING_NODE_NODE, 9.0);
    std::vector<LGraphId> list{c.graph};
    combine_ok(b, list);
    const auto& target = b.store.graph(b.graph);
    EXPECT_EQ(target.layerless_nodes, std::vector<LNodeId>{c.node});
    EXPECT_EQ(b.store.node(c.node).graph, b.graph);
    EXPECT_EQ(b.store.node(c.node).position, (KVector{5, 6}));
    // With one component the target takes over its size, padding and options, and the size does
    // not grow by the offset.
    EXPECT_EQ(target.size, (KVector{30, 40}));
    EXPECT_EQ(target.padding, (morvik::graph::Spacing{1, 2, 3, 4}));
    EXPECT_EQ(target.properties.try_get(copt::SPACING_NODE_NODE), 9.0);
}

TEST(ComponentsCombine, RowPlacerExample) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(copt::NODE_SIZE_MINIMUM, KVector{1, 1});
    const Component large = component(b, {20, 20});
    const Component small = component(b, {10, 10});
    std::vector<LGraphId> list{large.graph, small.graph};
    combine_ok(b, list);
    // The list itself is sorted by area: 10 x 10 = 100 comes before 20 x 20 = 400.
    EXPECT_EQ(list, (std::vector<LGraphId>{small.graph, large.graph}));
    EXPECT_EQ(b.store.node(small.node).position, (KVector{0, 0}));
    // The second row starts below the first at 10 + 20 = 30, where 20 is the spacing used when
    // none is set. The total height is 30 + 20 = 50 with no spacing after the last row, and the
    // width is that of the widest row, 20.
    EXPECT_EQ(b.store.node(large.node).position, (KVector{0, 30}));
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{20, 50}));
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes, (std::vector<LNodeId>{small.node, large.node}));
    // The target keeps what the components lack.
    EXPECT_TRUE(b.store.graph(b.graph).properties.has(copt::NODE_SIZE_MINIMUM));
}

TEST(ComponentsCombine, RowPlacerAddsAndClearsTheComponentOffset) {
    LGraphBuilder b;
    const Component first = component(b, {10, 10});
    const Component second = component(b, {10, 10});
    // The second component's row starts at y = 30, so its node ends at (0 + 2, 30 + 3).
    b.store.graph(second.graph).offset = {2, 3};
    std::vector<LGraphId> list{first.graph, second.graph};
    combine_ok(b, list);
    EXPECT_EQ(b.store.node(second.node).position, (KVector{2, 33}));  // two 10 x 10 do not share a row
    // The row placer resets the offset once it has been added to the nodes. The group placer
    // leaves it in place.
    EXPECT_EQ(b.store.graph(second.graph).offset, KVector{});
}

TEST(ComponentsCombine, PrioritiesFirstThenAreasThenSplitOrder) {
    LGraphBuilder b;
    const Component big = component(b, {50, 50});
    const Component prioritized = component(b, {80, 80});
    b.store.node(prioritized.node).properties.set(lopt::PRIORITY, 5);
    const Component equal_a = component(b, {10, 10});
    const Component equal_b = component(b, {10, 10});
    // Priority 5 puts the largest component first in spite of its area of 6400. The rest follow by
    // area, 100, 100 and 2500, and the two equal ones keep their order from the list.
    std::vector<LGraphId> list{big.graph, equal_a.graph, prioritized.graph, equal_b.graph};
    combine_ok(b, list);
    EXPECT_EQ(list, (std::vector<LGraphId>{prioritized.graph, equal_a.graph, equal_b.graph, big.graph}));
    // The graph's id serves as the sort key and holds the priority sum, so any earlier value in it
    // is overwritten.
    EXPECT_EQ(b.store.graph(prioritized.graph).id, 5);
}

TEST(ComponentsCombine, WideningPrioritySumsAndNonNumbersStillGiveAResult) {
    // Sums that differ by 2^31 or more make the order inconsistent; the sort stays within the list.
    LGraphBuilder b;
    std::vector<LGraphId> list;
    // The first two values differ by 4294967294, which does not fit in 32 bits, so a comparison by
    // 32-bit difference can rank a before b, b before c and c before a.
    const std::int32_t priorities[] = {2147483647, -2147483647, 0, 1, -1, 2147483647, -5};
    for (const std::int32_t p : priorities) {
        const Component c = component(b, {10, 10});
        b.store.node(c.node).properties.set(lopt::PRIORITY, p);
        list.push_back(c.graph);
    }
    // Comparisons with NaN are false, so a NaN area has no consistent place in the order. The NaN
    // aspect ratio set on the target brings the same problem into the row width.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    list.push_back(component(b, {nan, 3}).graph);
    list.push_back(component(b, {inf, 3}).graph);
    b.store.graph(b.graph).properties.set(lopt::ASPECT_RATIO, nan);
    combine_ok(b, list);
    // Seven priorities and two odd sizes make nine. The counts show that no component is lost or
    // repeated; the positions are left unchecked because they have no meaningful value here.
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes.size(), 9u);
}

TEST(ComponentsCombine, GroupPlacerSharesOneGroupForOppositeSides) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
    // WEST and EAST do not exclude each other, so both fit into one group and stand side by side.
    const Component west = component(b, {30, 40}, {PortSide::WEST});
    const Component east = component(b, {50, 20}, {PortSide::EAST});
    std::vector<LGraphId> list{west.graph, east.graph};
    combine_ok(b, list);
    EXPECT_EQ(b.store.node(west.node).position, (KVector{0, 0}));
    // East starts after west's width and the spacing: 30 + 20 = 50. The total width is 50 + 50 =
    // 100, and the height is that of the taller one, 40.
    EXPECT_EQ(b.store.node(east.node).position, (KVector{50, 0}));
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{100, 40}));
}

TEST(ComponentsCombine, GroupPlacerOpensAGroupForASecondCorner) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
    // Two components with the same NORTH and WEST corner refuse each other, so the second one
    // opens a new group.
    const Component first = component(b, {30, 40}, {PortSide::NORTH, PortSide::WEST});
    const Component second = component(b, {20, 10}, {PortSide::NORTH, PortSide::WEST});
    b.store.graph(second.graph).offset = {7, 7};  // applied when the nodes are moved
    std::vector<LGraphId> list{first.graph, second.graph};
    combine_ok(b, list);
    EXPECT_EQ(b.store.node(first.node).position, (KVector{0, 0}));
    // Groups run down the diagonal. The second starts at (30 + 20, 40 + 20) = (50, 60), and the
    // component's own offset (7, 7) is added to that.
    EXPECT_EQ(b.store.node(second.node).position, (KVector{57, 67}));
    // The size is 50 + 20 = 70 by 60 + 10 = 70, so the offset of 7 does not count towards it.
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{70, 70}));
    EXPECT_EQ(b.store.graph(second.graph).offset, (KVector{7, 7}));
}

TEST(ComponentsCombine, GroupPlacerFrame) {
    // One component per bucket side of the frame around a centre component.
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
    b.store.graph(b.graph).properties.set(copt::SPACING_COMPONENT_COMPONENT, 10.0);
    const Component centre = component(b, {10, 10});
    // Each 10 x 10 component takes a bucket of 10 + 10 = 20 per side, spacing included.
    const Component north = component(b, {10, 10}, {PortSide::NORTH});
    const Component south = component(b, {10, 10}, {PortSide::SOUTH});
    const Component south_east = component(b, {10, 10}, {PortSide::EAST, PortSide::SOUTH});
    const Component undefined = component(b, {10, 10}, {PortSide::UNDEFINED});
    b.store.graph(centre.graph).properties.set(copt::SPACING_COMPONENT_COMPONENT, 10.0);
    std::vector<LGraphId> list{centre.graph, north.graph, south.graph, south_east.graph, undefined.graph};
    combine_ok(b, list);
    // C, N, S and SE are 20 x 20 buckets: C at (0, 20), N at (0, 0), S at (0, 40), SE at (20, 40).
    EXPECT_EQ(b.store.node(centre.node).position, (KVector{0, 20}));
    EXPECT_EQ(b.store.node(north.node).position, (KVector{0, 0}));
    EXPECT_EQ(b.store.node(south.node).position, (KVector{0, 40}));
    EXPECT_EQ(b.store.node(south_east.node).position, (KVector{20, 40}));
    // A component whose only side is UNDEFINED is not shifted and ends at (0, 0), the same place
    // as the north one.
    EXPECT_EQ(b.store.node(undefined.node).position, (KVector{0, 0}));
    // The buckets reach 20 + 20 = 40 across and 3 * 20 = 60 down. Taking off the trailing spacing
    // of 10 gives 30 x 50.
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{30, 50}));
    // Moved group by group, entry by entry.
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes,
              (std::vector<LNodeId>{centre.node, north.node, south.node, south_east.node, undefined.node}));
}

TEST(ComponentsCombine, EdgesMoveWithTheirSourceNode) {
    LGraphBuilder b;
    const Component first = component(b, {10, 10});
    const Component second = component(b, {10, 10});
    // Both edges run inside the second component, which is placed 10 + 20 = 30 below the first, so
    // everything held in graph coordinates must move by (0, 30).
    const LNodeId other = b.node({}, NodeType::NORMAL, second.graph);
    const LEdgeId plain = b.connect(second.node, other);
    const LEdgeId jointed = b.connect(second.node, other);
    b.store.edge(plain).bend_points = {{1, 1}};
    b.store.edge(jointed).properties.set(copt::JUNCTION_POINTS, KVectorChain{{{2, 2}}});
    const LLabelId label = b.edge_label(jointed, "l");
    const LLabelId node_label = b.node_label(second.node, "n");
    const LPortId port = b.store.node(second.node).ports.front();
    std::vector<LGraphId> list{first.graph, second.graph};
    combine_ok(b, list);
    EXPECT_EQ(b.store.edge(plain).bend_points, (std::vector<KVector>{{1, 31}}));
    // Moving an edge without junction points must not create an empty list on it.
    EXPECT_FALSE(b.store.edge(plain).properties.has(copt::JUNCTION_POINTS));
    EXPECT_EQ(b.store.edge(jointed).properties.get(copt::JUNCTION_POINTS).points, (std::vector<KVector>{{2, 32}}));
    // An edge label is positioned in the graph and moves along. The node label and the port below
    // are positioned relative to their node, so shifting them as well would count the move twice.
    EXPECT_EQ(b.store.label(label).position, (KVector{0, 30}));
    EXPECT_EQ(b.store.label(node_label).position, KVector{});
    EXPECT_EQ(b.store.port(port).position, KVector{});
    EXPECT_EQ(b.store.node(other).position, (KVector{0, 30}));
}

TEST(ComponentsCombine, ComponentsCompactorIsRefused) {
    struct Case {
        bool external;
        copt::EdgeRouting routing;
        bool refused;
    };
    // Without external ports, compaction is refused even for polyline routing. With external ports
    // it is refused for orthogonal routing, while polyline routing goes on to normal placement.
    const Case cases[] = {
        {false, copt::EdgeRouting::POLYLINE, true},
        {true, copt::EdgeRouting::ORTHOGONAL, true},
        {true, copt::EdgeRouting::POLYLINE, false},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        if (c.external) b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
        const Component first = component(b, {10, 10});
        const Component second = component(b, {10, 10});
        // The options are set on the components and not on the target, so the decision is made
        // from the components' own properties.
        for (const LGraphId g : {first.graph, second.graph}) {
            b.store.graph(g).properties.set(lopt::COMPACTION_CONNECTED_COMPONENTS, true);
            b.store.graph(g).properties.set(lopt::EDGE_ROUTING, c.routing);
        }
        std::vector<LGraphId> list{first.graph, second.graph};
        const auto result = ComponentsProcessor::combine(b.store, list, b.graph);
        EXPECT_EQ(!result, c.refused);
        if (!result) {
            EXPECT_EQ(result.error(), "TODO: components compactor is not implemented yet");
            // The refusal comes before any node is moved, so the target is still empty.
            EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
        }
    }
}

TEST(ComponentsCombine, ManySmallComponents) {
    LGraphBuilder b;
    std::vector<LGraphId> list;
    // Placing and moving must stay fast enough for thousands of components, so nothing here may
    // grow too steeply with their number.
    for (int i = 0; i < 5000; ++i) list.push_back(component(b, {10, 10}).graph);
    combine_ok(b, list);
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes.size(), 5000u);
    // Many corner components each open a group of their own.
    LGraphBuilder g;
    g.store.graph(g.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
    std::vector<LGraphId> corners;
    for (int i = 0; i < 5000; ++i) corners.push_back(component(g, {10, 10}, {PortSide::NORTH, PortSide::WEST}).graph);
    combine_ok(g, corners);
    // Each group adds 10 + 20 = 30 along both axes, and the last spacing of 20 is dropped: 5000 *
    // 30 - 20 = 149980.
    EXPECT_EQ(g.store.graph(g.graph).size, (KVector{5000 * 30 - 20, 5000 * 30 - 20}));
}

}  // namespace
