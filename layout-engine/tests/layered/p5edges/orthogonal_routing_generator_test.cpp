// The orthogonal routing generator on hand-built gaps: segments, the critical threshold,
// dependencies, cycle breaking, routing slots, bend points and every random draw.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"
#include "layered/p5edges/routing_fixture.hpp"

namespace {

using namespace lgraph_builder;
using namespace routing_fixture;
using namespace morvik::alg_layered::p5edges;
using namespace morvik::alg_layered::p5edges::orthogonal_routing_generator;
namespace dep = morvik::alg_layered::p5edges::hyper_edge_segment_dependency;
using Points = std::vector<KVector>;

// One gap: source nodes at x 0 with an EAST port, target nodes at x 100 with a WEST port; a port's
// coordinate is its node's y.
struct Gap {
    LGraphBuilder b;
    std::vector<LNodeId> left;
    std::vector<LNodeId> right;

    LPortId source(double y) {
        const LNodeId n = b.node({10, 0});
        b.store.node(n).position = {0, y};
        left.push_back(n);
        return b.port(n, PortSide::EAST, {}, {10, 0});
    }
    LPortId target(double y) {
        const LNodeId n = b.node({10, 0});
        b.store.node(n).position = {100, y};
        right.push_back(n);
        return b.port(n, PortSide::WEST);
    }
    LEdgeId edge(double from, double to) { return b.edge(source(from), target(to)); }

    Points bends(LEdgeId e) { return b.store.edge(e).bend_points; }
    Points junctions(LEdgeId e) {
        return b.store.edge(e).properties.get(morvik::core::options_gen::JUNCTION_POINTS).points;
    }
};

constexpr double START = 25.0;

TEST(OrthogonalRoutingGenerator, NoStartingPorts) {
    Gap gap;
    // Ports on the wrong sides or without outgoing edges start nothing.
    const LNodeId n = gap.b.node({10, 10});
    gap.left.push_back(n);
    const LPortId west = gap.b.port(n, PortSide::WEST);
    const LPortId east = gap.b.port(n, PortSide::EAST);
    gap.b.edge(west, gap.target(40));
    gap.b.edge(gap.target(60), east);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    for (const bool with_nodes : {false, true}) {
        const std::vector<LNodeId> none;
        EXPECT_EQ(route_edges(generator, gap.b.store, with_nodes ? gap.left : none, with_nodes ? std::vector<LNodeId>{} : none,
                              START, random),
                  0);
        EXPECT_EQ(generator.critical_conflict_threshold, 3.5953862697246315e307);
    }
    EXPECT_TRUE(random.draws.empty());
    for (const auto& e : gap.b.store.edges) EXPECT_TRUE(e.bend_points.empty());
}

TEST(OrthogonalRoutingGenerator, OneBentEdgeAndOneStraightEdge) {
    Gap gap;
    const LEdgeId bent = gap.edge(10, 30);
    const LEdgeId straight = gap.edge(60, 60.0005);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 1);
    EXPECT_EQ(gap.bends(bent), (Points{{START, 10}, {START, 30}}));
    EXPECT_TRUE(gap.bends(straight).empty());
    EXPECT_TRUE(gap.junctions(bent).empty());
    EXPECT_TRUE(random.draws.empty());
    EXPECT_TRUE(generator.strategy.created_junction_points.empty());
    // The threshold: 0.2 x the smaller of the minimum differences, 50 between the incoming and
    // 30.0005 between the outgoing coordinates.
    EXPECT_EQ(generator.critical_conflict_threshold, 0.2 * (60.0005 - 30.0));
}

// 10 -> 50 and 50 -> 90: the first line left of the second would overlap the pieces at 50, so one
// critical dependency; the sum 1 draws nothing for critical cycles, and the non-critical pass finds
// no cycle.
TEST(OrthogonalRoutingGenerator, OneCriticalDependency) {
    Gap gap;
    const LEdgeId upper = gap.edge(10, 50);
    const LEdgeId lower = gap.edge(50, 90);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 2);
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(gap.bends(lower), (Points{{START, 50}, {START, 90}}));
    EXPECT_EQ(gap.bends(upper), (Points{{START + 10, 10}, {START + 10, 50}}));
}

