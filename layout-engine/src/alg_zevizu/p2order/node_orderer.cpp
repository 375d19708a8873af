// Both orderings work group by group: a node's children are one group, ordered by values fixed
// before ordering starts, so groups are handled from a work list instead of recursively.
#include "alg_zevizu/p2order/node_orderer.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "alg_zevizu/tree_util/tree_util.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::p2order {

using graph::TArena;
using graph::TEdgeId;
using graph::TNodeId;
using options::OrderWeighting;

namespace {

// Rebuilds a parent's outgoing list from its children in a new order: for each child of the order,
// the parent's edges to it in their current relative order. The scratch arrays, indexed by node
// number and grown on demand, are shared by all rebuilds of one ordering and reset after each.
class EdgeListRebuilder {
public:
    void rebuild(TArena& arena, TNodeId parent, const std::vector<TNodeId>& order) {
        std::vector<TEdgeId>& out = arena.node(parent).outgoing;
        next_.assign(out.size(), NONE);
        for (std::uint32_t i = 0; i < out.size(); ++i) {
            const std::uint32_t t = number(arena, arena.edge(out[i]).target);
            if (first_[t] == NONE) {
                first_[t] = i;
            } else {
                next_[last_[t]] = i;
            }
            last_[t] = i;
        }
        std::vector<TEdgeId> rebuilt;
        rebuilt.reserve(out.size());
        for (TNodeId c : order) {
            const std::uint32_t t = number(arena, c);
            for (std::uint32_t i = first_[t]; i != NONE; i = next_[i]) rebuilt.push_back(out[i]);
        }
        for (TEdgeId e : out) first_[number(arena, arena.edge(e).target)] = NONE;
        out = std::move(rebuilt);
    }

private:
    std::uint32_t number(const TArena& arena, TNodeId n) {
        const std::int32_t id = arena.number(n);
        if (id < 0) fail("NodeOrderer: negative node number " + std::to_string(id));
        const auto k = static_cast<std::uint32_t>(id);
        if (k >= first_.size()) {
            first_.resize(static_cast<std::size_t>(k) + 1, NONE);
            last_.resize(static_cast<std::size_t>(k) + 1, NONE);
        }
        return k;
    }

    static constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> first_;
    std::vector<std::uint32_t> last_;
    std::vector<std::uint32_t> next_;
};

void order_fan_descendants_from(TArena& arena, std::vector<TNodeId>& first, OrderWeighting weighting) {
    auto value = [&](TNodeId n) {
        const graph::TNode& node = arena.node(n);
        return weighting == OrderWeighting::DESCENDANTS ? node.descendants : node.fan;
    };
    // A group and the node whose children it is (none for the first group).
    struct Work {
        std::optional<TNodeId> parent;
        std::vector<TNodeId> group;
    };
    auto order_group = [&](std::vector<TNodeId>& group) -> bool {
        core::javacompat::stable_sort(group, [&](TNodeId a, TNodeId b) { return value(a) < value(b); });
        bool all_zero = true;
        for (std::size_t k = 0; k < group.size(); ++k) {
            arena.node(group[k]).order_position = static_cast<std::int32_t>(k);
            if (value(group[k]) != 0) all_zero = false;
        }
        return !group.empty() && !all_zero;
    };
    EdgeListRebuilder rebuilder;
    std::vector<Work> work;
    if (order_group(first)) {
        for (TNodeId v : first) work.push_back({v, arena.children(v)});
    }
    while (!work.empty()) {
        Work w = std::move(work.back());
        work.pop_back();
        const bool descend = order_group(w.group);
        std::vector<TNodeId> sorted = w.group;
        core::javacompat::stable_sort(sorted, [&](TNodeId a, TNodeId b) {
            return arena.node(a).order_position > arena.node(b).order_position;
        });
        rebuilder.rebuild(arena, *w.parent, sorted);
        if (descend) {
            for (TNodeId v : w.group) work.push_back({v, arena.children(v)});
        }
    }
}

// Union-find over slots: the nearest empty slot at or above (or at or below) a given one.
class FreeSlots {
public:
    explicit FreeSlots(std::size_t n) : up_(n + 1), down_(n + 1) {
        std::iota(up_.begin(), up_.end(), std::size_t{0});
        std::iota(down_.begin(), down_.end(), std::size_t{0});
    }
    // Marks slot i taken.
    void take(std::size_t i) {
        up_[i] = i + 1;
        down_[i + 1] = i;  // down_ is shifted by one: slot i lives at down_[i + 1], 0 means none
    }
    // The nearest empty slot >= i, or n.
    std::size_t at_or_above(std::size_t i) { return find(up_, i); }
    // The nearest empty slot <= i, or nothing.
    std::optional<std::size_t> at_or_below(std::size_t i) {
        const std::size_t r = find(down_, i + 1);
        if (r == 0) return std::nullopt;
        return r - 1;
    }

private:
    static std::size_t find(std::vector<std::size_t>& parent, std::size_t i) {
        std::size_t root = i;
        while (parent[root] != root) root = parent[root];
        while (parent[i] != root) {
            const std::size_t next = parent[i];
            parent[i] = root;
            i = next;
        }
        return root;
    }

