// Saved sweep results: copies of node and port orders, their write-back with fixed port orders and
// the side repair of north/south ports, and the combined port order of the write-back.
#include <gtest/gtest.h>

#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/sort_orders.hpp"
#include "alg_layered/p3order/sweep_copy.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::cmp_combined;
using morvik::alg_layered::p3order::standard_stable_sort;
using morvik::alg_layered::p3order::SweepCopy;
using morvik::core::options_gen::PORT_CONSTRAINTS;
using morvik::core::options_gen::PORT_INDEX;
using morvik::core::options_gen::PortConstraints;

TEST(SweepCopy, TransferWritesOrderIdsAndFixesFreePortOrders) {
    LGraphBuilder b;
    const auto layers = b.layers({4});
    const std::vector<PortConstraints> constraints = {PortConstraints::FREE, PortConstraints::FIXED_SIDE,
                                                      PortConstraints::FIXED_POS, PortConstraints::UNDEFINED};
    for (std::size_t i = 0; i < 3; ++i) b.store.node(layers[0][i]).properties.set(PORT_CONSTRAINTS, constraints[i]);
    const LPortId p1 = b.port(layers[0][0], PortSide::EAST);
    const LPortId p2 = b.port(layers[0][0], PortSide::WEST);
    NodeOrder order = {{layers[0][3], layers[0][1], layers[0][0], layers[0][2]}};
    b.store.node(layers[0][0]).ports = {p2, p1};
    const SweepCopy copy(b.store, order);
    b.store.node(layers[0][0]).ports = {p1, p2};
    for (const LNodeId n : layers[0]) b.store.node(n).id = 99;

    copy.transfer_node_and_port_orders_to_graph(b.store, b.graph, true);

    EXPECT_EQ(b.store.layer(b.store.graph(b.graph).layers[0]).nodes, order[0]);
    EXPECT_EQ(b.store.node(layers[0][2]).id, 3);
    EXPECT_EQ(b.store.node(layers[0][0]).id, 2);
    EXPECT_EQ(b.store.node(layers[0][0]).ports, (std::vector<LPortId>{p2, p1}));
    const std::vector<PortConstraints> after = {PortConstraints::FIXED_ORDER, PortConstraints::FIXED_ORDER,
                                                PortConstraints::FIXED_POS, PortConstraints::FIXED_ORDER};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b.store.node(layers[0][i]).properties.get(PORT_CONSTRAINTS), after[i]) << i;
    }
}

struct NorthSouthCase {
    const char* name;
    PortSide side;
    std::size_t dummy_index;
    bool explicit_anchor;
    PortSide side_after;
    KVector anchor_after;
};

class NorthSouthSideRepair : public ::testing::TestWithParam<NorthSouthCase> {};

