// The constraint resolver after a barycenter sort: successor constraints and layout units merged
// into groups with mean barycenters, and the barycenter order with its ties.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/forster_constraint_resolver.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::ForsterConstraintResolver;
using morvik::alg_layered::p3order::Initializable;
using morvik::alg_layered::p3order::init_all;
using morvik::alg_layered::p3order::state_of;

// One layer of nodes of the given types, numbered, with a resolver that knows them.
struct Layer {
    LGraphBuilder b;
    std::vector<LNodeId> nodes;
    std::optional<ForsterConstraintResolver> resolver;

    explicit Layer(std::vector<NodeType> types) {
        const LayerId l = b.layer();
        for (const NodeType t : types) nodes.push_back(b.node_in(l, {}, t));
    }
    void init() {
        const NodeOrder order = order_of(b);
        number(b.store, order);
        resolver.emplace(b.store, order, static_cast<std::int32_t>(order.size()));
        std::array<Initializable*, 1> parts{&*resolver};
        init_all(b.store, order, parts);
    }
    void barycenters(std::vector<std::optional<double>> values) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            state_of(resolver->barycenter_states(), b.store, nodes[i]).barycenter = values[i];
        }
    }
    std::optional<double> barycenter(LNodeId n) { return state_of(resolver->barycenter_states(), b.store, n).barycenter; }
    std::vector<LNodeId> run(std::vector<LNodeId> sorted, bool only_between_normal = false) {
        resolver->process_constraints_stage(b.store, sorted, only_between_normal);
        return sorted;
    }
};

TEST(ForsterConstraintResolver, ViolatedSuccessorConstraintMergesTheTwo) {
    struct Case {
        double a, b;
        bool b_first;
        bool merged;
    };
    for (const Case c : {Case{2, 1, true, true}, Case{1, 2, false, false}, Case{1, 1, true, true},
                         Case{1, 1, false, false}, Case{1.0, 1.0 + 1e-12, true, true}}) {
        Layer layer({NodeType::NORMAL, NodeType::NORMAL});
        const LNodeId a = layer.nodes[0];
        const LNodeId b = layer.nodes[1];
        layer.b.successors(a, {b});
        layer.init();
        layer.barycenters({c.a, c.b});
        const std::vector<LNodeId> sorted = c.b_first ? std::vector{b, a} : std::vector{a, b};
        EXPECT_EQ(layer.run(sorted), (std::vector{a, b})) << c.a << " " << c.b;
        if (c.merged) {
            EXPECT_EQ(*layer.barycenter(a), (c.a + c.b) * 0.5);
            EXPECT_EQ(*layer.barycenter(b), (c.a + c.b) * 0.5);
        } else {
            EXPECT_EQ(*layer.barycenter(a), c.a);
            EXPECT_EQ(*layer.barycenter(b), c.b);
        }
    }
}

TEST(ForsterConstraintResolver, LayerWithoutConstraintsKeepsOrderAndBarycenters) {
    Layer layer({NodeType::NORMAL, NodeType::NORMAL, NodeType::LONG_EDGE});
    layer.init();
    layer.barycenters({3.0, 1.0, std::nullopt});
    EXPECT_EQ(layer.run({layer.nodes[2], layer.nodes[0], layer.nodes[1]}),
              (std::vector{layer.nodes[2], layer.nodes[0], layer.nodes[1]}));
    EXPECT_EQ(*layer.barycenter(layer.nodes[0]), 3.0);
    EXPECT_FALSE(layer.barycenter(layer.nodes[2]).has_value());
}

TEST(ForsterConstraintResolver, NaNNeverViolates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [ba, bb] : {std::pair{nan, 1.0}, std::pair{1.0, nan}}) {
        Layer layer({NodeType::NORMAL, NodeType::NORMAL});
        layer.b.successors(layer.nodes[0], {layer.nodes[1]});
        layer.init();
        layer.barycenters({ba, bb});
        EXPECT_EQ(layer.run({layer.nodes[1], layer.nodes[0]}), (std::vector{layer.nodes[1], layer.nodes[0]}));
    }
}

