// The junction point rule of the bend-point writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_layered/p5edges/direction.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"
#include "layered/p5edges/routing_fixture.hpp"

namespace {

using namespace lgraph_builder;
using namespace routing_fixture;
using namespace morvik::alg_layered::p5edges;
namespace copt = morvik::core::options_gen;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An edge that was never given a junction point has to count as 0, so the property's default is
// read as an empty list.
std::size_t junction_count(LGraphBuilder& b, LEdgeId e) {
    return b.store.edge(e).properties.get(copt::JUNCTION_POINTS).size();
}

TEST(BaseRoutingDirectionStrategy, JunctionPointRule) {
    struct Case {
        std::vector<double> in;
        std::vector<double> out;
        double p;
        bool junction;
    };
    // The extent spans both lists, so {0} with {10, 20} reaches from 0 to 20: 10 lies strictly
    // inside, 0 does not. At an end, a junction needs both lists to have their extreme value
    // there. In the fourth case the last values 20.0005 and 20 differ by 0.0005 and still count as
    // equal.
    const Case cases[] = {
        {{0}, {10, 20}, 10, true},         // strictly inside
        {{0}, {10, 20}, 0, false},         // the start is not inside
        {{0, 5}, {0, 20}, 0, true},        // both lists meet at the first values
        {{0, 20.0005}, {5, 20}, 20.0005, true},  // ... or at the last ones, within the tolerance
        {{}, {0, 20}, 0, false},           // the boundary rule needs both lists
        {{0}, {10, 20}, NaN, false},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LEdgeId e = b.store.create_edge();
        SegmentStore store;
        const SegmentId s = store.create_segment();
        store.segment(s).incoming_coordinates = c.in;
        store.segment(s).outgoing_coordinates = c.out;
        // The coordinate lists were assigned directly, so the extent has to be derived from them
        // before the strategy is asked.
        hyper_edge_segment::recompute_extent(store.segment(s));
        BaseRoutingDirectionStrategy strategy(RoutingDirection::WEST_TO_EAST);
        // A horizontal direction tests y. The 7 passed as x lies inside each extent here, so
        // reading the wrong coordinate would report a junction in the cases that expect none.
        strategy.add_junction_point_if_necessary(b.store, e, store, s, 7, c.p);
        EXPECT_EQ(junction_count(b, e), c.junction ? 1u : 0u) << c.p;
        // Vertical directions read the x coordinate.
        BaseRoutingDirectionStrategy vertical(RoutingDirection::NORTH_TO_SOUTH);
        // A new edge keeps the count of the vertical call apart from the first one.
        const LEdgeId f = b.store.create_edge();
        vertical.add_junction_point_if_necessary(b.store, f, store, s, c.p, 7);
        EXPECT_EQ(junction_count(b, f), c.junction ? 1u : 0u) << c.p;
    }
}

// A point is recorded once per gap, -0.0 being the same point as 0.0; a NaN point matches nothing.
TEST(BaseRoutingDirectionStrategy, JunctionPointsAreDedupedExactly) {
    LGraphBuilder b;
    SegmentStore store;
    // The extent from -10 to 10 holds the x values 0, 1e-9 and 3 strictly inside, so a point can
    // be dropped only as a duplicate.
    const SegmentId s = segment(store, {-10}, {10});
    BaseRoutingDirectionStrategy strategy(RoutingDirection::NORTH_TO_SOUTH);
    const LEdgeId e1 = b.store.create_edge();
    const LEdgeId e2 = b.store.create_edge();
    strategy.add_junction_point_if_necessary(b.store, e1, store, s, 0.0, 5);
    // The record belongs to the strategy, not to the edge: e2 gets nothing here because e1 already
    // has this point. The next call differs by 1e-9 and is kept, as no tolerance applies.
    strategy.add_junction_point_if_necessary(b.store, e2, store, s, -0.0, 5);
    strategy.add_junction_point_if_necessary(b.store, e2, store, s, 1e-9, 5);
    EXPECT_EQ(junction_count(b, e1), 1u);
    EXPECT_EQ(junction_count(b, e2), 1u);
    // NaN is unequal to itself, so both calls add a point: e1 rises from 1 to 3 and the record
    // holds 2 + 2 = 4.
    strategy.add_junction_point_if_necessary(b.store, e1, store, s, 3, NaN);
    strategy.add_junction_point_if_necessary(b.store, e1, store, s, 3, NaN);
    EXPECT_EQ(junction_count(b, e1), 3u);
    EXPECT_EQ(strategy.created_junction_points.size(), 4u);
    // Clearing forgets the record but leaves the edges' own lists alone, so e2 can receive the
    // point at 0 and goes from 1 to 2.
    strategy.clear_junction_points();
    strategy.add_junction_point_if_necessary(b.store, e2, store, s, 0.0, 5);
    EXPECT_EQ(junction_count(b, e2), 2u);
}

}  // namespace
