// The random algorithm: reproducible positions and bend points from java.util.Random's sequence,
// the area from the children and edges, the level's size.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/providers/random_layout_provider.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace random_opts = morvik::core::providers::random;
using morvik::core::providers::RandomLayoutProvider;
using ruv_fixture::compact;
using ruv_fixture::layout;
using ruv_fixture::RuvBuilder;
namespace opt = morvik::core::options_gen;

// Positions and bend points as java.util.Random with seed 1 draws them.
TEST(Random, ReproducesTheGeneratorsSequence) {
    // The expected text pins the arithmetic as well as the draws. Width minus 60 is 94.66 and
    // height minus 60 is 36.98, which are sqrt(3500) times and divided by 1.6. The nodes overlap:
    // a spans x from 54.9 to 94.9 and b from 28.4 to 58.4. The edge therefore starts on a's left
    // border at the y of b's centre and ends on b's right border at the y of a's centre, with the
    // four bends between those x values. A change in the order of draws shifts these numbers.
    const std::string out = layout(R"({"id":"r","layoutOptions":{"algorithm":"random"},"children":[
        {"id":"a","width":40,"height":20},{"id":"b","width":30,"height":30}],"edges":[{"id":"e","source":"a","target":"b"}]})");
    EXPECT_EQ(out, compact(R"({"id":"r","children":[
        {"id":"a","x":54.94781240962512,"y":21.96132603362364,"width":40.0,"height":20.0},
        {"id":"b","x":28.430276226845557,"y":17.320867189485483,"width":30.0,"height":30.0}],
      "layoutOptions":{"org.vedidiz.ruv.algorithm":"random",
        "org.vedidiz.ruv.resolvedAlgorithm":"Layout Algorithm: org.vedidiz.ruv.random",
        "org.vedidiz.ruv.hierarchyHandling":"SEPARATE_CHILDREN",
        "org.vedidiz.ruv.padding":"[top=15.0,left=15.0,bottom=15.0,right=15.0]",
        "org.vedidiz.ruv.nodeSize.constraints":"[]"},
      "x":0.0,"y":0.0,"width":154.65727794009717,"height":96.97549809339475,
      "edges":[{"id":"e","sources":["a"],"targets":["b"],"sections":[{"id":"s0",
        "startPoint":{"x":54.94781240962512,"y":32.32086718948548},"endPoint":{"x":58.43027622684556,"y":31.96132603362364},
        "bendPoints":[{"x":55.791863987043925,"y":31.90314468794403},{"x":56.097645565878196,"y":32.501734465035035},
                      {"x":56.79892895003865,"y":32.41313399631747},{"x":57.77164458776855,"y":32.34635786058162}]}]}]})"));
    const std::string seeded = layout(R"({"id":"r","layoutOptions":{"algorithm":"random","randomSeed":0},"children":[
        {"id":"a","width":40,"height":20},{"id":"b","width":30,"height":30}],"edges":[{"id":"e","source":"a","target":"b"}]})");
    // The first 200 characters cover both children with their positions and end inside the
    // "layoutOptions" key, so the differing randomSeed option stays out of the comparison.
    EXPECT_EQ(seeded.substr(0, 200), out.substr(0, 200));  // seed 0 counts as 1
    const std::string other = layout(R"({"id":"r","layoutOptions":{"algorithm":"random","randomSeed":2},"children":[
        {"id":"a","width":40,"height":20},{"id":"b","width":30,"height":30}],"edges":[{"id":"e","source":"a","target":"b"}]})");
    // One hundred characters reach past a's x and y, so the difference found here is in a's
    // position and not in the echoed seed.
    EXPECT_NE(other.substr(0, 100), out.substr(0, 100));
}