TEST(ForsterConstraintResolver, FirstStageSeesOnlyNormalNodes) {
    Layer layer({NodeType::NORMAL, NodeType::LONG_EDGE});
    const LNodeId a = layer.nodes[0];
    const LNodeId d = layer.nodes[1];
    layer.b.successors(a, {d});
    layer.init();
    layer.barycenters({2.0, 1.0});
    EXPECT_EQ(layer.run({d, a}, true), (std::vector{d, a}));
    EXPECT_EQ(layer.run({d, a}, false), (std::vector{a, d}));
}

TEST(ForsterConstraintResolver, LayoutUnitsDoNotInterleave) {
    Layer layer({NodeType::NORMAL, NodeType::NORTH_SOUTH_PORT, NodeType::NORTH_SOUTH_PORT, NodeType::NORMAL});
    const LNodeId x = layer.nodes[0];
    const LNodeId d1 = layer.nodes[1];
    const LNodeId d2 = layer.nodes[2];
    const LNodeId y = layer.nodes[3];
    for (const auto& [member, unit] : {std::pair{x, x}, std::pair{d1, x}, std::pair{y, y}, std::pair{d2, y}}) {
        layer.b.layout_unit(member, unit);
    }
    layer.init();
    layer.barycenters({1.0, 3.0, 2.0, 4.0});
    EXPECT_EQ(layer.run({x, d2, d1, y}), (std::vector{x, d1, d2, y}));
    EXPECT_EQ(*layer.barycenter(d1), 2.5);
    EXPECT_EQ(*layer.barycenter(d2), 2.5);
}

TEST(ForsterConstraintResolver, MergedGroupGoesBeforeTheFirstGreaterOrToTheEnd) {
    // Sorted c(1.5), b(2), a(3), e(4): a before b is violated; merged 2.5 goes before e.
    Layer layer({NodeType::NORMAL, NodeType::NORMAL, NodeType::NORMAL, NodeType::NORMAL});
    const auto& n = layer.nodes;
    layer.b.successors(n[0], {n[1]});
    layer.init();
    layer.barycenters({3.0, 2.0, 1.5, 4.0});
    EXPECT_EQ(layer.run({n[2], n[1], n[0], n[3]}), (std::vector{n[2], n[0], n[1], n[3]}));
    // With nothing greater the merged group is last.
    layer.barycenters({3.0, 2.0, 1.5, 0.5});
    EXPECT_EQ(layer.run({n[3], n[2], n[1], n[0]}), (std::vector{n[3], n[2], n[0], n[1]}));
}

TEST(ForsterConstraintResolver, BrokenConstraintsAbort) {
    Layer layer({NodeType::NORMAL, NodeType::NORMAL});
    LGraphBuilder& b = layer.b;
    const LNodeId outside = b.node_in(b.layer());
    b.successors(layer.nodes[0], {outside});
    layer.init();
    layer.barycenters({1.0, 2.0});
    EXPECT_EQ(abort_text([&] { layer.run(layer.nodes); }), "in-layer successor constraint to node outside the layer");

    Layer units({NodeType::NORMAL, NodeType::NORMAL});
    const LNodeId stray = units.b.node_in(units.b.layer());
    units.b.layout_unit(stray, units.nodes[1]);
    units.b.layout_unit(units.nodes[0], units.nodes[0]);
    units.init();
    units.barycenters({1.0, 2.0});
    EXPECT_EQ(abort_text([&] { units.run(units.nodes); }), "layout unit node outside layer");
}

TEST(ForsterConstraintResolver, BetweenNonDummiesFlagComesFromTheFirstNodesGraph) {
    Layer layer({NodeType::NORMAL});
    layer.b.store.graph(layer.b.graph).properties.set(
        morvik::alg_layered::internal_properties::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES, true);
    EXPECT_TRUE(ForsterConstraintResolver(layer.b.store, order_of(layer.b), 1).constraints_between_non_dummies());
    EXPECT_FALSE(ForsterConstraintResolver(layer.b.store, NodeOrder{}, 0).constraints_between_non_dummies());
}

}  // namespace
