#include "alg_layered/p3order/forster_constraint_resolver.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

namespace {

constexpr std::uint32_t NO_GROUP = std::numeric_limits<std::uint32_t>::max();

bool is_normal(const graph::LGraphArena& store, LNodeId node) {
    return store.node(node).node_type == NodeType::NORMAL;
}

const ip::LNodeIds* successors_of(const graph::LGraphArena& store, LNodeId node) {
    return store.node(node).properties.find(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS);
}

// Removes the first occurrence of value; whether there was one.
bool remove_first(std::vector<std::uint32_t>& list, std::uint32_t value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

ForsterConstraintResolver::ForsterConstraintResolver(const graph::LGraphArena& store, const NodeOrder& order,
                                                     std::int32_t number_of_layers)
    : barycenter_states_(static_cast<std::size_t>(std::max(number_of_layers, 0))) {
    if (!order.empty() && !order.front().empty()) {
        const graph::LNode& first = store.node(order.front().front());
        std::optional<graph::LGraphId> owner = first.graph;
        if (!owner && first.layer) owner = store.layer(*first.layer).graph;
        if (!owner) fail("node neither in graph nor in layer");
        constraints_between_non_dummies_ =
            store.graph(*owner).properties.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES);
    }
}

void ForsterConstraintResolver::init_at_layer_level(graph::LGraphArena&, std::int32_t layer, const NodeOrder& order) {
    auto& states = barycenter_states_.at(static_cast<std::size_t>(layer));
    states.clear();
    states.reserve(order.at(static_cast<std::size_t>(layer)).size());
}

void ForsterConstraintResolver::init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                                   const NodeOrder& order) {
    const LNodeId id = order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node));
    barycenter_states_.at(static_cast<std::size_t>(layer)).push_back(BarycenterState(id));
    if (const LNodeId* unit = store.node(id).properties.find(ip::IN_LAYER_LAYOUT_UNIT)) {
        layout_units_[unit->value].push_back(id);
    }
}

std::optional<double> ForsterConstraintResolver::barycenter_of(const graph::LGraphArena& store,
                                                               std::uint32_t group) const {
    return state_of(barycenter_states_, store, groups_[group].nodes.front()).barycenter;
}

double ForsterConstraintResolver::present_barycenter_of(const graph::LGraphArena& store, std::uint32_t group) const {
    const std::optional<double> b = barycenter_of(store, group);
    if (!b) fail("constraint group of " + debug_text(groups_[group].nodes.front()) + " has no barycenter");
    return *b;
}

std::uint32_t ForsterConstraintResolver::group_of(const graph::LGraphArena& store, LNodeId node,
                                                  const char* message) const {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= group_by_id_.size()) fail(message);
    const std::uint32_t g = group_by_id_[static_cast<std::size_t>(id)];
    if (g == NO_GROUP || groups_[g].nodes.front() != node) fail(message);
    return g;
}

bool ForsterConstraintResolver::has_constraints(const graph::LGraphArena& store, const std::vector<LNodeId>& nodes,
                                                bool only_between_normal) const {
    bool normal_seen = false;
    for (const LNodeId node : nodes) {
        const bool normal = is_normal(store, node);
        if (only_between_normal && !normal) continue;
        if (const ip::LNodeIds* successors = successors_of(store, node)) {
            for (const LNodeId s : *successors) {
                if (!only_between_normal || is_normal(store, s)) return true;
            }
        }
        if (!only_between_normal && normal) {
            // A layout-unit pair needs two normal nodes and members under both.
            if (normal_seen && !layout_units_.empty()) return true;
            normal_seen = true;
        }
    }
    return false;
}

void ForsterConstraintResolver::build_constraint_graph(const graph::LGraphArena& store, bool only_between_normal) {
    static const std::vector<LNodeId> NO_MEMBERS;
    std::optional<LNodeId> last;
    for (const std::uint32_t g : order_) {
        const LNodeId node = groups_[g].nodes.front();
        const bool normal = is_normal(store, node);
        if (only_between_normal && !normal) continue;
        if (const ip::LNodeIds* successors = successors_of(store, node)) {
            for (const LNodeId s : *successors) {
                if (only_between_normal && !is_normal(store, s)) continue;
                const std::uint32_t h = group_of(store, s, "in-layer successor constraint to node outside the layer");
                groups_[g].outgoing.push_back(h);
                groups_[g].has_outgoing = true;
                ++groups_[h].incoming_count;
            }
        }
        if (only_between_normal || !normal) continue;
        if (last && !layout_units_.empty()) {
            const auto last_members = layout_units_.find(last->value);
            const auto members = layout_units_.find(node.value);
            const std::vector<LNodeId>& above = last_members == layout_units_.end() ? NO_MEMBERS : last_members->second;
            const std::vector<LNodeId>& below = members == layout_units_.end() ? NO_MEMBERS : members->second;
            for (const LNodeId p : above) {
                for (const LNodeId c : below) {
                    const std::uint32_t pg = group_of(store, p, "layout unit node outside layer");
                    const std::uint32_t cg = group_of(store, c, "layout unit node outside layer");
                    groups_[pg].outgoing.push_back(cg);
                    groups_[pg].has_outgoing = true;
                    ++groups_[cg].incoming_count;
                }
            }
        }
        last = node;
    }
}

