// Where the tree steps find each node's options (its typed fields or its option map) and where the
// node records stand in the arena change no layout.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "alg_zevizu/components/components.hpp"
#include "alg_zevizu/provider.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace comp = morvik::alg_zevizu::components;
namespace tu = morvik::alg_zevizu::tree_util;

struct Outcome {
    // By label: upper-left corner and tree level.
    std::map<std::string, std::tuple<double, double, std::int32_t>> nodes;
    // By edge, in creation order.
    std::vector<std::vector<zg::KVector>> routes;
    bool operator==(const Outcome&) const = default;
};

// Two trees, one with a cross edge and a back edge, with position wishes and a priority, laid out
// component by component and packed.
Outcome lay_out(bool options_in_fields, bool component_order, zo::OrderWeighting weighting, bool compaction) {
    TreeBuilder b;
    b.arena.options_in_fields = options_in_fields;
    for (const char* n : {"r", "a", "b", "c", "d", "e", "f", "s", "t", "u"}) b.node(n, 10.0 + b.graph.nodes.size(), 8.0);
    for (auto [from, to] : {std::pair{"r", "a"}, {"r", "b"}, {"a", "c"}, {"a", "d"}, {"b", "e"}, {"e", "f"}, {"d", "b"},
                            {"f", "a"}, {"s", "t"}, {"s", "u"}}) {
        b.edge(from, to);
    }
    for (auto [name, wish] : {std::pair{"c", 1}, {"d", 0}, {"a", 1}, {"b", 0}, {"u", 0}}) {
        if (options_in_fields) {
            b[name].position_constraint = wish;
        } else {
            b[name].properties.set(zo::POSITION_CONSTRAINT, wish);
        }
    }
    if (options_in_fields) {
        b["s"].priority = 5;
    } else {
        b["s"].properties.set_by_id("org.vedidiz.ruv.priority", morvik::graph::make_value<std::int32_t>(5));
    }
    b.set(zo::WEIGHTING, weighting);
    b.set(zo::COMPACTION, compaction);

    std::vector<TGraph> components = comp::split(b.arena, std::move(b.graph));
    if (component_order) comp::store_in_component_order(b.arena, components);
    for (TGraph& component : components) morvik::alg_zevizu::layout_component(b.arena, component);
    const TGraph packed = comp::pack(b.arena, std::move(components));

    Outcome out;
    for (TNodeId n : packed.nodes) {
        const TNode& node = b.arena.node(n);
        out.nodes[node.label] = {node.position.x, node.position.y, tu::tree_level(b.arena, node)};
    }
    for (const zg::TEdge& e : b.arena.edges) out.routes.push_back(e.bend_points);
    return out;
}

TEST(TreeRecords, OptionsInFieldsAndRecordsInComponentOrderLeaveTheLayoutAsItIs) {
    for (zo::OrderWeighting weighting : {zo::OrderWeighting::MODEL_ORDER, zo::OrderWeighting::DESCENDANTS,
                                         zo::OrderWeighting::CONSTRAINT}) {
        for (bool compaction : {false, true}) {
            SCOPED_TRACE(std::string(morvik::graph::enum_name(weighting)) + (compaction ? " compaction" : ""));
            const Outcome in_maps = lay_out(false, false, weighting, compaction);
            ASSERT_EQ(in_maps.nodes.size(), 10u);
            EXPECT_EQ(lay_out(true, false, weighting, compaction), in_maps);
            EXPECT_EQ(lay_out(true, true, weighting, compaction), in_maps);
            EXPECT_EQ(lay_out(false, true, weighting, compaction), in_maps);
        }
    }
}

// Records move in the order of the components' lists; ids in the lists, edges and links follow them.
TEST(TreeRecords, ComponentOrderRenamesListsAndEdgeEnds) {
    TreeBuilder b;
    for (const char* n : {"p", "x", "q", "y"}) b.node(n);
    b.edge("y", "x");
    b.edge("q", "p");
    std::vector<TGraph> components = comp::split(b.arena, std::move(b.graph));
    ASSERT_EQ(components.size(), 2u);
    const std::string before = b.names(components[0].nodes) + "|" + b.names(components[1].nodes);
    comp::store_in_component_order(b.arena, components);
    EXPECT_EQ(b.names(components[0].nodes) + "|" + b.names(components[1].nodes), before);
    std::uint32_t next = 0;
    for (const TGraph& c : components) {
        for (TNodeId n : c.nodes) {
            EXPECT_EQ(n.value, next++);
            EXPECT_EQ(b.arena.number(n), b.arena.node(n).id);
        }
    }
    EXPECT_EQ(b.edges({zg::TEdgeId{0}, zg::TEdgeId{1}}), "y->x q->p");
}

}  // namespace
