// The hyperedge segment splitter: free areas, the choice of segments and areas, their rating and the
// dependencies of the split halves.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/p5edges/hyper_edge_segment_splitter.hpp"
#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/p5edges/routing_fixture.hpp"

namespace {

using namespace routing_fixture;
using namespace morvik::alg_layered::p5edges;
using namespace morvik::alg_layered::p5edges::hyper_edge_segment_splitter;
namespace dep = morvik::alg_layered::p5edges::hyper_edge_segment_dependency;
using Areas = std::vector<FreeArea>;

OrthogonalRoutingGenerator generator_with(double critical_threshold) {
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, 10);
    generator.critical_conflict_threshold = critical_threshold;
    return generator;
}

TEST(HyperEdgeSegmentSplitter, FreeAreasKeepDuplicates) {
    SegmentStore s;
    const std::vector<SegmentId> list{segment(s, {5}, {20}), segment(s, {20}, {5})};
    EXPECT_EQ(find_free_areas(s, list, 2.0), (Areas{{7, 18, 11}}));
    EXPECT_EQ(find_free_areas(s, list, 0.0), (Areas{{5, 5, 0}, {5, 20, 15}, {20, 20, 0}}));
    EXPECT_EQ(find_free_areas(s, list, 8.0), Areas{});
}

TEST(HyperEdgeSegmentSplitter, UsingAnArea) {
    struct Case {
        FreeArea area;
        double threshold;
        Areas after;
    };
    const Case cases[] = {
        {{0, 10, 10}, 2, {{0, 3, 3}, {7, 10, 3}}},
        // Smaller than twice the threshold: gone completely.
        {{0, 3, 3}, 2, {}},
        // Exactly twice: two empty areas at its ends.
        {{0, 4, 4}, 2, {{0, 0, 0}, {4, 4, 0}}},
    };
    for (const Case& c : cases) {
        Areas areas{{-50, -40, 10}, c.area, {50, 60, 10}};
        use_area(areas, 1, c.threshold);
        Areas expected{{-50, -40, 10}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        expected.push_back({50, 60, 10});
        EXPECT_EQ(areas, expected);
    }
}

// Without any free area a segment is split at its own centre; of two dependencies sharing a segment
// only the first leads to a split.
TEST(HyperEdgeSegmentSplitter, SplitAtTheCentreWithoutFreeArea) {
    SegmentStore s;
    const SegmentId a = segment(s, {0}, {10});
    const SegmentId b = segment(s, {10}, {0});
    const DependencyId ab = dep::create_and_add_critical(s, a, b);
    const DependencyId ba = dep::create_and_add_critical(s, b, a);
    std::vector<SegmentId> list{a, b};
    split_segments(generator_with(6.0), s, std::vector<DependencyId>{ab, ba}, list);
    ASSERT_EQ(list.size(), 3u);
    const SegmentId p = list[2];
    EXPECT_EQ(s.segment(a).split_by, b);
    EXPECT_EQ(s.segment(a).split_partner, p);
    EXPECT_FALSE(s.segment(b).split_by);
    EXPECT_EQ(s.segment(a).outgoing_coordinates, std::vector<double>{5});
    EXPECT_EQ(s.segment(p).incoming_coordinates, std::vector<double>{5});
    EXPECT_EQ(s.segment(p).outgoing_coordinates, std::vector<double>{10});
    // The new critical dependencies: a before b, b before the partner.
    EXPECT_EQ(s.segment(a).outgoing_dependencies.size(), 1u);
    const HyperEdgeSegmentDependency& first = s.dependency(s.segment(a).outgoing_dependencies[0]);
    EXPECT_EQ(first.target, b);
    EXPECT_TRUE(first.critical);
    EXPECT_EQ(s.segment(p).incoming_dependencies.size(), 1u);
    EXPECT_EQ(s.dependency(s.segment(p).incoming_dependencies[0]).source, b);
    // b keeps ba only as a removed record; its lists hold the two new dependencies.
    EXPECT_FALSE(s.dependency(ba).source);
    EXPECT_EQ(s.segment(b).incoming_dependencies.size(), 1u);
    EXPECT_EQ(s.segment(b).outgoing_dependencies.size(), 1u);
}

// A segment of 3 or more coordinates against one of fewer: the smaller one is split.
TEST(HyperEdgeSegmentSplitter, TheSegmentWithFewerCoordinatesIsSplit) {
    SegmentStore s;
    const SegmentId big = segment(s, {0, 4}, {10});
    const SegmentId small = segment(s, {10}, {0});
    const DependencyId d = dep::create_and_add_critical(s, big, small);
    std::vector<SegmentId> list{big, small};
    split_segments(generator_with(6.0), s, std::vector<DependencyId>{d}, list);
    EXPECT_EQ(s.segment(small).split_by, big);
    EXPECT_TRUE(s.segment(small).split_partner);
    EXPECT_FALSE(s.segment(big).split_partner);
}

// s from 0 to 100 against b from 40 to 60, three candidate areas around 20, 50 and 80: the middle one
// costs crossings with b, the outer two rate equal; the earlier one stays unless the later is larger.
TEST(HyperEdgeSegmentSplitter, AreaRatingAndTies) {
    for (const double far_end : {100.0, 101.0}) {
        SegmentStore s;
        const SegmentId seg = s.create_segment();
        s.segment(seg).incoming_coordinates = {0};
        s.segment(seg).outgoing_coordinates = {far_end};
        hyper_edge_segment::recompute_extent(s.segment(seg));
        const SegmentId b = segment(s, {40}, {60});
        const DependencyId d = dep::create_and_add_critical(s, seg, b);
        s.segment(seg).split_by = b;
        const auto [h, k] = hyper_edge_segment::simulate_split(s, seg);
        EXPECT_EQ(rate_area(s, seg, h, k, 1, 39), (AreaRating{2, 0}));
        EXPECT_EQ(rate_area(s, seg, h, k, 41, 59), (AreaRating{4, 2}));
        EXPECT_EQ(rate_area(s, seg, h, k, 61, far_end - 1), (AreaRating{2, 0}));
        s.segment(seg).split_by.reset();
        std::vector<SegmentId> list{seg, b};
        const std::size_t segments_before = s.segments.size();
        split_segments(generator_with(1.0), s, std::vector<DependencyId>{d}, list);
        EXPECT_EQ(s.segment(seg).outgoing_coordinates, std::vector<double>{far_end == 100.0 ? 20.0 : 80.5});
        // One simulated pair, then the split partner.
        EXPECT_EQ(s.segments.size(), segments_before + 3);
        EXPECT_EQ(list.size(), 3u);
    }
}

TEST(HyperEdgeSegmentSplitter, BothOrderings) {
    SegmentStore s;
    const SegmentId a = segment(s, {0}, {50});
    const SegmentId crossing_once = segment(s, {30}, {70});  // two crossings one way, none the other
    const SegmentId nested = segment(s, {10}, {30});         // one crossing in each order
    const SegmentId apart = segment(s, {200}, {300});
    AreaRating rating;
    update_considering_both_orderings(s, rating, a, apart);
    EXPECT_EQ(rating, (AreaRating{0, 0}));
    update_considering_both_orderings(s, rating, a, crossing_once);
    EXPECT_EQ(rating, (AreaRating{1, 0}));
    update_considering_both_orderings(s, rating, a, nested);
    EXPECT_EQ(rating, (AreaRating{3, 1}));
}

}  // namespace