// Three parallel edges, each shifted down by 20: three slots, the lowest edge nearest the source.
TEST(OrthogonalRoutingGenerator, ThreeSlots) {
    Gap gap;
    const LEdgeId e1 = gap.edge(10, 50);
    const LEdgeId e2 = gap.edge(30, 70);
    const LEdgeId e3 = gap.edge(50, 90);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 3);
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(gap.bends(e1).front().x, START + 20);
    EXPECT_EQ(gap.bends(e2).front().x, START + 10);
    EXPECT_EQ(gap.bends(e3).front().x, START);
}

// 0 -> 40 around 10 -> 30: equal values both ways give two weight-0 dependencies; the non-critical
// pass removes the one it reports (outer before inner) without drawing, so the inner line comes first.
TEST(OrthogonalRoutingGenerator, TwoWeightZeroDependencies) {
    Gap gap;
    const LEdgeId outer = gap.edge(0, 40);
    const LEdgeId inner = gap.edge(10, 30);
    GapSegments segments;
    {
        OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
        segments = create_segments(generator, gap.b.store, gap.left, gap.right);
    }
    ASSERT_EQ(segments.store.dependencies.size(), 2u);
    EXPECT_EQ(segments.store.dependencies[0].weight, 0);
    EXPECT_EQ(segments.store.dependencies[0].source, segments.list[0]);
    EXPECT_EQ(segments.store.dependencies[1].weight, 0);
    EXPECT_EQ(segments.store.dependencies[1].source, segments.list[1]);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 2);
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(gap.bends(inner), (Points{{START, 10}, {START, 30}}));
    EXPECT_EQ(gap.bends(outer), (Points{{START + 10, 0}, {START + 10, 40}}));
}

// Two edges crossing at close range need each other's line first: a critical cycle, broken by one
// draw among the two segments; the one not drawn is split at the free area's centre (20).
TEST(OrthogonalRoutingGenerator, CriticalCycleIsSplit) {
    for (const std::int32_t k : {0, 1}) {
        Gap gap;
        const LEdgeId down = gap.edge(10, 30);
        const LEdgeId up = gap.edge(30, 10);
        OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
        RecordingRandom random(seed_drawing(2, k));
        EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 3);
        EXPECT_EQ(random.draws, std::vector<Draw>{next_int(2)});
        // Drawing the second segment (k = 0) splits the first one.
        const LEdgeId split = k == 0 ? down : up;
        const LEdgeId whole = k == 0 ? up : down;
        const double s = k == 0 ? 10 : 30;
        const double t = k == 0 ? 30 : 10;
        EXPECT_EQ(gap.bends(split), (Points{{START, s}, {START, 20}, {START + 20, 20}, {START + 20, t}}));
        EXPECT_EQ(gap.bends(whole), (Points{{START + 10, t}, {START + 10, s}}));
    }
}

// A hyperedge from 20 to 0 and 40: the branch at 20 gets one junction point, on the first edge.
TEST(OrthogonalRoutingGenerator, HyperedgeJunctionPoint) {
    Gap gap;
    const LPortId hub = gap.source(20);
    const LEdgeId to_top = gap.b.edge(hub, gap.target(0));
    const LEdgeId to_bottom = gap.b.edge(hub, gap.target(40));
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 1);
    EXPECT_EQ(gap.junctions(to_top), (Points{{START, 20}}));
    EXPECT_TRUE(gap.junctions(to_bottom).empty());
    EXPECT_TRUE(generator.strategy.created_junction_points.empty());  // emptied after the gap
}

// Two sources at 0 and 20 joining a target at 0: the edge from 20 meets the segment's end where both
// an incoming and an outgoing piece end, which is a junction; the edge from 0 is straight.
TEST(OrthogonalRoutingGenerator, JunctionPointAtTheSegmentEnd) {
    Gap gap;
    const LPortId join = gap.target(0);
    const LEdgeId level = gap.b.edge(gap.source(0), join);
    const LEdgeId bent = gap.b.edge(gap.source(20), join);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 1);
    EXPECT_TRUE(gap.bends(level).empty());
    EXPECT_EQ(gap.bends(bent), (Points{{START, 20}, {START, 0}}));
    EXPECT_EQ(gap.junctions(bent), (Points{{START, 0}}));
}

// A hyperedge among target-side ports has only outgoing coordinates and no dependency: once any
// dependency gives a highest slot, it moves there.
TEST(OrthogonalRoutingGenerator, TargetSideSegmentTakesTheHighestSlot) {
    Gap gap;
    gap.edge(10, 50);
    gap.edge(30, 70);
    const LEdgeId west_to_west = gap.b.edge(gap.target(100), gap.target(120));
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    EXPECT_EQ(route_edges(generator, gap.b.store, gap.left, gap.right, START, random), 2);
    EXPECT_EQ(gap.bends(west_to_west), (Points{{START + 10, 100}, {START + 10, 120}}));
}

