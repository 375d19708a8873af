// The arena graph adapter: default port order, edge lists, compound connections, label geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/adapters/default_port_comparator.hpp"
#include "core/adapters/label_geometry.hpp"
#include "core/adapters/label_side.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;

// An empty index means PORT_INDEX is not set on the port at all, which is a different input from
// an index of 0.
struct PortSpec {
    const char* name;
    PortSide side;
    double x;
    double y;
    std::optional<int> index;
};

// The order of ports is the order in which they are added to the node, so it is also the order the
// sort starts from. The stable cases depend on it.
struct OrderCase {
    const char* title;
    std::vector<PortSpec> ports;
    std::vector<const char*> expected;
};

class NodeSpacingPortOrder : public testing::TestWithParam<OrderCase> {};

// Adds the ports to one node in the listed order, sorts that node's list in place, then turns the
// resulting ids back into names so that a mismatch is readable.
TEST_P(NodeSpacingPortOrder, SortPortListGivesExpectedOrder) {
    const OrderCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    std::vector<std::pair<PortId, const char*>> names;
    for (const PortSpec& s : c.ports) {
        PortId p = b.port(n, s.side, s.x, s.y);
        // Setting the property only when a value exists lets the "index on one port only" case
        // pair an explicit 0 with a port that has none.
        if (s.index) b.g.port(p).properties.set(opt::PORT_INDEX, *s.index);
        names.emplace_back(p, s.name);
    }
    RuvGraphAdapter adapter = b.adapter();
    adapter.sort_port_list(n);
    std::vector<std::string> got;
    // The result is read from the builder's graph, not from the adapter, so this also requires the
    // sort to change the shared graph. A lost port shortens the list and a repeated one lengthens
    // it.
    for (PortId p : b.g.node(n).ports) {
        for (auto& [id, name] : names) {
            if (id == p) got.emplace_back(name);
        }
    }
    std::vector<std::string> want(c.expected.begin(), c.expected.end());
    EXPECT_EQ(got, want) << c.title;
}

// Clockwise means NORTH by rising x, EAST by rising y, SOUTH by falling x and WEST by falling y:
// S2 at x 70 precedes S1 at x 20. U1 at (5,5) stays before U2 at (0,0) because undefined sides
// ignore position. The signed zero cases list their ports in the reverse of the expected order, so
// a stable sort using plain <, which treats -0.0 and 0.0 as equal, would fail them.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingPortOrder,
    testing::Values(
        OrderCase{"all sides, clockwise, undefined first in old order",
                  {{"W1", PortSide::WEST, -10, 20, {}}, {"N2", PortSide::NORTH, 50, -10, {}},
                   {"U1", PortSide::UNDEFINED, 5, 5, {}}, {"E2", PortSide::EAST, 100, 60, {}},
                   {"S1", PortSide::SOUTH, 20, 100, {}}, {"N1", PortSide::NORTH, 10, -10, {}},
                   {"W2", PortSide::WEST, -10, 70, {}}, {"E1", PortSide::EAST, 100, 10, {}},
                   {"S2", PortSide::SOUTH, 70, 100, {}}, {"U2", PortSide::UNDEFINED, 0, 0, {}}},
                  {"U1", "U2", "N1", "N2", "E1", "E2", "S2", "S1", "W2", "W1"}},
        OrderCase{"differing indexes beat position",
                  {{"A", PortSide::NORTH, 10, 0, 3}, {"B", PortSide::NORTH, 50, 0, 1}},
                  {"B", "A"}},
        OrderCase{"equal indexes fall back to position",
                  {{"A", PortSide::NORTH, 50, 0, 2}, {"B", PortSide::NORTH, 10, 0, 2}},
                  {"B", "A"}},
        OrderCase{"an index on one port only: by position",
                  {{"A", PortSide::EAST, 0, 40, 0}, {"B", PortSide::EAST, 0, 20, {}}},
                  {"B", "A"}},
        OrderCase{"same position keeps relative order",
                  {{"A", PortSide::SOUTH, 30, 0, {}}, {"B", PortSide::SOUTH, 30, 0, {}}},
                  {"A", "B"}},
        OrderCase{"-0.0 before +0.0 on NORTH",
                  {{"P", PortSide::NORTH, 0.0, 0, {}}, {"M", PortSide::NORTH, -0.0, 0, {}}},
                  {"M", "P"}},
        OrderCase{"-0.0 after +0.0 on SOUTH",
                  {{"M", PortSide::SOUTH, -0.0, 0, {}}, {"P", PortSide::SOUTH, 0.0, 0, {}}},
                  {"P", "M"}},
        OrderCase{"WEST descending by y",
                  {{"A", PortSide::WEST, 0, 10, {}}, {"B", PortSide::WEST, 0, 30, {}}, {"C", PortSide::WEST, 0, 20, {}}},
                  {"B", "C", "A"}}));