TEST_P(NorthSouthSideRepair, MovesThePortToTheDummysSide) {
    const NorthSouthCase& c = GetParam();
    LGraphBuilder b;
    const LayerId l = b.layer();
    std::vector<LNodeId> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(b.node_in(l, {}, NodeType::LONG_EDGE));
    const LNodeId unit = nodes[1];
    b.store.node(unit).node_type = NodeType::NORMAL;
    const LNodeId dummy = b.node_in(l, {}, NodeType::NORTH_SOUTH_PORT);
    nodes.push_back(dummy);
    const LPortId port = b.port(unit, c.side, {6, 4});
    const LPortId other = b.port(unit, PortSide::EAST, {1, 1});
    if (c.explicit_anchor) {
        b.store.port(port).explicit_anchor = true;
        b.store.port(port).anchor = {1, 3};
    }
    const LPortId dummy_port = b.port(dummy, PortSide::WEST);
    b.origin(dummy_port, port);
    b.layout_unit(dummy, unit);
    b.layout_unit(unit, unit);
    // The dummy at the case's index, the unit at index 1 (or 3 when the dummy comes first).
    NodeOrder order{{}};
    std::vector<LNodeId> rest = {nodes[0], unit, nodes[2], nodes[3]};
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(c.dummy_index), dummy);
    order[0] = rest;
    b.store.node(unit).ports = {other, port};  // not sorted by side
    SweepCopy(b.store, order).transfer_node_and_port_orders_to_graph(b.store, b.graph, true);
    EXPECT_EQ(b.store.port(port).side, c.side_after);
    EXPECT_EQ(b.store.port(port).anchor, c.anchor_after);
    // The unit's ports are sorted by side and its side cache filled, whether or not a side changed.
    EXPECT_EQ(b.store.node(unit).ports.front(), c.side_after == PortSide::NORTH ? port : other);
    EXPECT_TRUE(b.store.node(unit).port_side_cache.has_value());
    EXPECT_TRUE(b.store.node(dummy).port_side_cache.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    SweepCopy, NorthSouthSideRepair,
    ::testing::Values(NorthSouthCase{"NorthBelow", PortSide::NORTH, 3, false, PortSide::SOUTH, {3, 4}},
                      NorthSouthCase{"SouthAbove", PortSide::SOUTH, 0, false, PortSide::NORTH, {3, 0}},
                      NorthSouthCase{"SouthAboveExplicit", PortSide::SOUTH, 0, true, PortSide::NORTH, {1, -1}},
                      NorthSouthCase{"NorthAboveStays", PortSide::NORTH, 0, false, PortSide::NORTH, {3, 0}},
                      NorthSouthCase{"SouthBelowStays", PortSide::SOUTH, 3, false, PortSide::SOUTH, {3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SweepCopy, DummyWithoutLayoutUnitAbortsAndForeignOriginChangesNoSide) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId unit = b.node_in(l);
    const LNodeId dummy = b.node_in(l, {}, NodeType::NORTH_SOUTH_PORT);
    const LNodeId stranger = b.node_in(l);
    const LPortId foreign = b.port(stranger, PortSide::NORTH);
    b.origin(b.port(dummy, PortSide::WEST), foreign);
    const NodeOrder order = {{unit, dummy, stranger}};
    EXPECT_EQ(abort_text([&] { SweepCopy(b.store, order).transfer_node_and_port_orders_to_graph(b.store, b.graph, true); }),
              "north/south port dummy without layout unit");
    b.layout_unit(dummy, unit);
    SweepCopy(b.store, order).transfer_node_and_port_orders_to_graph(b.store, b.graph, true);
    EXPECT_EQ(b.store.port(foreign).side, PortSide::NORTH);
}

TEST(SweepCopy, SavedOrderIsASnapshot) {
    LGraphBuilder b;
    const auto layers = b.layers({2, 1});
    const LPortId p = b.port(layers[0][0], PortSide::EAST);
    NodeOrder order = order_of(b);
    SweepCopy copy(b.store, order);
    order[0] = {layers[0][1], layers[0][0]};
    b.store.node(layers[0][0]).ports.clear();
    EXPECT_EQ(copy.node_order()[0], (std::vector<LNodeId>{layers[0][0], layers[0][1]}));
    ASSERT_EQ(copy.port_order(0, 0).size(), 1u);
    EXPECT_EQ(copy.port_order(0, 0)[0], p);
    // Reassigning reuses the copy for the new order.
    copy.assign(b.store, order);
    EXPECT_EQ(copy.node_order()[0], order[0]);
    EXPECT_TRUE(copy.port_order(0, 1).empty());
}

// Ports of one node: their sides, port indexes and positions.
struct PortSpec {
    PortSide side;
    std::optional<std::int32_t> index;
    double along;
};

std::vector<std::size_t> sorted_by_combined_order(PortConstraints constraints, const std::vector<PortSpec>& specs) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    b.store.node(n).properties.set(PORT_CONSTRAINTS, constraints);
    std::vector<LPortId> ports;
    for (const PortSpec& s : specs) {
        const LPortId p = b.port(n, s.side, {}, {s.along, s.along});
        if (s.index) b.store.port(p).properties.set(PORT_INDEX, *s.index);
        ports.push_back(p);
    }
    std::vector<LPortId> sorted = ports;
    standard_stable_sort(sorted, [&](LPortId x, LPortId y) { return cmp_combined(b.store, x, y) < 0; });
    std::vector<std::size_t> out;
    for (const LPortId p : sorted) out.push_back(static_cast<std::size_t>(std::find(ports.begin(), ports.end(), p) - ports.begin()));
    return out;
}

TEST(CombinedPortOrder, SidesIndexesAndPositions) {
    using V = std::vector<std::size_t>;
    // Sides first: UNDEFINED, NORTH, EAST, SOUTH, WEST.
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FREE, {{PortSide::WEST, {}, 0}, {PortSide::NORTH, {}, 0},
                                                              {PortSide::SOUTH, {}, 0}, {PortSide::EAST, {}, 0}}),
              (V{1, 3, 2, 0}));
    // FREE: positions do not matter within a side.
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FREE, {{PortSide::NORTH, {}, 5}, {PortSide::NORTH, {}, 1}}),
              (V{0, 1}));
    // FIXED_ORDER: indexes decide even against positions; a port without index goes by position.
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_ORDER, {{PortSide::NORTH, 2, 1}, {PortSide::NORTH, 1, 5}}),
              (V{1, 0}));
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_ORDER, {{PortSide::NORTH, 2, 5}, {PortSide::NORTH, {}, 1}}),
              (V{1, 0}));
    // Directions along each side, -0 before +0.
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_POS, {{PortSide::EAST, {}, 3}, {PortSide::EAST, {}, 1}}),
              (V{1, 0}));
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_RATIO, {{PortSide::SOUTH, {}, 1}, {PortSide::SOUTH, {}, 3}}),
              (V{1, 0}));
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_POS, {{PortSide::WEST, {}, 1}, {PortSide::WEST, {}, 3}}),
              (V{1, 0}));
    EXPECT_EQ(sorted_by_combined_order(PortConstraints::FIXED_POS, {{PortSide::NORTH, {}, 0.0}, {PortSide::NORTH, {}, -0.0}}),
              (V{1, 0}));
    EXPECT_EQ(abort_text([] {
                  sorted_by_combined_order(PortConstraints::FIXED_POS,
                                           {{PortSide::UNDEFINED, {}, 0}, {PortSide::UNDEFINED, {}, 1}});
              }),
              "Port side is undefined");
}