TEST(OrthogonalRoutingGenerator, SouthToNorthNegatesTheSlotAndSwapsTheAxes) {
    LGraphBuilder b;
    // Graph top side: ports on the NORTH side of nodes, joined through the area above them.
    std::vector<LNodeId> nodes;
    auto north_port = [&](double x) {
        const LNodeId n = b.node({10, 10});
        b.store.node(n).position = {x, 100};
        nodes.push_back(n);
        return b.port(n, PortSide::NORTH);
    };
    const LEdgeId e1 = b.edge(north_port(0), north_port(50));
    const LEdgeId e2 = b.edge(north_port(30), north_port(80));
    OrthogonalRoutingGenerator generator(RoutingDirection::SOUTH_TO_NORTH, 5);
    RecordingRandom random(1);
    // Only incoming coordinates: one crossing either way, two weight-0 dependencies; the second
    // segment keeps slot 0 at y 90, the first takes slot 1, 5 above it.
    EXPECT_EQ(route_edges(generator, b.store, nodes, std::vector<LNodeId>{}, 90.0, random), 2);
    EXPECT_EQ(b.store.edge(e1).bend_points, (Points{{0, 85}, {50, 85}}));
    EXPECT_EQ(b.store.edge(e2).bend_points, (Points{{30, 90}, {80, 90}}));
}