    std::vector<std::size_t> up_;
    std::vector<std::size_t> down_;
};

// Puts one group into slots and numbers its nodes by slot.
void assign_slots(TArena& arena, const std::vector<TNodeId>& group) {
    const std::size_t n = group.size();
    auto wish = [&](TNodeId v) { return tree_util::position_constraint(arena, arena.node(v)); };
    std::vector<TNodeId> unconstrained;
    std::vector<TNodeId> in_range;
    std::vector<TNodeId> too_large;
    for (TNodeId v : group) {
        const std::int64_t pc = wish(v);
        if (pc < 0) {
            unconstrained.push_back(v);
        } else if (pc < static_cast<std::int64_t>(n)) {
            in_range.push_back(v);
        } else {
            too_large.push_back(v);
        }
    }
    std::vector<std::optional<TNodeId>> slots(n);
    FreeSlots free(n);
    auto put = [&](std::size_t slot, TNodeId v) {
        slots[slot] = v;
        free.take(slot);
    };
    // First pass: a wish below the count of nodes still waiting, into its own empty slot.
    std::vector<TNodeId> waiting;
    std::int64_t remaining = static_cast<std::int64_t>(in_range.size());
    for (TNodeId v : in_range) {
        const std::int64_t pc = wish(v);
        if (pc < remaining && !slots[static_cast<std::size_t>(pc)]) {
            put(static_cast<std::size_t>(pc), v);
            --remaining;
        } else {
            waiting.push_back(v);
        }
    }
    // Second pass: the nearest empty slot, upward first at equal distance.
    for (TNodeId v : waiting) {
        const std::size_t w = static_cast<std::size_t>(wish(v));
        const std::size_t above = free.at_or_above(w);
        const std::optional<std::size_t> below = free.at_or_below(w);
        if (above < n && (!below || above - w <= w - *below)) {
            put(above, v);
        } else if (below) {
            put(*below, v);
        }
    }
    core::javacompat::stable_sort(too_large, [&](TNodeId a, TNodeId b) { return wish(a) > wish(b); });
    std::size_t next_large = 0;
    for (std::size_t i = n; i-- > 0 && next_large < too_large.size();) {
        if (!slots[i]) slots[i] = too_large[next_large++];
    }
    std::size_t next_free = 0;
    for (std::size_t i = 0; i < n && next_free < unconstrained.size(); ++i) {
        if (!slots[i]) slots[i] = unconstrained[next_free++];
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!slots[i]) fail("orderLevelConstraint: unassigned slot");
        arena.node(*slots[i]).order_position = static_cast<std::int32_t>(i);
    }
}

}  // namespace

void order_level_fan_descendants(TArena& arena, std::vector<TNodeId>& group, OrderWeighting weighting) {
    order_fan_descendants_from(arena, group, weighting);
}

void order_level_constraint(TArena& arena, std::vector<TNodeId> first) {
    EdgeListRebuilder rebuilder;
    // Groups whose slots are assigned; their nodes' children are ordered next.
    assign_slots(arena, first);
    std::vector<std::vector<TNodeId>> work;
    work.push_back(std::move(first));
    while (!work.empty()) {
        const std::vector<TNodeId> group = std::move(work.back());
        work.pop_back();
        for (TNodeId v : group) {
            if (arena.node(v).fan == 0) continue;
            std::vector<TNodeId> kids = arena.children(v);
            assign_slots(arena, kids);
            std::vector<TNodeId> sorted = kids;
            core::javacompat::stable_sort(sorted, [&](TNodeId a, TNodeId b) {
                return arena.node(a).order_position < arena.node(b).order_position;
            });
            rebuilder.rebuild(arena, v, sorted);
            work.push_back(std::move(kids));
        }
    }
}

void process(TArena& arena, const graph::TGraph& graph) {
    const TNodeId root = tree_util::get_root(arena, graph, "NodeOrderer: no root");
    switch (graph.properties.get(options::WEIGHTING)) {
        case OrderWeighting::DESCENDANTS:
        case OrderWeighting::FAN: {
            std::vector<TNodeId> group{root};
            order_level_fan_descendants(arena, group, graph.properties.get(options::WEIGHTING));
            break;
        }
        case OrderWeighting::CONSTRAINT: order_level_constraint(arena, {root}); break;
        case OrderWeighting::MODEL_ORDER: break;
    }
}

}  // namespace morvik::alg_zevizu::p2order