// Ports 0, 3 and 5 show the cycle. Their x values are 0, 29 and 21, so position puts 0 before 5
// and 5 before 3, yet the indexes 40 and 37 put 3 before 0. No order satisfies all three, and
// std::sort has undefined behaviour with such a comparator.
TEST(NodeSpacingAdapter, PartialIndexesSortWithoutLeavingTheList) {
    // Inconsistent comparisons (index between some pairs, position between others) must still
    // produce a permutation.
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    std::vector<PortId> ports;
    for (int i = 0; i < 40; ++i) {
        // 37 and 41 share no factor, so the 40 x values are all distinct and scattered rather than
        // already sorted.
        PortId p = b.port(n, PortSide::NORTH, static_cast<double>((i * 37) % 41), 0);
        if (i % 3 == 0) b.g.port(p).properties.set(opt::PORT_INDEX, 40 - i);
        ports.push_back(p);
    }
    RuvGraphAdapter adapter = b.adapter();
    adapter.sort_port_list(n);
    std::vector<PortId> sorted = b.g.node(n).ports;
    // Sorting by id discards the order the adapter chose, leaving only the check that no port was
    // lost or duplicated. It relies on ids rising in creation order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ports);
}

// Both nodes get their ports in reverse, so a list left untouched fails the test.
TEST(NodeSpacingAdapter, SortPortListsSortsEveryChild) {
    ArenaBuilder b;
    NodeId a = b.node(10, 10);
    NodeId c = b.node(10, 10);
    PortId a2 = b.port(a, PortSide::NORTH, 5, 0);
    PortId a1 = b.port(a, PortSide::NORTH, 1, 0);
    PortId c2 = b.port(c, PortSide::EAST, 0, 5);
    PortId c1 = b.port(c, PortSide::EAST, 0, 1);
    RuvGraphAdapter adapter = b.adapter();
    morvik::alg_common::nodespacing::sort_port_lists(adapter);
    EXPECT_EQ(b.g.node(a).ports, (std::vector<PortId>{a1, a2}));
    EXPECT_EQ(b.g.node(c).ports, (std::vector<PortId>{c1, c2}));
}

TEST(NodeSpacingAdapter, NodeEdgesAreOwnEdgesThenPortEdges) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    NodeId m = b.node(10, 10);
    PortId p1 = b.port(n, PortSide::EAST);
    PortId p2 = b.port(n, PortSide::WEST);
    EdgeId own = b.edge(ShapeId::node(m), ShapeId::node(n));
    EdgeId e1 = b.edge(ShapeId::node(m), ShapeId::port(p1));
    EdgeId e2 = b.edge(ShapeId::node(m), ShapeId::port(p2));
    EdgeId e3 = b.edge(ShapeId::node(m), ShapeId::port(p1));
    RuvGraphAdapter adapter = b.adapter();
    // Edges are grouped by port in port list order, not by creation: e3 comes before e2 because it
    // ends at p1, like e1.
    EXPECT_EQ(adapter.node_incoming_edges(n), (std::vector<EdgeId>{own, e1, e3, e2}));
    EXPECT_EQ(adapter.node_incoming_edges(m), std::vector<EdgeId>{});
    // All four edges leave m itself rather than a port, so they keep creation order.
    EXPECT_EQ(adapter.node_outgoing_edges(m), (std::vector<EdgeId>{own, e1, e2, e3}));
}

// A connection is compound when the other end lies inside the port's own node, at any depth and in
// either direction. The grandchild edge covers both depth and the incoming direction.
TEST(NodeSpacingAdapter, CompoundConnections) {
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    NodeId sibling = b.node(10, 10);
    NodeId child = b.node(10, 10, n);
    NodeId grandchild = b.node(10, 10, child);
    PortId to_sibling = b.port(n, PortSide::EAST);
    PortId to_child = b.port(n, PortSide::EAST);
    PortId from_grandchild = b.port(n, PortSide::WEST);
    // The self loop ends at n, which is not its own descendant, so it must not count.
    PortId self_loop = b.port(n, PortSide::NORTH);
    b.edge(ShapeId::port(to_sibling), ShapeId::node(sibling));
    b.edge(ShapeId::port(to_child), ShapeId::node(child));
    b.edge(ShapeId::node(grandchild), ShapeId::port(from_grandchild));
    b.edge(ShapeId::port(self_loop), ShapeId::node(n));
    RuvGraphAdapter adapter = b.adapter();
    EXPECT_FALSE(adapter.port_has_compound_connections(to_sibling));
    EXPECT_TRUE(adapter.port_has_compound_connections(to_child));
    EXPECT_TRUE(adapter.port_has_compound_connections(from_grandchild));
    EXPECT_FALSE(adapter.port_has_compound_connections(self_loop));
    EXPECT_TRUE(adapter.node_is_compound(n));
    EXPECT_FALSE(adapter.node_is_compound(sibling));
}

