// The constraint resolver after a barycenter sort: successor constraints and layout units merged
// into groups with mean barycenters, and the barycenter order with its ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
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
    // Filled by init(). The tests follow a fixed order: create the nodes, set successor
    // constraints and layout units, call init(), set barycenters, then run. Barycenters live in
    // the resolver's states, so they cannot be set before it exists.
    std::optional<ForsterConstraintResolver> resolver;

    explicit Layer(std::vector<NodeType> types) {
        const LayerId l = b.layer();
        for (const NodeType t : types) nodes.push_back(b.node_in(l, {}, t));
    }
    void init() {
        const NodeOrder order = order_of(b);
        number(b.store, order);
        resolver.emplace(b.store, order, static_cast<std::int32_t>(order.size()));
        // The resolver is itself the one part to initialise. The pointer refers to the object
        // inside the optional and is used only for the init_all call.
        std::array<Initializable*, 1> parts{&*resolver};
        init_all(b.store, order, parts);
    }
    // Values go by the order in which the nodes were created, not by the sorted order handed to
    // run(), and there must be one for each node. An empty value leaves a node without barycenter.
    void barycenters(std::vector<std::optional<double>> values) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            state_of(resolver->barycenter_states(), b.store, nodes[i]).barycenter = values[i];
        }
    }
    std::optional<double> barycenter(LNodeId n) { return state_of(resolver->barycenter_states(), b.store, n).barycenter; }
    // The list is taken by value and rearranged in place, so the caller's list stays as it was.
    // Changed barycenters remain in the resolver and are read back through barycenter().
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
    // The constraint is a before b. With a = 2, b = 1 and b first it is violated, and both get
    // 1.5. On equal values the position decides, so 1 and 1 merge only when b stands first. The
    // last case differs by 1e-12, which single precision cannot tell from 1, so position decides
    // there too, although b's value is the larger.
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
            // The comparison is exact to the last bit, so the mean has to be computed as the sum
            // times one half.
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
    // The order passed in is not sorted by barycenter, with 3 before 1, and still comes back
    // unchanged: this stage only repairs violated constraints and does not sort.
    EXPECT_EQ(layer.run({layer.nodes[2], layer.nodes[0], layer.nodes[1]}),
              (std::vector{layer.nodes[2], layer.nodes[0], layer.nodes[1]}));
    EXPECT_EQ(*layer.barycenter(layer.nodes[0]), 3.0);
    EXPECT_FALSE(layer.barycenter(layer.nodes[2]).has_value());
}

// A NaN equals nothing and compares false with everything, so neither the tie rule nor the
// greater-than test reports a violation. The list keeps b before a in spite of the constraint,
// whichever of the two has the NaN.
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
    // With the flag set, the constraint from a normal node to a long-edge node is passed over.
    // Nothing merges, so the barycenters 2 and 1 are still in place for the next call, which sees
    // the constraint and puts a first.
    EXPECT_EQ(layer.run({d, a}, true), (std::vector{d, a}));
    EXPECT_EQ(layer.run({d, a}, false), (std::vector{a, d}));
}

// Unit x consists of x and d1, unit y of d2 and y. In the sorted order d2 at 2 stands before d1 at
// 3 and so splits unit x. The two merge at 2.5, d1 first, and stay between x at 1 and y at 4.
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
    // In creation order: a = 3, b = 2, c = 1.5, e = 4.
    layer.barycenters({3.0, 2.0, 1.5, 4.0});
    EXPECT_EQ(layer.run({n[2], n[1], n[0], n[3]}), (std::vector{n[2], n[0], n[1], n[3]}));
    // With nothing greater the merged group is last.
    layer.barycenters({3.0, 2.0, 1.5, 0.5});
    // The start order is now e (0.5), c (1.5), b (2), a (3). The merged pair at 2.5 finds no
    // larger value and goes to the end, with a before b.
    EXPECT_EQ(layer.run({n[3], n[2], n[1], n[0]}), (std::vector{n[3], n[2], n[0], n[1]}));
}