// An aspect ratio that is not a positive finite number (after rounding to a 32-bit float) would
// make the area infinite or undefined; the default ratio is used instead.
TEST(Random, UnusableAspectRatiosUseTheDefault) {
    // Builds a new graph per call and returns a copy of it, so no run sees positions left by an
    // earlier one. With nullopt the option stays unset, which gives the reference result.
    auto lay_out = [](std::optional<double> aspect) {
        RuvBuilder b;
        auto a = b.node("a", 0, 0, 40, 20);
        auto c = b.node("c", 0, 0, 30, 30);
        b.edge("e", a, c);
        if (aspect) b.set(b.root(), random_opts::ASPECT_RATIO, *aspect);
        RandomLayoutProvider provider;
        EXPECT_TRUE(provider.layout(b.g, b.root()));
        return b.g;
    };
    const auto expected = lay_out(std::nullopt);
    // 1e-60 rounds to zero as a 32-bit float and 1e300 lies beyond its range, so both look usable
    // as doubles and become unusable after the conversion. The other values are zero, negative,
    // infinite or not a number from the start.
    for (double aspect : {0.0, -0.0, -2.0, 1e-60, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        const auto g = lay_out(aspect);
        for (std::size_t i = 0; i < g.nodes.size(); ++i) {
            // Exact comparison works because the runs share the default seed: equal areas must
            // give equal draws down to the last bit.
            EXPECT_EQ(g.nodes[i].x, expected.nodes[i].x) << aspect;
            EXPECT_EQ(g.nodes[i].y, expected.nodes[i].y) << aspect;
            EXPECT_EQ(g.nodes[i].width, expected.nodes[i].width) << aspect;
            EXPECT_EQ(g.nodes[i].height, expected.nodes[i].height) << aspect;
        }
        EXPECT_EQ(g.sections.at(0).bend_points, expected.sections.at(0).bend_points) << aspect;
        // Two infinite widths would compare equal above, so finiteness of the root, node 0, needs
        // its own check.
        EXPECT_TRUE(std::isfinite(g.nodes[0].width)) << aspect;
    }
    // Through the engine: a ratio of 0 gives the layout of the default ratio, without nulls.
    auto laid_out = [](const char* options) {
        // The options argument is spliced in behind the algorithm entry and so has to bring its
        // own leading comma; an empty string leaves the ratio unset.
        const std::string text = layout(std::string(R"({"id":"r","layoutOptions":{"algorithm":"random")") + options +
                                        R"(},"children":[{"id":"a","width":4,"height":2}]})");
        return *morvik::json::parse(text);
    };
    const morvik::json::Value plain = laid_out("");
    const morvik::json::Value zero = laid_out(R"(,"aspectRatio":0)");
    // Compares these three keys rather than the whole document, since the given aspectRatio
    // belongs to the options of just one of the two.
    for (const char* key : {"children", "width", "height"}) EXPECT_EQ(*zero.find(key), *plain.find(key)) << key;
}

TEST(Random, OneChildInsideTheArea) {
    RuvBuilder b;
    auto c = b.node("c", 0, 0, 40, 20);
    RandomLayoutProvider provider;
    ASSERT_TRUE(provider.layout(b.g, b.root()));
    // 1250 is the child's 40 x 20 = 800 plus 450 for spacing. The root is about 35.36, so the
    // drawing area is about 56.57 by 22.10, larger than the child in both directions.
    const double root = std::sqrt(1250.0);
    // The ratio is a float widened to double, slightly different from 1.6; the exact size
    // comparisons below need the same value.
    const double a = static_cast<double>(1.6f);
    const double draw_width = std::max(a * root, 40.0);
    const double draw_height = std::max(root / a, 20.0);
    // The child must fit whole into the drawing area, so its size comes off the upper bound: x
    // lies between 15 and about 31.57, y between 15 and about 17.10.
    EXPECT_GE(b.g.node(c).x, 15.0);
    EXPECT_LE(b.g.node(c).x, 15.0 + draw_width - 40.0);
    EXPECT_GE(b.g.node(c).y, 15.0);
    EXPECT_LE(b.g.node(c).y, 15.0 + draw_height - 20.0);
    EXPECT_EQ(b.g.node(b.root()).width, 30.0 + draw_width + 30.0);
    EXPECT_EQ(b.g.node(b.root()).height, 30.0 + draw_height + 30.0);
}

// By the same formula the area is 1000 + 450 = 1450, which asks for a width of about 61. The
// child's 1000 wins, no free width is left to draw from, and x is 15 whatever the generator
// returns.
TEST(Random, WideChildSitsAtTheLeftPadding) {
    RuvBuilder b;
    auto c = b.node("c", 0, 0, 1000, 1);
    RandomLayoutProvider provider;
    ASSERT_TRUE(provider.layout(b.g, b.root()));
    EXPECT_EQ(b.g.node(c).x, 15.0);
}

TEST(Random, EmptyLevelUnchanged) {
    RuvBuilder b;
    auto n = b.node("n", 1, 2, 3, 4);
    RandomLayoutProvider provider;
    // Laying out the childless n must succeed without resizing it and without storing any option
    // on it.
    ASSERT_TRUE(provider.layout(b.g, n));
    EXPECT_EQ(b.g.node(n).width, 3.0);
    EXPECT_TRUE(b.g.node(n).properties.empty());
}

TEST(Random, BendPointsAndHierarchicalEdges) {
    RuvBuilder b;
    // Without spacing and padding the drawing area starts at 0, so the bounds checked below are
    // simply 0 and the root's width.
    b.set(b.root(), random_opts::SPACING_NODE_NODE, 0.0);
    b.set(b.root(), random_opts::PADDING, morvik::graph::Spacing{});
    auto a = b.node("a", 0, 0, 1, 1);
    auto c = b.node("c", 0, 0, 1, 1);
    auto inner = b.node("inner", 0, 0, 1, 1, c);
    std::vector<morvik::graph::EdgeId> edges;
    // Twenty parallel edges sample the random number of bends many times; one edge would hardly
    // test the range of 1 to 5.
    for (int i = 0; i < 20; ++i) edges.push_back(b.edge("e", a, c));
    auto across = b.edge("x", a, inner);
    RandomLayoutProvider provider;
    ASSERT_TRUE(provider.layout(b.g, b.root()));
    const double total = b.g.node(b.root()).width;
    for (auto e : edges) {
        ASSERT_EQ(b.g.edge(e).sections.size(), 1u);
        const auto& bends = b.g.section(b.g.edge(e).sections[0]).bend_points;
        EXPECT_GE(bends.size(), 1u);
        EXPECT_LE(bends.size(), 5u);
        for (const auto& p : bends) {
            EXPECT_GE(p.x, 0.0);
            EXPECT_LE(p.x, total);
        }
    }
    // The edge from a to c's child leaves the level being laid out, so it gets no route.
    EXPECT_TRUE(b.g.edge(across).sections.empty());
}

TEST(Random, MultipleSectionsFail) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 1, 1);
    auto c = b.node("c", 0, 0, 1, 1);
    auto e = b.edge("e", a, c);
    // Two routes on one edge make the provider return an error instead of choosing one of them.
    b.section(e, {{0, 0}, {1, 1}});
    b.section(e, {{0, 0}, {1, 1}});
    RandomLayoutProvider provider;
    auto result = provider.layout(b.g, b.root());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "RandomLayoutProvider: edge with multiple sections");
}

}  // namespace
