// Ordering of children by weighting, and the links between the nodes of each tree level.
#include <gtest/gtest.h>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/p1treeify/treeify.hpp"
#include "alg_zevizu/p2order/node_orderer.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace im = morvik::alg_zevizu::intermediate;

// The weightings use the fan and descendant counts, so those steps run before the ordering.
// Neighbours are not linked here, since the links depend on the final order of the children.
void prepare_and_order(TreeBuilder& b) {
    morvik::alg_zevizu::p1treeify::process(b.arena, b.graph);
    im::root_processor(b.arena, b.graph);
    im::fan_processor(b.arena, b.graph);
    im::level_processor(b.arena, b.graph);
    morvik::alg_zevizu::p2order::process(b.arena, b.graph);
}

// A root P whose children are given with the number of leaves each has below it.
TreeBuilder family(const std::vector<std::pair<std::string, int>>& children) {
    TreeBuilder b;
    b.node("P");
    for (const auto& [name, leaves] : children) {
        b.node(name);
        b.edge("P", name);
    }
    for (const auto& [name, leaves] : children) {
        for (int i = 0; i < leaves; ++i) {
            b.node(name + std::to_string(i));
            b.edge(name, name + std::to_string(i));
        }
    }
    return b;
}

struct WeightingCase {
    zo::OrderWeighting weighting;
    std::vector<std::pair<std::string, int>> children;
    const char* expected;
};

// Equal weights come out in reverse of their given order, as if sorted upwards and then reversed:
// for 3, 1, 3 the rising order b,a,c turns into c,a,b. MODEL_ORDER leaves the children as given.
TEST(Ordering, FanAndDescendantsLargerFirstEqualsReversed) {
    const WeightingCase cases[] = {
        // descendants 3, 1, 3
        {zo::OrderWeighting::DESCENDANTS, {{"a", 2}, {"b", 0}, {"c", 2}}, "c,a,b"},
        // every fan 0: exactly reversed
        {zo::OrderWeighting::FAN, {{"x", 0}, {"y", 0}, {"z", 0}}, "z,y,x"},
        {zo::OrderWeighting::MODEL_ORDER, {{"a", 2}, {"b", 0}, {"c", 2}}, "a,b,c"},
    };
    for (const WeightingCase& c : cases) {
        TreeBuilder b = family(c.children);
        b.set(zo::WEIGHTING, c.weighting);
        prepare_and_order(b);
        EXPECT_EQ(b.children("P"), c.expected);
    }
}

TEST(Ordering, ConstraintSlots) {
    struct Case {
        std::vector<std::pair<std::string, int>> wishes;
        const char* expected;
    };
    // In the first row A and B both wish for slot 2: A, given first, gets it, C gets slot 1 and B
    // fills slot 0. Wishes beyond the last slot, such as 7 and 5 among three children, still give
    // each child a place, R before Q. The two rows with A to E show the same wishes leading to the
    // same result for opposite edge orders.
    const Case cases[] = {
        {{{"A", 2}, {"B", 2}, {"C", 1}}, "B,C,A"},
        {{{"P", -1}, {"Q", 7}, {"R", 5}}, "P,R,Q"},
        {{{"E", 0}, {"D", 1}, {"C", 2}, {"B", 3}, {"A", 4}}, "E,D,C,B,A"},
        {{{"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}, {"E", 0}}, "E,D,C,B,A"},
        {{{"F", 0}, {"G", 0}}, "F,G"},
        {{{"G", 0}, {"F", 0}, {"H", -1}}, "G,F,H"},
    };
    for (const Case& c : cases) {
        TreeBuilder b;
        b.node("root");
        for (const auto& [name, wish] : c.wishes) {
            b.node(name);
            b.edge("root", name);
            b[name].properties.set(zo::POSITION_CONSTRAINT, wish);
        }
        b.set(zo::WEIGHTING, zo::OrderWeighting::CONSTRAINT);
        prepare_and_order(b);
        EXPECT_EQ(b.children("root"), c.expected);
    }
}

TEST(Ordering, ConstraintLeavesChildrenOfAFanZeroNodeAndReachesDeeperOnes) {
    TreeBuilder b;
    for (const char* n : {"root", "A", "a1", "a2", "L"}) b.node(n);
    b.edge("root", "A");
    b.edge("root", "L");
    b.edge("A", "a1");
    b.edge("A", "a2");
    // a1 wishes for the second of A's two slots, so a2 moves ahead of it. At the root L wishes for
    // slot 0, and A, which has no wish, goes to slot 1.
    b["a1"].properties.set(zo::POSITION_CONSTRAINT, 1);
    b["L"].properties.set(zo::POSITION_CONSTRAINT, 0);
    b.set(zo::WEIGHTING, zo::OrderWeighting::CONSTRAINT);
    prepare_and_order(b);
    EXPECT_EQ(b.children("root"), "L,A");
    EXPECT_EQ(b.children("A"), "a2,a1");

    // A node with fan 0 is never entered: its (parallel) edges keep their order.
    TreeBuilder one;
    one.node("only");
    one.set(zo::WEIGHTING, zo::OrderWeighting::CONSTRAINT);
    prepare_and_order(one);
    EXPECT_EQ(one.children("only"), "");
}

TEST(Neighbours, LevelsAreLinkedSiblingsShareAParent) {
    TreeBuilder b;
    for (const char* n : {"R", "A", "B", "a1", "a2", "b1"}) b.node(n);
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "a1");
    b.edge("A", "a2");
    b.edge("B", "b1");
    // The links start from the root's children, so R itself gets none. Nodes of a level are linked
    // across parents: a2 and b1 are neighbours but not siblings, as their parents A and B differ.
    im::set_neighbors(b.arena, b.arena.children(b.by_name.at("R")));
    EXPECT_EQ(b["A"].right_neighbor, b.by_name.at("B"));
    EXPECT_EQ(b["A"].right_sibling, b.by_name.at("B"));
    EXPECT_EQ(b["a1"].right_sibling, b.by_name.at("a2"));
    EXPECT_EQ(b["a2"].right_neighbor, b.by_name.at("b1"));
    EXPECT_FALSE(b["a2"].right_sibling.has_value());
    EXPECT_FALSE(b["b1"].left_sibling.has_value());
    EXPECT_FALSE(b["R"].right_neighbor.has_value() || b["A"].left_neighbor.has_value());
}

TEST(Neighbours, TwoRootsUnderTheSuperRootAreSiblings) {
    TreeBuilder b;
    b.node("A");
    b.node("B");
    // A and B share no edge, so the root step puts both under a super root, and that common parent
    // makes them siblings. Linking follows the ordering, which settles which node stands on the
    // left.
    prepare_and_order(b);
    const TNodeId root = *zg::first_root(b.arena, b.graph);
    im::set_neighbors(b.arena, b.arena.children(root));
    EXPECT_EQ(b["A"].right_neighbor, b.by_name.at("B"));
    EXPECT_EQ(b["A"].right_sibling, b.by_name.at("B"));
    EXPECT_EQ(b["B"].left_sibling, b.by_name.at("A"));
}

}  // namespace
