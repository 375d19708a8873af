// The orders and selections of the self-loop steps: stable, descending orders keep ties in input order.
#include <gtest/gtest.h>

#include "abort_text.hpp"
#include "alg_layered/loops/sort_orders.hpp"
#include "layered/loops/loops_fixture.hpp"

namespace {

using namespace loops_fixture;
namespace loops = morvik::alg_layered::loops;
namespace so = morvik::alg_layered::loops::sort_orders;
using Indices = std::vector<std::size_t>;

// A holder with `count` hyper loops, each of the given number of ports, made by hand.
SelfLoopHolder loops_with_ports(std::vector<std::size_t> port_counts) {
    SelfLoopHolder h;
    for (std::size_t count : port_counts) {
        loops::SelfHyperLoop loop;
        for (std::size_t i = 0; i < count; ++i) {
            // The size is read before the port is added, so it is the index of the new port.
            // Indices run on from loop to loop: counts {2, 1} give {0, 1} and {2}.
            loop.ports.push_back(h.ports.size());
            h.ports.emplace_back();
        }
        h.hyper_loops.push_back(loop);
    }
    return h;
}

TEST(SelfLoopSortOrders, EqualRoutingSlotsKeepLoopOrder) {
    SelfLoopHolder h = loops_with_ports({1, 1, 1, 1});
    const std::int32_t slots[] = {2, 0, 2, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        // Without this side loops_routed_along would leave the loop out, and there would be
        // nothing to sort.
        h.hyper_loops[i].routing_sides.add(PortSide::NORTH);
        h.hyper_loops[i].routing_slot[loops::side_index(PortSide::NORTH)] = slots[i];
    }
    Indices list = so::loops_routed_along(h, PortSide::NORTH);
    so::sort_by_routing_slot(h, list, PortSide::NORTH);
    // Loops 1 and 3 have slot 0 and loops 0 and 2 have slot 2; within each pair the earlier loop
    // stays first.
    EXPECT_EQ(list, (Indices{1, 3, 0, 2}));
}

TEST(SelfLoopSortOrders, LoopsAreSelectedByTheSidesTheyRunAlong) {
    // An opposing loop with ports on NORTH and SOUTH that runs around the east side is selected there.
    SelfLoopHolder h = loops_with_ports({2, 1});
    h.hyper_loops[0].occupied_sides = {PortSide::NORTH, PortSide::SOUTH};
    h.hyper_loops[0].routing_sides = {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH};
    // This loop has no occupied sides at all and is still selected for EAST, so the routing sides
    // alone decide.
    h.hyper_loops[1].routing_sides = {PortSide::EAST};
    EXPECT_EQ(so::loops_routed_along(h, PortSide::EAST), (Indices{0, 1}));
    EXPECT_EQ(so::loops_routed_along(h, PortSide::SOUTH), Indices{0});
    EXPECT_EQ(so::loops_routed_along(h, PortSide::WEST), Indices{});
}

TEST(SelfLoopSortOrders, MostPortsFirstTiesInHolderOrder) {
    const SelfLoopHolder h = loops_with_ports({1, 3, 2, 3, 1});
    // Loops 1 and 3 have three ports, loop 2 has two, and loops 0 and 4 have one.
    EXPECT_EQ(so::loops_by_port_count_descending(h), (Indices{1, 3, 2, 0, 4}));
}

TEST(SelfLoopSortOrders, SequencedNorthLoopsAscendSouthLoopsDescend) {
    LoopNode n({PortSide::NORTH, PortSide::NORTH, PortSide::NORTH, PortSide::NORTH});
    SelfLoopHolder h = loops_with_ports({1, 1, 1, 1});
    // Loops 0 and 2 tie at id 5. NORTH gives ids 2, 5, 5, 9 and SOUTH gives 9, 5, 5, 2, with loop
    // 0 before loop 2 both times. Reversing the NORTH result would swap the tied pair, so SOUTH
    // needs a descending stable sort of its own.
    const std::int32_t ids[] = {5, 2, 5, 9};
    for (std::size_t i = 0; i < 4; ++i) {
        h.ports[i].port = n.ports[i];
        n.b.store.port(n.ports[i]).id = ids[i];
        h.hyper_loops[i].leftmost_port = i;
    }
    Indices north{0, 1, 2, 3};
    so::sort_by_leftmost_port_id(h, n.b.store, north, PortSide::NORTH);
    EXPECT_EQ(north, (Indices{1, 0, 2, 3}));
    Indices south{0, 1, 2, 3};
    so::sort_by_leftmost_port_id(h, n.b.store, south, PortSide::SOUTH);
    EXPECT_EQ(south, (Indices{3, 0, 2, 1}));
    // Sorting needs a leftmost port in the loops it compares; one that is missing aborts rather
    // than counting as some default id.
    h.hyper_loops[2].leftmost_port.reset();
    EXPECT_EQ(abort_text([&] { so::sort_by_leftmost_port_id(h, n.b.store, south, PortSide::SOUTH); }),
              "self hyper loop without a leftmost port");
}

TEST(SelfLoopSortOrders, PortsByIdByEdgeBalanceAndByNetFlow) {
    LoopNode n({PortSide::NORTH, PortSide::NORTH, PortSide::NORTH});
    n.loop(0, 1);
    n.loop(1, 2);
    n.loop(2, 1);
    n.loop(2, 0);
    SelfLoopHolder h = n.create();
    ASSERT_EQ(h.hyper_loops[0].ports, (Indices{0, 1, 2}));
    // Net flows: port 0 one in, one out: 0; port 1 two in, one out: 1; port 2 one in, two out: -1.
    Indices ports = h.hyper_loops[0].ports;
    so::sort_by_net_flow(h, ports);
    EXPECT_EQ(ports, (Indices{2, 0, 1}));

    // In ascending order the ids are 3, 5, 7, which belong to ports 1, 2 and 0.
    const std::int32_t ids[] = {7, 3, 5};
    for (std::size_t i = 0; i < 3; ++i) n.b.store.port(n.ports[i]).id = ids[i];
    so::sort_ports_by_port_id(h, n.b.store, 0);
    EXPECT_EQ(h.hyper_loops[0].ports, (Indices{1, 2, 0}));

    // Edge balances with the self-loops detached: only the other edges count.
    for (const LEdgeId e : n.edges) {
        n.b.store.edge_set_source(e, std::nullopt);
        n.b.store.edge_set_target(e, std::nullopt);
    }
    n.outside(1);  // port 1: -1
    const LNodeId other = n.b.node();
    n.b.edge(n.b.port(other, PortSide::EAST), n.ports[2]);  // port 2: +1
    // The list comes in as {1, 2, 0} from the sort above. Port 0 has no edges left and a balance
    // of 0, so it has to move ahead of port 2 with +1.
    so::sort_ports_by_edge_balance(h, n.b.store, 0);
    EXPECT_EQ(h.hyper_loops[0].ports, (Indices{1, 0, 2}));
}

TEST(SelfLoopSortOrders, HiddenPortsInListOrder) {
    SelfLoopHolder h = loops_with_ports({4});
    // Ports start out visible, so the selection is empty at first.
    EXPECT_EQ(so::hidden_ports(h, h.hyper_loops[0].ports), Indices{});
    h.ports[3].is_hidden = true;
    h.ports[1].is_hidden = true;
    // The result follows the list passed in, not the index order: port 3 comes before port 1.
    EXPECT_EQ(so::hidden_ports(h, Indices{3, 2, 1, 0}), (Indices{3, 1}));
}

}  // namespace