namespace {

// Rating many areas together gives each area the rating of rate_area.
TEST(HyperEdgeSegmentSplitter, RatingAreasTogetherEqualsOneByOne) {
    morvik::core::javacompat::JavaRandom random(11);
    auto coordinate = [&] { return static_cast<double>(random.next_int(12)) * 5.0; };
    for (int round = 0; round < 40; ++round) {
        SegmentStore s;
        std::vector<SegmentId> list;
        for (int i = 0; i < 7; ++i) {
            const SegmentId id = s.create_segment();
            for (int k = random.next_int(3); k >= 0; --k) hyper_edge_segment::insert_coordinate(s.segment(id).incoming_coordinates, coordinate());
            for (int k = random.next_int(3); k >= 0; --k) hyper_edge_segment::insert_coordinate(s.segment(id).outgoing_coordinates, coordinate());
            hyper_edge_segment::recompute_extent(s.segment(id));
            list.push_back(id);
        }
        const SegmentId seg = list[0];
        for (int i = 1; i < 7; ++i) {
            if (random.next_int(2) == 0) dep::create_and_add_regular(s, seg, list[static_cast<std::size_t>(i)], 1);
            if (random.next_int(2) == 0) dep::create_and_add_critical(s, list[static_cast<std::size_t>(i)], seg);
        }
        s.segment(seg).split_by = list[1 + static_cast<std::size_t>(random.next_int(6))];
        const auto [h, k] = hyper_edge_segment::simulate_split(s, seg);
        const Areas areas = find_free_areas(s, list, 1.0);
        const std::vector<AreaRating> together = rate_areas(s, seg, h, k, areas);
        ASSERT_EQ(together.size(), areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(together[i], rate_area(s, seg, h, k, areas[i].start, areas[i].end)) << round << " " << i;
        }
    }
}

}  // namespace