TEST(StandardStableSort, InsertsUpToTwentyElements) {
    // An order that is not consistent: a only ever moves ahead of b when b is its direct left
    // neighbour. Insertion sort moves the last element one step per comparison it wins; a merge
    // would compare other pairs. For 17 to 20 elements the result shows the insertion.
    for (std::size_t n : {2u, 16u, 17u, 20u}) {
        std::vector<int> list(n);
        for (std::size_t i = 0; i < n; ++i) list[i] = static_cast<int>(i);
        list.back() = -1;
        // -1 is smaller only than even numbers: it stops at the first odd neighbour.
        standard_stable_sort(list, [](int a, int b) { return a == -1 && b % 2 == 0; });
        std::vector<int> expected(n);
        for (std::size_t i = 0; i < n; ++i) expected[i] = static_cast<int>(i);
        expected.back() = -1;
        if (n >= 3) {
            // n - 2 is odd or even; the -1 passes it only when it is even.
            if ((n - 2) % 2 == 0) std::swap(expected[n - 1], expected[n - 2]);
        } else {
            std::swap(expected[0], expected[1]);
        }
        EXPECT_EQ(list, expected) << n;
    }
}

}  // namespace

namespace {

using morvik::alg_layered::p3order::interactive_node_less;

TEST(InteractiveNodeOrder, PositionsThenSuccessorConstraints) {
    LGraphBuilder b;
    const auto layers = b.layers({2});
    const LNodeId first = layers[0][0];
    const LNodeId second = layers[0][1];
    number(b.store, order_of(b));
    b.successors(first, {second});
    std::vector<double> positions = {1.0, 1.0};
    const auto sorted = [&](std::vector<LNodeId> nodes) {
        standard_stable_sort(nodes, [&](LNodeId x, LNodeId y) { return interactive_node_less(b.store, positions, x, y); });
        return nodes;
    };
    // Equal positions: the successor comes after its predecessor in either input order.
    EXPECT_EQ(sorted({first, second}), (std::vector{first, second}));
    EXPECT_EQ(sorted({second, first}), (std::vector{first, second}));
    // -0.0 and +0.0 differ: the node at -0.0 comes first and no constraint is asked.
    positions = {0.0, -0.0};
    EXPECT_EQ(sorted({first, second}), (std::vector{second, first}));
}

}  // namespace