TEST(ForsterConstraintResolver, BrokenConstraintsAbort) {
    Layer layer({NodeType::NORMAL, NodeType::NORMAL});
    LGraphBuilder& b = layer.b;
    // This node sits in a second layer of the same graph, so it is a real node but not part of the
    // list being resolved.
    const LNodeId outside = b.node_in(b.layer());
    b.successors(layer.nodes[0], {outside});
    layer.init();
    layer.barycenters({1.0, 2.0});
    EXPECT_EQ(abort_text([&] { layer.run(layer.nodes); }), "in-layer successor constraint to node outside the layer");

    Layer units({NodeType::NORMAL, NodeType::NORMAL});
    const LNodeId stray = units.b.node_in(units.b.layer());
    // The stray node names nodes[1] as its unit, so a unit met in the layer has a member outside
    // it. The abort is expected from run(), not from init().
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
    // An empty order has no first node to lead to a graph, so the flag falls back to false
    // although the graph has it set.
    EXPECT_FALSE(ForsterConstraintResolver(layer.b.store, NodeOrder{}, 0).constraints_between_non_dummies());
}

}  // namespace

namespace {

namespace merging_by_rescan {

// The resolution spelled out plainly, rescanning everything after each merge: groups start as single
// nodes in the given order; the search walks from the groups without incoming constraints, each
// group's predecessors checked latest first, and reports the first predecessor whose barycenter lies
// above (on equal single-precision values: stands after) its successor; the two merge into a group
// with their mean barycenter (written to all their nodes), placed before the first group whose
// barycenter is larger; every group that named either names the new one once.
struct Group {
    // In final order: a merge only appends one list to the other, so a constraint settled inside a
    // group stays settled.
    std::vector<LNodeId> nodes;
    // Indices into the list of groups. outgoing lasts from pass to pass, while incoming is emptied
    // and refilled by each search.
    std::vector<std::size_t> outgoing, incoming;
    // How many outgoing entries of other groups name this one, duplicates included. The search
    // compares it with the length of incoming to tell when all predecessors have been seen.
    std::int64_t incoming_count = 0;
    // Can stay true after merges have emptied the list, which is why its users also check the list
    // itself.
    bool has_outgoing = false;
};

std::vector<LNodeId> resolve(LGraphBuilder& b, std::vector<std::optional<double>>& state,
                             const std::vector<LNodeId>& sorted,
                             const std::vector<std::vector<std::size_t>>& successors) {
    std::vector<Group> groups;
    std::vector<std::size_t> order;
    // Scratch ids index both state and successors, so the layer must have been numbered from zero
    // in creation order.
    const auto index_of = [&](LNodeId n) { return static_cast<std::size_t>(b.store.node(n).id); };
    std::vector<std::size_t> group_of_index(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        groups.push_back({{sorted[i]}, {}, {}, 0, false});
        order.push_back(i);
        group_of_index[index_of(sorted[i])] = i;
    }
    // A separate loop, because a constraint may point to any node and group_of_index has to be
    // complete first. A constraint given twice is entered and counted twice.
    for (const std::size_t g : order) {
        for (const std::size_t s : successors[index_of(groups[g].nodes.front())]) {
            const std::size_t h = group_of_index[s];
            groups[g].outgoing.push_back(h);
            groups[g].has_outgoing = true;
            ++groups[h].incoming_count;
        }
    }
    // The first node can speak for the group, since a merge writes its value to all nodes of the
    // new group.
    const auto bary = [&](std::size_t g) { return state[index_of(groups[g].nodes.front())]; };
    const auto position = [&](std::size_t g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
    // Removes a single occurrence, so one copy of a doubled constraint survives. The result tells
    // whether there was anything to remove.
    const auto remove_first = [](std::vector<std::size_t>& list, std::size_t v) {
        const auto it = std::find(list.begin(), list.end(), v);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    while (true) {
        std::vector<std::size_t> active;
        for (const std::size_t g : order) {
            groups[g].incoming.clear();
            // Groups on a cycle never have a count of zero and so do not start the walk;
            // constraints reachable only through a cycle are left unchecked.
            if (groups[g].has_outgoing && !groups[g].outgoing.empty() && groups[g].incoming_count == 0) active.push_back(g);
        }
        std::optional<std::pair<std::size_t, std::size_t>> found;
        // Walked by index because the list grows during the loop, which could invalidate
        // iterators.
        for (std::size_t next = 0; next < active.size() && !found; ++next) {
            const std::size_t g = active[next];
            for (auto it = groups[g].incoming.rbegin(); it != groups[g].incoming.rend() && !found; ++it) {
                // value() throws when either group has no barycenter, and the caller takes that as
                // the failing case. A node without barycenter does no harm as long as no
                // constraint on it is compared.
                const double bp = bary(*it).value(), bg = bary(g).value();
                // Single precision only decides whether there is a tie; otherwise the full values
                // are compared. 1.0 and 1.0 + 1e-12 are a tie and go by position, while 2 against
                // 1 is violated wherever the groups stand.
                const bool violated = static_cast<float>(bp) == static_cast<float>(bg) ? position(*it) > position(g) : bp > bg;
                if (violated) found = std::pair{*it, g};
            }
            if (found) break;
            for (const std::size_t s : groups[g].outgoing) {
                groups[s].incoming.push_back(g);
                // A group joins the walk at the moment its last predecessor has been recorded.
                // Testing for equality rather than for at least that many lets it join once.
                if (static_cast<std::int64_t>(groups[s].incoming.size()) == groups[s].incoming_count) active.push_back(s);
            }
        }
        if (!found) break;
        const auto [first, second] = *found;
        Group merged;
        merged.nodes = groups[first].nodes;
        merged.nodes.insert(merged.nodes.end(), groups[second].nodes.begin(), groups[second].nodes.end());
        if (groups[first].has_outgoing) {
            merged.has_outgoing = true;
            merged.outgoing = groups[first].outgoing;
            // The constraint between the two is met by the order of the nodes in the merged group
            // and would otherwise point at a group that no longer takes part.
            remove_first(merged.outgoing, second);
            if (groups[second].has_outgoing) {
                for (const std::size_t c : groups[second].outgoing) {
                    if (c == first) continue;
                    if (std::find(merged.outgoing.begin(), merged.outgoing.end(), c) != merged.outgoing.end()) {
                        // Both groups named c, and the merged one names it once. If c had a count
                        // of 2 it now expects 1; without the decrement it would wait for a
                        // predecessor that never comes and its constraints would go unchecked.
                        --groups[c].incoming_count;
                    } else {
                        merged.outgoing.push_back(c);
                    }
                }
            }
        } else if (groups[second].has_outgoing) {
            merged.has_outgoing = true;
            merged.outgoing = groups[second].outgoing;
            remove_first(merged.outgoing, first);
        }
        // The new group goes to the end of the list and the old two stay where they are, so the
        // indices held elsewhere keep their meaning. Only order tells which groups still take
        // part.
        const std::size_t index = groups.size();
        const std::optional<double> b1 = bary(first), b2 = bary(second);
        groups.push_back(merged);
        // Both groups weigh the same, whatever their number of nodes: merging 1 and 3 gives 2, and
        // merging that with 5 gives 3.5, not the mean 3 of the three nodes.
        std::optional<double> value = b1 && b2 ? std::optional((*b1 + *b2) * 0.5) : (b1 ? b1 : b2);
        if (value) {
            for (const LNodeId n : groups[index].nodes) state[index_of(n)] = value;
        }
        const std::optional<double> bn = bary(index);
        std::vector<std::size_t> next_order;
        bool inserted = false;
        for (const std::size_t e : order) {
            if (e == first || e == second) continue;
            // Strictly greater, in full precision: among groups at 2, 2.5 and 4 a merged 2.5 goes
            // after its equal and before 4. Groups without barycenter are passed over as a place
            // to insert.
            if (!inserted && bary(e) && (!bn || *bary(e) > *bn)) {
                next_order.push_back(index);
                inserted = true;
            }
            next_order.push_back(e);
            if (groups[e].has_outgoing && !groups[e].outgoing.empty()) {
                const bool f = remove_first(groups[e].outgoing, first);
                // Both removals have to run, so they are not joined in one short-circuiting
                // condition. A group that named both drops both entries and then names and counts
                // the merged group once.
                const bool s = remove_first(groups[e].outgoing, second);
                if (f || s) {
                    groups[e].outgoing.push_back(index);
                    ++groups[index].incoming_count;
                }
            }
        }
        if (!inserted) next_order.push_back(index);
        order = next_order;
    }
    std::vector<LNodeId> result;
    for (const std::size_t g : order) {
        for (const LNodeId n : groups[g].nodes) {
            result.push_back(n);
            state[index_of(n)] = bary(g);
        }
    }
    return result;
}

}  // namespace merging_by_rescan

// Lays the layer out with the resolver and with the rescanning procedure from the same barycenters
// and start order and expects the same order and barycenters (or both failing).
void expect_as_rescanning(Layer& layer, const std::vector<std::vector<std::size_t>>& successors,
                          const std::vector<std::optional<double>>& values, const std::vector<LNodeId>& sorted,
                          int round) {
    // A copy, because the rescanning procedure overwrites the barycenters while the caller's
    // values stay constant. The layer must already hold the same values in its own states.
    std::vector<std::optional<double>> state = values;
    std::vector<LNodeId> want;
    bool aborts = false;
    try {
        want = merging_by_rescan::resolve(layer.b, state, sorted, successors);
    } catch (const std::bad_optional_access&) {
        aborts = true;  // a constraint group without barycenter
    }
    if (aborts) {
        // The resolver must fail as well, but any standard exception will do. Order and
        // barycenters are not compared after a failure.
        EXPECT_THROW(layer.run(sorted), std::exception) << round;
        return;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next round.
    // The run also updates the barycenters that the loop below reads.
    ASSERT_EQ(layer.run(sorted), want) << round;
    for (std::size_t i = 0; i < layer.nodes.size(); ++i) {
        EXPECT_EQ(layer.barycenter(layer.nodes[i]), state[i]) << round << " " << i;
    }
}

// Layers shaped like nodes with ports on fixed sides: each unit is a node with members before it
// (each a predecessor of the node) and after it (each a successor), every member of a unit precedes
// every member of the next unit, plus a few constraints anywhere; many merges in long chains, on
// barycenters sorted as the sweep leaves them (ties included), now and then unsorted.
TEST(ForsterConstraintResolver, RandomChainsOfUnitsResolveAsRescanningAfterEveryMerge) {
    // A fixed start value makes each run produce the same layers, so the round number in a failure
    // message is enough to find the case again.
    std::uint64_t seed = 977;
    const auto next = [&](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The bound must not be zero.
        return static_cast<std::size_t>((seed >> 33) % bound);
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::vector<std::size_t>> units;
        std::vector<std::vector<std::size_t>> successors;
        const std::size_t unit_count = 1 + next(25);
        for (std::size_t u = 0; u < unit_count; ++u) {
            const std::size_t before = next(4), after = next(4);
            std::vector<std::size_t> members;
            // The node's index is known before it exists. With 5 nodes so far and two members
            // before it, the node is 7: members 5 and 6 point to it, and it points to 8 onwards.
            const std::size_t center = successors.size() + before;
            for (std::size_t k = 0; k < before + 1 + after; ++k) {
                const std::size_t m = successors.size();
                successors.emplace_back();
                members.push_back(m);
                if (k < before) successors[m].push_back(center);
                if (k > before) successors[center].push_back(m);
            }
            // One time in four the link to the previous unit is left out, which breaks the chain
            // into independent pieces.
            if (!units.empty() && next(4) != 0) {
                for (const std::size_t a : units.back()) {
                    for (const std::size_t c : members) successors[a].push_back(c);
                }
            }
            units.push_back(members);
        }
        const std::size_t n = successors.size();
        for (std::size_t extra = next(4); extra > 0; --extra) {
            const std::size_t a = next(n), c = next(n);
            // An extra constraint may point backwards and close a cycle, but constraints to the
            // node itself and repeated ones are dropped here.
            if (a != c && std::find(successors[a].begin(), successors[a].end(), c) == successors[a].end()) {
                successors[a].push_back(c);
            }
        }
        const std::vector<NodeType> types(n, NodeType::NORMAL);
        Layer layer(types);
        for (std::size_t i = 0; i < n; ++i) {
            if (successors[i].empty()) continue;
            std::vector<LNodeId> below;
            for (const std::size_t j : successors[i]) below.push_back(layer.nodes[j]);
            layer.b.successors(layer.nodes[i], below);
        }
        layer.init();
        const std::size_t grid = 2 + next(30);
        std::vector<std::optional<double>> values(n);
        // Half steps on a small grid make ties common. About a quarter of the values get an extra
        // 1e-12, which vanishes in single precision except at 0, where the two values remain
        // different.
        for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<double>(next(grid)) * 0.5 + (next(4) == 0 ? 1e-12 : 0.0);
        layer.barycenters(values);
        std::vector<LNodeId> sorted = layer.nodes;
        if (next(8) != 0) {
            // A stable sort keeps tied nodes in layer order, so the result depends only on the
            // values. Each value is set in this test, so reading them without a check is fine.
            std::stable_sort(sorted.begin(), sorted.end(), [&](LNodeId x, LNodeId y) {
                return *values[static_cast<std::size_t>(layer.b.store.node(x).id)] <
                       *values[static_cast<std::size_t>(layer.b.store.node(y).id)];
            });
        }
        expect_as_rescanning(layer, successors, values, sorted, round);
    }
}

TEST(ForsterConstraintResolver, RandomLayersResolveAsRescanningAfterEveryMerge) {
    std::uint64_t seed = 4242;
    const auto next = [&](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((seed >> 33) % bound);
    };
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = 2 + next(40);
        Layer layer(std::vector<NodeType>(n, NodeType::NORMAL));
        // Constraints mostly towards later nodes, some backwards (cycles) or to the node itself, now
        // and then one twice.
        std::vector<std::vector<std::size_t>> successors(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t count = next(2) == 0 ? next(5) : 0;
            for (std::size_t k = 0; k < count; ++k) {
                // Nine times in ten the target lies between i + 1 and n. The value n is no node
                // and is dropped on the next line, which also keeps the range non-empty for the
                // last node.
                const std::size_t j = next(10) == 0 ? next(n) : i + 1 + next(n - i);
                if (j >= n || (j == i && next(3) != 0)) continue;
                successors[i].push_back(j);
                if (next(20) == 0) successors[i].push_back(j);
            }
            if (!successors[i].empty()) {
                std::vector<LNodeId> below;
                for (const std::size_t j : successors[i]) below.push_back(layer.nodes[j]);
                layer.b.successors(layer.nodes[i], below);
            }
        }
        layer.init();
        // Barycenters on a coarse grid (ties, equal single-precision values), sorted as the sweep
        // leaves them; now and then unsorted, or one missing.
        std::vector<std::optional<double>> values(n);
        for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<double>(next(12)) * 0.25 + (next(3) == 0 ? 1e-12 : 0.0);
        // In about one round of ten a single node has no barycenter, which leads to the failing
        // case if a constraint on it gets compared.
        if (next(10) == 0) values[next(n)].reset();
        layer.barycenters(values);
        std::vector<LNodeId> sorted = layer.nodes;
        if (next(5) != 0) {
            std::stable_sort(sorted.begin(), sorted.end(), [&](LNodeId x, LNodeId y) {
                const auto& vx = values[static_cast<std::size_t>(layer.b.store.node(x).id)];
                const auto& vy = values[static_cast<std::size_t>(layer.b.store.node(y).id)];
                // A node without barycenter sorts behind those that have one and is never less
                // than another, which keeps the comparison a valid ordering.
                return vx && (!vy || *vx < *vy);
            });
        }
        expect_as_rescanning(layer, successors, values, sorted, round);
    }
}

}  // namespace