TEST(NodeSpacingAdapter, LabelsBoundsAndInsidePart) {
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    PortId p = b.port(n, PortSide::EAST);
    // The adapter is created before any label exists, yet the later checks expect it to see each
    // label as it is added, so it must read the live graph.
    RuvGraphAdapter adapter = b.adapter();
    using morvik::core::adapters::compute_inside_part;
    using morvik::core::adapters::get_labels_bounds;
    // Without labels the bounds are an all-zero rectangle.
    EXPECT_EQ(get_labels_bounds(adapter, p), (RuvRectangle{0, 0, 0, 0}));
    b.port_label(p, 8, 4, -10, 2);
    // The port's origin is not merged in: starting from a rectangle at (0,0) would give width 10
    // instead of 8.
    EXPECT_EQ(get_labels_bounds(adapter, p), (RuvRectangle{-10, 2, 8, 4}));
    b.port_label(p, 4, 4, 0, 0);
    // The labels span x -10 to -2 and 0 to 4, and y 2 to 6 and 0 to 4. Their union runs from
    // (-10,0) to (4,6), hence 14 by 6, including the gap between them.
    EXPECT_EQ(get_labels_bounds(adapter, p), (RuvRectangle{-10, 0, 14, 6}));

    PortId q = b.port(n, PortSide::EAST);
    b.port_label(q, 30, 10, -20, 0);
    // The label starts at x -20, and 20 less the offset of 5 leaves 15.
    EXPECT_EQ(compute_inside_part(adapter, q, 5.0), 15.0);
    PortId r = b.port(n, PortSide::EAST);
    b.port_label(r, 30, 10, 12, 0);
    // A label starting at x 12 has no inside part, and the result is clamped to 0 instead of going
    // negative.
    EXPECT_EQ(compute_inside_part(adapter, r, 5.0), 0.0);
    PortId nan_port = b.port(n, PortSide::EAST);
    b.port_label(nan_port, 30, 10, std::nan(""), 0);
    // A NaN position must also end up as 0. If it spread into the result, this check would fail,
    // since NaN equals nothing.
    EXPECT_EQ(compute_inside_part(adapter, nan_port, 5.0), 0.0);
}

// Eight different numbers expose swapped sides as well as one store overwriting the other.
TEST(NodeSpacingAdapter, PaddingAndMarginsAreStoredAsOptions) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    RuvGraphAdapter adapter = b.adapter();
    adapter.store_node_padding(n, Spacing{1, 2, 3, 4});
    adapter.store_node_margins(n, Spacing{5, 6, 7, 8});
    EXPECT_EQ(b.g.node(n).properties.try_get(opt::PADDING), (Spacing{1, 2, 3, 4}));
    EXPECT_EQ(b.g.node(n).properties.try_get(opt::MARGINS), (Spacing{5, 6, 7, 8}));
}

TEST(NodeSpacingAdapter, OverrideMapServesAsGraphProperties) {
    ArenaBuilder b;
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_NODE, 8.0);
    RuvGraphAdapter plain(b.g, b.g.root);
    EXPECT_EQ(plain.graph_properties().try_get(opt::SPACING_LABEL_NODE), 8.0);
    // The map passed here replaces the root's properties instead of layering over them: although
    // it is empty, the 8.0 still set on the root is no longer visible.
    RuvGraphAdapter overridden(b.g, b.g.root, morvik::graph::PropertyMap{});
    EXPECT_FALSE(overridden.graph_properties().has(opt::SPACING_LABEL_NODE));
}

TEST(NodeSpacingAdapter, LabelSideIsAPropertyValue) {
    using morvik::core::adapters::LabelSide;
    morvik::graph::PropertyMap map;
    // The lambda supplies the default that get returns while the key is unset.
    const morvik::graph::Property<LabelSide> key{"labelSide", [] { return LabelSide::UNKNOWN; }};
    EXPECT_EQ(map.get(key), LabelSide::UNKNOWN);
    map.set(key, LabelSide::BELOW);
    EXPECT_EQ(map.get(key), LabelSide::BELOW);
    // The lookup by string must use the same id the key was built with.
    EXPECT_EQ(map.value_by_id("labelSide")->to_java_string(), "BELOW");
    auto copy = map.value_by_id("labelSide")->clone_box();
    // Equality is checked by value through the type-erased interface, since the clone is a
    // separate object.
    EXPECT_TRUE(copy->eq_value(*map.value_by_id("labelSide")));
}

}  // namespace