void ForsterConstraintResolver::process_constraints_stage(const graph::LGraphArena& store, std::vector<LNodeId>& nodes,
                                                          bool only_between_normal) {
    // Without constraints every group stays alone and the write-back gives the same list and
    // barycenters.
    if (!has_constraints(store, nodes, only_between_normal)) return;

    groups_.clear();
    order_.clear();
    group_by_id_.assign(nodes.size(), NO_GROUP);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        groups_.emplace_back().nodes.push_back(nodes[i]);
        order_.push_back(static_cast<std::uint32_t>(i));
        const std::int32_t id = store.node(nodes[i]).id;
        if (id < 0 || static_cast<std::size_t>(id) >= nodes.size() ||
            group_by_id_[static_cast<std::size_t>(id)] != NO_GROUP) {
            fail(debug_text(nodes[i]) + " has scratch id " + std::to_string(id) +
                 ", not a distinct index of its layer of " + std::to_string(nodes.size()) + " nodes");
        }
        group_by_id_[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(i);
    }
    build_constraint_graph(store, only_between_normal);

    while (const auto violated = find_violated_constraint(store)) merge(store, violated->first, violated->second);

    nodes.clear();
    for (const std::uint32_t g : order_) {
        const std::optional<double> bg = barycenter_of(store, g);
        for (const LNodeId node : groups_[g].nodes) {
            nodes.push_back(node);
            state_of(barycenter_states_, store, node).barycenter = bg;
        }
    }
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> ForsterConstraintResolver::find_violated_constraint(
    const graph::LGraphArena& store) {
    active_.clear();
    for (const std::uint32_t g : order_) {
        groups_[g].incoming.clear();
        if (groups_[g].has_outgoing && !groups_[g].outgoing.empty() && groups_[g].incoming_count == 0) {
            active_.push_back(g);
        }
    }
    const auto position = [&](std::uint32_t g) { return std::find(order_.begin(), order_.end(), g) - order_.begin(); };
    for (std::size_t next = 0; next < active_.size(); ++next) {
        const std::uint32_t g = active_[next];
        const std::vector<std::uint32_t>& incoming = groups_[g].incoming;
        if (!incoming.empty()) {
            const double b = present_barycenter_of(store, g);
            // The list's front is its last element.
            for (auto it = incoming.rbegin(); it != incoming.rend(); ++it) {
                const std::uint32_t p = *it;
                const double bp = present_barycenter_of(store, p);
                bool violated = false;
                if (static_cast<float>(bp) == static_cast<float>(b)) {
                    violated = position(p) > position(g);
                } else {
                    violated = bp > b;
                }
                if (violated) return std::pair{p, g};
            }
        }
        for (const std::uint32_t s : groups_[g].outgoing) {
            groups_[s].incoming.push_back(g);
            if (static_cast<std::int64_t>(groups_[s].incoming.size()) == groups_[s].incoming_count) active_.push_back(s);
        }
    }
    return std::nullopt;
}

void ForsterConstraintResolver::merge(const graph::LGraphArena& store, std::uint32_t first, std::uint32_t second) {
    ConstraintGroup merged;
    merged.nodes = groups_[first].nodes;
    merged.nodes.insert(merged.nodes.end(), groups_[second].nodes.begin(), groups_[second].nodes.end());
    if (groups_[first].has_outgoing) {
        merged.has_outgoing = true;
        merged.outgoing = groups_[first].outgoing;
        remove_first(merged.outgoing, second);
        if (groups_[second].has_outgoing) {
            for (const std::uint32_t c : groups_[second].outgoing) {
                if (c == first) continue;
                if (std::find(merged.outgoing.begin(), merged.outgoing.end(), c) != merged.outgoing.end()) {
                    --groups_[c].incoming_count;
                } else {
                    merged.outgoing.push_back(c);
                }
            }
        }
    } else if (groups_[second].has_outgoing) {
        merged.has_outgoing = true;
        merged.outgoing = groups_[second].outgoing;
        remove_first(merged.outgoing, first);
    }
    const auto index = static_cast<std::uint32_t>(groups_.size());
    const std::optional<double> b1 = barycenter_of(store, first);
    const std::optional<double> b2 = barycenter_of(store, second);
    groups_.push_back(std::move(merged));

    std::optional<double> value;
    if (b1 && b2) {
        value = (*b1 + *b2) * 0.5;
    } else if (b1) {
        value = b1;
    } else if (b2) {
        value = b2;
    }
    if (value) {
        for (const LNodeId node : groups_[index].nodes) state_of(barycenter_states_, store, node).barycenter = value;
    }
    const std::optional<double> bn = barycenter_of(store, index);

    next_order_.clear();
    bool inserted = false;
    for (const std::uint32_t e : order_) {
        if (e == first || e == second) continue;
        if (!inserted) {
            const std::optional<double> be = barycenter_of(store, e);
            if (be && (!bn || *be > *bn)) {
                next_order_.push_back(index);
                inserted = true;
            }
        }
        next_order_.push_back(e);
        ConstraintGroup& group = groups_[e];
        if (group.has_outgoing && !group.outgoing.empty()) {
            const bool removed_first = remove_first(group.outgoing, first);
            const bool removed_second = remove_first(group.outgoing, second);
            if (removed_first || removed_second) {
                group.outgoing.push_back(index);
                ++groups_[index].incoming_count;
            }
        }
    }
    if (!inserted) next_order_.push_back(index);
    order_.swap(next_order_);
}

}  // namespace morvik::alg_layered::p3order