TEST(OrthogonalRoutingGenerator, MinimumDifference) {
    struct Case {
        std::vector<double> values;
        double expected;
    };
    const Case cases[] = {
        {{}, DBL_MAX},
        {{3.0}, DBL_MAX},
        {{3.0, 3.0}, DBL_MAX},
        {{1.0, 4.0, 2.5}, 1.5},
        {{-0.0, 0.0}, 0.0},  // distinct bit patterns
        {{7.0, -0.0, 7.0, 0.0, 7.0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(minimum_difference(c.values), c.expected);
}

// Ports at -0.0 and +0.0 count as two coordinates 0 apart: the critical threshold is 0.
TEST(OrthogonalRoutingGenerator, SignedZeroCoordinates) {
    Gap gap;
    const LPortId minus = gap.source(-0.0);
    gap.b.store.port(minus).position.y = -0.0;
    gap.b.store.port(minus).anchor.y = -0.0;
    gap.b.store.port(minus).explicit_anchor = true;
    gap.b.edge(minus, gap.target(20));
    gap.edge(0.0, 40);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    RecordingRandom random(1);
    route_edges(generator, gap.b.store, gap.left, gap.right, START, random);
    EXPECT_EQ(generator.critical_conflict_threshold, 0.0);
}

// Slot numbering on a hand-made gap: a chain a -> b -> c gives slots 0, 1, 2; r, with only outgoing
// coordinates and no outgoing dependency, is raised to the highest slot; its predecessors without
// incoming coordinates are visited (q), those with incoming coordinates passed over (p).
TEST(OrthogonalRoutingGenerator, RoutingSlotsAndTheRightwardPull) {
    LGraphBuilder b;
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    GapSegments gap;
    SegmentStore& s = gap.store;
    const SegmentId a = segment(s, {0}, {100});
    const SegmentId bb = segment(s, {10}, {110});
    const SegmentId c = segment(s, {20}, {120});
    const SegmentId r = segment(s, {}, {200, 210});
    const SegmentId q = segment(s, {}, {300, 310});
    const SegmentId p = segment(s, {400}, {410});
    gap.list = {a, bb, c, r, q, p};
    dep::create_and_add_regular(s, a, bb, 1);
    dep::create_and_add_regular(s, bb, c, 1);
    dep::create_and_add_regular(s, q, r, 1);
    dep::create_and_add_regular(s, p, r, 1);
    EXPECT_EQ(assign_slots_and_write_bend_points(generator, b.store, gap, 0.0), 3);
    std::vector<std::int32_t> slots;
    for (const SegmentId id : gap.list) slots.push_back(s.segment(id).routing_slot);
    EXPECT_EQ(slots, (std::vector<std::int32_t>{0, 1, 2, 2, 0, 0}));
    EXPECT_EQ(s.segment(q).out_weight, 0);
    EXPECT_EQ(s.segment(p).out_weight, 1);
    // Without any dependency every segment keeps slot 0.
    GapSegments flat;
    flat.list = {segment(flat.store, {0}, {10}), segment(flat.store, {}, {20, 30})};
    EXPECT_EQ(assign_slots_and_write_bend_points(generator, b.store, flat, 0.0), 1);
    EXPECT_EQ(flat.store.segment(flat.list[1]).routing_slot, 0);
}

TEST(OrthogonalRoutingGenerator, DependenciesOfOnePair) {
    struct Case {
        std::vector<double> in1, out1, in2, out2;
        std::int32_t critical;
        // (source index, weight, critical) per dependency; index 0 is the first segment.
        std::vector<std::tuple<int, std::int32_t, bool>> dependencies;
    };
    const Case cases[] = {
        // Straight segments take no part.
        {{5}, {5}, {0}, {10}, 0, {}},
        // 10->50 before 30->70 costs two crossings: 30->70 goes first, weight 32.
        {{10}, {50}, {30}, {70}, 0, {{1, 32, false}}},
        // A conflict within 5 but beyond the critical 1: 10->50 vs 47->90 adds one to the first order.
        {{10}, {50}, {47}, {90}, 0, {{1, 33, false}}},
        // Critical both ways.
        {{10}, {30}, {30}, {10}, 2, {{1, 1, true}, {0, 1, true}}},
        // No overlap at all.
        {{0}, {10}, {100}, {110}, 0, {}},
    };
    for (const Case& c : cases) {
        SegmentStore s;
        const SegmentId first = s.create_segment();
        const SegmentId second = s.create_segment();
        s.segment(first).incoming_coordinates = c.in1;
        s.segment(first).outgoing_coordinates = c.out1;
        s.segment(second).incoming_coordinates = c.in2;
        s.segment(second).outgoing_coordinates = c.out2;
        hyper_edge_segment::recompute_extent(s.segment(first));
        hyper_edge_segment::recompute_extent(s.segment(second));
        EXPECT_EQ(create_dependency_if_necessary(s, first, second, 5.0, 1.0), c.critical);
        ASSERT_EQ(s.dependencies.size(), c.dependencies.size());
        for (std::size_t i = 0; i < c.dependencies.size(); ++i) {
            const auto [source, weight, critical] = c.dependencies[i];
            EXPECT_EQ(s.dependencies[i].source, source == 0 ? first : second);
            EXPECT_EQ(s.dependencies[i].target, source == 0 ? second : first);
            EXPECT_EQ(s.dependencies[i].weight, weight);
            EXPECT_EQ(s.dependencies[i].critical, critical);
        }
    }
}

}  // namespace

namespace {

// Removing and reversing a batch of dependencies at once leaves the same lists as one after the
// other.
TEST(OrthogonalRoutingGenerator, RemoveOrReverseEqualsOneByOne) {
    morvik::core::javacompat::JavaRandom random(7);
    for (int round = 0; round < 50; ++round) {
        SegmentStore store;
        std::vector<SegmentId> segments;
        for (int i = 0; i < 6; ++i) segments.push_back(segment(store, {double(i)}, {double(i + 10)}));
        const int count = 1 + random.next_int(20);
        for (int k = 0; k < count; ++k) {
            const SegmentId a = segments[static_cast<std::size_t>(random.next_int(6))];
            SegmentId b = segments[static_cast<std::size_t>(random.next_int(6))];
            if (a == b) b = segments[(to_index(a) + 1) % 6];
            dep::create_and_add_regular(store, a, b, random.next_int(3));
        }
        std::vector<DependencyId> chosen;
        for (int k = 0; k < count; ++k) {
            if (random.next_int(2) == 0) chosen.push_back(DependencyId{static_cast<std::uint32_t>(k)});
        }
        for (std::size_t k = chosen.size(); k > 1; --k) {
            std::swap(chosen[k - 1], chosen[static_cast<std::size_t>(random.next_int(static_cast<std::int32_t>(k)))]);
        }
        SegmentStore one_by_one = store;
        for (const DependencyId d : chosen) {
            if (one_by_one.dependency(d).weight == 0) {
                dep::remove(one_by_one, d);
            } else {
                dep::reverse(one_by_one, d);
            }
        }
        remove_or_reverse(store, chosen);
        for (const SegmentId s : segments) {
            EXPECT_EQ(store.segment(s).outgoing_dependencies, one_by_one.segment(s).outgoing_dependencies) << round;
            EXPECT_EQ(store.segment(s).incoming_dependencies, one_by_one.segment(s).incoming_dependencies) << round;
        }
        for (std::size_t d = 0; d < store.dependencies.size(); ++d) {
            EXPECT_EQ(store.dependencies[d].source, one_by_one.dependencies[d].source);
            EXPECT_EQ(store.dependencies[d].target, one_by_one.dependencies[d].target);
        }
    }
}

// Steps 3 to 9 of route_edges as written, every pair of segments tested.
template <class Random>
std::int32_t route_edges_pairwise(OrthogonalRoutingGenerator& generator, LGraphBuilder& b,
                                  const std::vector<LNodeId>& left, const std::vector<LNodeId>& right, Random& random) {
    GapSegments gap = create_segments(generator, b.store, left, right);
    if (gap.critical_dependencies >= 2) {
        const auto critical = morvik::alg_layered::p5edges::hyper_edge_cycle_detector::detect_cycles(gap.store, gap.list,
                                                                                                    true, random);
        morvik::alg_layered::p5edges::hyper_edge_segment_splitter::split_segments(generator, gap.store, critical,
                                                                                 gap.list);
    }
    break_non_critical_cycles(gap.store, gap.list, random);
    return assign_slots_and_write_bend_points(generator, b.store, gap, START);
}

// Hub-like gaps (source and target coordinates both ascending, some segments running up, the rest
// down), now and then disturbed (a swapped pair, a coordinate near another, equal coordinates, a
// shared port): routed as a whole they get the slots, bend points and draws of the pairwise
// procedure, whether or not their order decides the dependencies.
TEST(OrthogonalRoutingGenerator, GapsDecidedByOrderRouteAsEveryPairTested) {
    std::uint64_t seed = 31;
    const auto next = [&](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((seed >> 33) % bound);
    };
    int decided = 0;
    int undecided = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::size_t n = 1 + next(30);
        std::vector<double> from(n), to(n);
        double a = static_cast<double>(next(50));
        double t = a - static_cast<double>(next(400));
        for (std::size_t i = 0; i < n; ++i) {
            a += next(4) == 0 ? 0.25 * static_cast<double>(next(8)) : static_cast<double>(1 + next(30));
            t += static_cast<double>(next(6) == 0 ? next(4) : 5 + next(60));
            from[i] = a;
            to[i] = t;
        }
        switch (next(6)) {
            case 0: {
                const std::size_t i = next(n);
                std::swap(to[i], to[next(n)]);
                break;
            }
            case 1: to[next(n)] = from[next(n)] + 0.5 * static_cast<double>(next(20)) - 5.0; break;
            case 2: from[next(n)] = from[next(n)]; break;
            default: break;
        }
        const bool shared = next(8) == 0;
        const auto build = [&](Gap& gap, std::vector<LEdgeId>& edges) {
            std::vector<LPortId> sources;
            for (std::size_t i = 0; i < n; ++i) sources.push_back(gap.source(from[i]));
            for (std::size_t i = 0; i < n; ++i) {
                edges.push_back(gap.b.edge(sources[shared && i > 0 && i % 5 == 0 ? i - 1 : i], gap.target(to[i])));
            }
        };
        Gap fast, plain;
        std::vector<LEdgeId> fast_edges, plain_edges;
        build(fast, fast_edges);
        build(plain, plain_edges);
        {
            OrthogonalRoutingGenerator probe(RoutingDirection::WEST_TO_EAST, 10);
            GapSegments gap = create_segment_list(probe, fast.b.store, fast.left, fast.right);
            ++(assign_slots_by_order(probe, gap) ? decided : undecided);
        }
        OrthogonalRoutingGenerator g1(RoutingDirection::WEST_TO_EAST, 10);
        OrthogonalRoutingGenerator g2(RoutingDirection::WEST_TO_EAST, 10);
        RecordingRandom r1(round), r2(round);
        ASSERT_EQ(route_edges(g1, fast.b.store, fast.left, fast.right, START, r1),
                  route_edges_pairwise(g2, plain.b, plain.left, plain.right, r2))
            << round;
        EXPECT_EQ(r1.draws, r2.draws) << round;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(fast.bends(fast_edges[i]), plain.bends(plain_edges[i])) << round << " " << i;
            EXPECT_EQ(fast.junctions(fast_edges[i]), plain.junctions(plain_edges[i])) << round << " " << i;
        }
    }
    // Both kinds of gap are met often.
    EXPECT_GT(decided, 150);
    EXPECT_GT(undecided, 150);
}

}  // namespace
