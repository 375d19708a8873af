// Whatever the strategies, the packed rectangles of random sizes never overlap and stay inside the
// laid-out node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alg_rectpacking/provider.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "ruv_fixture.hpp"
#include "split_mix.hpp"

namespace {

namespace rp = morvik::alg_rectpacking::options;
using rp::OptimizationGoal;
using rp::PackingStrategy;
using rp::WhiteSpaceEliminationStrategy;

// Lays out random rectangles under each combination of the listed rectangle packing options and
// checks the resulting geometry. A Config holds one combination; the test first builds the whole
// list, then runs each entry with seeds 1 to 6 on a fresh graph. Each run creates the rectangles,
// sets the options on the root, calls the layout provider and reads the positions back from the
// same graph, so the options have to be in place before the layout call. The description of the
// Config and its seed is attached to the assertions, so a failure names the run to repeat.
struct Config {
    PackingStrategy packing;
    OptimizationGoal goal;
    bool shift;
    WhiteSpaceEliminationStrategy white_space;
    int iterations;
    bool reevaluate;
};

// The two booleans go through std::to_string and print as 0 or 1. The seed belongs in the text
// because it alone determines the rectangle count and sizes.
std::string describe(const Config& c, std::uint64_t seed) {
    return std::string(morvik::graph::enum_name(c.packing)) + " " + std::string(morvik::graph::enum_name(c.goal)) + " shift " +
           std::to_string(c.shift) + " " + std::string(morvik::graph::enum_name(c.white_space)) + " iterations " +
           std::to_string(c.iterations) + " reevaluate " + std::to_string(c.reevaluate) + " seed " + std::to_string(seed);
}

TEST(RectPackingProperty, NoOverlapsAndAllInsideTheNode) {
    // The nested loops give 2 * 3 * 2 * 3 * 2 * 2 = 144 configurations, and six seeds for each
    // make 864 layouts.
    std::vector<Config> configs;
    for (PackingStrategy packing : {PackingStrategy::COMPACTION, PackingStrategy::SIMPLE}) {
        for (OptimizationGoal goal : {OptimizationGoal::ASPECT_RATIO_DRIVEN, OptimizationGoal::MAX_SCALE_DRIVEN,
                                      OptimizationGoal::AREA_DRIVEN}) {
            for (bool shift : {false, true}) {
                for (WhiteSpaceEliminationStrategy ws :
                     {WhiteSpaceEliminationStrategy::NONE, WhiteSpaceEliminationStrategy::EQUAL_BETWEEN_STRUCTURES,
                      WhiteSpaceEliminationStrategy::TO_ASPECT_RATIO}) {
                    for (int iterations : {1, 3}) {
                        for (bool reevaluate : {false, true}) {
                            configs.push_back({packing, goal, shift, ws, iterations, reevaluate});
                        }
                    }
                }
            }
        }
    }
    constexpr double EPS = 1e-9;
    for (const Config& c : configs) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            // The generator restarts from the seed for each configuration, so all configurations
            // are tried on the same six sets of rectangles.
            SplitMix random{seed};
            ruv_fixture::RuvBuilder b;
            std::vector<ruv_fixture::NodeId> rects;
            const std::uint32_t count = 2 + random.below(14);
            for (std::uint32_t i = 0; i < count; ++i) {
                rects.push_back(b.node("r" + std::to_string(i), 0, 0, 5 + random.below(60), 5 + random.below(60)));
            }
            const auto root = b.root();
            b.set(root, rp::PACKING_STRATEGY, c.packing);
            b.set(root, rp::WIDTH_APPROXIMATION_OPTIMIZATION_GOAL, c.goal);
            b.set(root, rp::WIDTH_APPROXIMATION_LAST_PLACE_SHIFT, c.shift);
            b.set(root, rp::WHITE_SPACE_ELIMINATION_STRATEGY, c.white_space);
            b.set(root, rp::PACKING_COMPACTION_ITERATIONS, c.iterations);
            b.set(root, rp::PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION, c.reevaluate);
            ASSERT_TRUE(morvik::alg_rectpacking::RectPackingLayoutProvider{}.layout(b.g, root)) << describe(c, seed);
            const auto& node = b.g.node(root);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const auto& a = b.g.node(rects[i]);
                // Positions are relative to the root, hence the comparison with 0 and with the
                // root's own width and height.
                ASSERT_TRUE(a.x >= -EPS && a.y >= -EPS && a.x + a.width <= node.width + EPS &&
                            a.y + a.height <= node.height + EPS)
                    << describe(c, seed) << " rect " << i;
                for (std::size_t j = 0; j < i; ++j) {
                    const auto& o = b.g.node(rects[j]);
                    // Rectangles overlap only if their ranges cross on both axes by more than EPS,
                    // so neighbours that merely touch pass.
                    const bool overlap = a.x < o.x + o.width - EPS && o.x < a.x + a.width - EPS &&
                                         a.y < o.y + o.height - EPS && o.y < a.y + a.height - EPS;
                    ASSERT_FALSE(overlap) << describe(c, seed) << " rects " << j << " and " << i;
                }
            }
        }
    }
}

}  // namespace
