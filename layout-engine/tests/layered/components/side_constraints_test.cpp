// The side constraint table and the component groups that consult it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "alg_layered/components/component_group.hpp"
#include "alg_layered/components/side_constraints.hpp"

namespace {

using namespace morvik::alg_layered::components;
using morvik::alg_layered::graph::LGraphId;

// One bit per side, joined with |, so N | W is 18. NONE is the empty set and differs from
// UNDEFINED, which has a bit of its own.
constexpr std::uint64_t NONE = 0, N = 2, E = 4, S = 8, W = 16, UNDEFINED = 1;

// A set without a row in the table has no constraints, so it conflicts with nothing.
bool conflicts(std::uint64_t a, std::uint64_t b) {
    const auto list = constraints_for(a);
    return list && std::find(list->begin(), list->end(), b) != list->end();
}

TEST(SideConstraints, TableShape) {
    std::size_t entries = 0;
    std::size_t self_refusing = 0;
    for (const SideConstraintRow& row : SIDE_CONSTRAINTS) {
        entries += row.count;
        EXPECT_EQ(row.key & UNDEFINED, 0u);
        for (const std::uint64_t other : row.list()) {
            // Every listed pair must appear in both rows. Otherwise a group would accept or refuse
            // two components depending on which came first.
            EXPECT_TRUE(conflicts(other, row.key)) << row.key << " " << other;
        }
        self_refusing += conflicts(row.key, row.key) ? 1 : 0;
    }
    EXPECT_EQ(SIDE_CONSTRAINTS.size(), 16u);
    // The counts fit together: 73 entries less the 9 sets that refuse themselves leave 64, which
    // is 32 pairs listed once from each end.
    EXPECT_EQ(entries, 73u);
    EXPECT_EQ(self_refusing, 9u);
    // Keys in their fixed order.
    EXPECT_EQ(SIDE_CONSTRAINTS[0].key, NONE);
    EXPECT_EQ(SIDE_CONSTRAINTS[1].key, W);
    EXPECT_EQ(SIDE_CONSTRAINTS[15].key, N | E | S | W);
    // W | UNDEFINED is 17 and has no row, because no key carries the UNDEFINED bit.
    EXPECT_FALSE(constraints_for(W | UNDEFINED));
    EXPECT_EQ(constraints_for(NONE)->size(), 1u);
}

TEST(SideConstraints, GroupsAcceptAndRefuse) {
    struct Case {
        std::uint64_t held;
        std::uint64_t offered;
        bool accepted;
    };
    // Most pairs appear in both orders to show that the answer does not depend on which set is
    // held. Sets with UNDEFINED have no row, so even all four sides together accept them.
    const Case cases[] = {
        {N, N | E | W, false},
        {N | E | W, N, false},
        {W, W, true},
        {NONE, NONE, true},
        {N | W, N | W, false},
        {N | S, E | W, false},
        {E | W, N | S, false},
        {N | S, N | S, true},
        {NONE, N | E | S | W, false},
        {N | E | S | W, NONE, false},
        {N | E | S | W, W | UNDEFINED, true},
        {W | UNDEFINED, N | E | S | W, true},
    };
    for (const Case& c : cases) {
        ComponentGroup group;
        ASSERT_TRUE(group.add(LGraphId{0}, c.held));
        EXPECT_EQ(group.add(LGraphId{1}, c.offered), c.accepted) << c.held << " " << c.offered;
        // Entries are kept per distinct side set. Adding W to W is accepted but stays one entry, a
        // different accepted set makes two, and a refused one leaves the group unchanged.
        EXPECT_EQ(group.entries().size(), c.accepted && c.held != c.offered ? 2u : 1u);
    }
    ComponentGroup group;
    for (std::uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(group.add(LGraphId{i}, W));
    EXPECT_EQ(group.components_of(W).size(), 3u);
    // Asking for a set the group does not hold gives an empty list, not a failure.
    EXPECT_TRUE(group.components_of(E).empty());
}

}  // namespace
