#include "alg_layered/p3order/forster_constraint_resolver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

namespace {

constexpr std::uint32_t NO_GROUP = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t MERGED_AWAY = std::numeric_limits<std::uint32_t>::max();
// The incoming list of a group merged away is never emptied again.
constexpr std::uint64_t KEPT = std::numeric_limits<std::uint64_t>::max();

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

// The barycenter of the group's first node. Every node of a group shares the group's barycenter, so
// a group merged away reads that of the group now holding its first node. Only a successor named
// twice in one list can leave a group merged away in a list and merge it again, giving a node to
// two groups; then the node states themselves are read and written.
std::optional<double> ForsterConstraintResolver::barycenter_of(const graph::LGraphArena& store,
                                                               std::uint32_t group) const {
    if (states_kept_in_nodes_) return state_of(barycenter_states_, store, groups_[group].nodes.front()).barycenter;
    while (merged_into_[group] != NO_GROUP) group = merged_into_[group];
    return barycenter_[group];
}

ForsterConstraintResolver::ConstraintGroup ForsterConstraintResolver::take_group() {
    if (spare_.empty()) return {};
    ConstraintGroup group = std::move(spare_.back());
    spare_.pop_back();
    return group;
}

void ForsterConstraintResolver::release_groups() {
    for (ConstraintGroup& group : groups_) {
        group.nodes.clear();
        group.outgoing.clear();
        group.incoming.clear();
        group.may_precede.clear();
        group.incoming_count = 0;
        group.has_outgoing = false;
        spare_.push_back(std::move(group));
    }
    groups_.clear();
}

void ForsterConstraintResolver::add_group_arrays(std::optional<double> barycenter, std::uint32_t position) {
    barycenter_.push_back(barycenter);
    position_.push_back(position);
    merged_into_.push_back(NO_GROUP);
    starts_search_.push_back(0);
    filled_in_.push_back(0);
    visited_at_.push_back(0);
    visited_in_.push_back(0);
}

void ForsterConstraintResolver::refresh_start(std::uint32_t group) {
    const ConstraintGroup& g = groups_[group];
    starts_search_[group] = g.has_outgoing && !g.outgoing.empty() && g.incoming_count == 0 ? 1 : 0;
}

std::vector<std::uint32_t>& ForsterConstraintResolver::incoming_of(std::uint32_t group) {
    std::vector<std::uint32_t>& incoming = groups_[group].incoming;
    if (filled_in_[group] != KEPT && filled_in_[group] != search_) {
        incoming.clear();
        filled_in_[group] = search_;
    }
    return incoming;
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
                groups_[h].may_precede.push_back(g);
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
                    groups_[cg].may_precede.push_back(pg);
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

    release_groups();
    // Every merge adds one group and removes two from the order: at most one merge per node.
    groups_.reserve(2 * nodes.size());
    order_.clear();
    positions_valid_ = true;
    group_by_id_.assign(nodes.size(), NO_GROUP);
    barycenter_.clear();
    position_.clear();
    merged_into_.clear();
    starts_search_.clear();
    filled_in_.clear();
    visited_at_.clear();
    visited_in_.clear();
    resume_ = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        groups_.push_back(take_group());
        groups_.back().nodes.push_back(nodes[i]);
        add_group_arrays(state_of(barycenter_states_, store, nodes[i]).barycenter, static_cast<std::uint32_t>(i));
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
    // Whether the order runs by rising barycenter, every group having one that is a number.
    sorted_ = true;
    for (std::size_t i = 0; i < order_.size() && sorted_; ++i) {
        const std::optional<double>& b = barycenter_[order_[i]];
        sorted_ = b && !std::isnan(*b) && (i == 0 || *barycenter_[order_[i - 1]] <= *b);
    }
    // The groups under some constraint, in the order: only they can start the search.
    constrained_.clear();
    for (const std::uint32_t g : order_) {
        if ((groups_[g].has_outgoing && !groups_[g].outgoing.empty()) || groups_[g].incoming_count > 0) {
            constrained_.push_back(g);
        }
    }
    states_kept_in_nodes_ = false;
    if (seen_.size() < groups_.size()) seen_.resize(groups_.size() * 2, 0);
    for (std::uint32_t g = 0; g < groups_.size(); ++g) {
        refresh_start(g);
        const std::uint64_t mark = ++stamp_;
        for (const std::uint32_t h : groups_[g].outgoing) {
            if (seen_[h] == mark) states_kept_in_nodes_ = true;
            seen_[h] = mark;
        }
    }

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
    std::size_t next = 0;
    if (resume_) {
        // The walk up to here is the one a new search would take: it goes on from there.
        resume_ = false;
        next = resume_at_;
        appended_.resize(next);
    } else {
        // Every group of the order starts with an empty incoming list: a new search makes the lists
        // of the earlier ones count as empty.
        ++search_;
        active_.clear();
        // While the order runs by barycenter, the constrained groups keep their own copy of it.
        for (const std::uint32_t g : sorted_ && !states_kept_in_nodes_ ? constrained_ : order_) {
            if (starts_search_[g]) active_.push_back(g);
        }
        starts_ = active_.size();
        appended_.clear();
    }
    // A group merged away stands behind every group of the order.
    const auto position = [&](std::uint32_t g) {
        if (!positions_valid_) {
            for (std::size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = static_cast<std::uint32_t>(i);
            positions_valid_ = true;
        }
        const std::uint32_t at = position_[g];
        return at == MERGED_AWAY ? order_.size() : static_cast<std::size_t>(at);
    };
    for (; next < active_.size(); ++next) {
        const std::uint32_t g = active_[next];
        appended_.push_back(static_cast<std::uint32_t>(active_.size() - starts_));
        visited_at_[g] = static_cast<std::uint32_t>(next);
        visited_in_[g] = search_;
        const std::vector<std::uint32_t>& incoming = incoming_of(g);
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
                if (violated) {
                    stopped_at_ = next;
                    return std::pair{p, g};
                }
            }
        }
        for (const std::uint32_t s : groups_[g].outgoing) {
            std::vector<std::uint32_t>& incoming_s = incoming_of(s);
            incoming_s.push_back(g);
            if (static_cast<std::int64_t>(incoming_s.size()) == groups_[s].incoming_count) active_.push_back(s);
        }
    }
    return std::nullopt;
}

// The walk of a search is decided by the starting groups in their order, the outgoing lists, the
// incoming counts and, for the violation test, barycenters and the order of the groups. A merge
// changes these only for the two groups, the groups naming them, the successors of both (one
// incoming less, never down to none) and the new group, and it keeps the order of all others. So
// the walk up to the first step that takes up one of the groups naming the two (the first of the
// two is one of them), or that reaches the place of the first of the two or of the new group
// among the starting groups, is the walk of the next search, and it found no violation. The steps
// from there on are taken back: their entries leave the incoming lists (last in, first out) and
// the groups they reached leave the walk.
bool ForsterConstraintResolver::rewind_for_merge(std::uint32_t first, std::uint32_t second, double merged_barycenter,
                                                 bool& starts) {
    const std::size_t stop = stopped_at_;
    if (stop >= active_.size() || active_[stop] != second || visited_in_[first] != search_) return false;
    std::size_t from = visited_at_[first];
    for (const std::uint32_t merged_away : {first, second}) {
        for (const std::uint32_t e : groups_[merged_away].may_precede) {
            if (visited_in_[e] == search_) from = std::min<std::size_t>(from, visited_at_[e]);
        }
    }
    // Nothing names the new group when nothing named the first and only the first named the second.
    starts = groups_[first].incoming_count == 0 && groups_[second].incoming_count == 1;
    const auto starts_end = active_.begin() + static_cast<std::ptrdiff_t>(starts_);
    if (starts) {
        const auto above = [&](double x, std::uint32_t g) { return x < *barycenter_[g]; };
        const auto at = std::upper_bound(active_.begin(), starts_end, merged_barycenter, above);
        from = std::min<std::size_t>(from, static_cast<std::size_t>(at - active_.begin()));
    }
    for (std::size_t i = stop; i-- > from;) {
        const std::vector<std::uint32_t>& outgoing = groups_[active_[i]].outgoing;
        for (auto it = outgoing.rbegin(); it != outgoing.rend(); ++it) incoming_of(*it).pop_back();
    }
    for (std::size_t i = from; i <= stop; ++i) visited_in_[active_[i]] = 0;
    const std::size_t first_at = visited_at_[first];
    active_.resize(starts_ + appended_[from]);
    if (first_at < starts_) {
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(first_at));
        --starts_;
    }
    resume_at_ = from;
    return true;
}

void ForsterConstraintResolver::merge(const graph::LGraphArena& store, std::uint32_t first, std::uint32_t second) {
    // Whether the next search can go on from a step of this one.
    bool merged_starts = false;
    bool resumes = false;
    if (sorted_ && !states_kept_in_nodes_) {
        const std::optional<double> b1 = barycenter_[first];
        const std::optional<double> b2 = barycenter_[second];
        if (b1 && b2) {
            const double mean = (*b1 + *b2) * 0.5;
            if (!std::isnan(mean)) resumes = rewind_for_merge(first, second, mean, merged_starts);
        }
    }
    ConstraintGroup merged = take_group();
    // Unless a group merged away can be merged again (a successor named twice), only the first node
    // of its list is read again, and its outgoing list not at all: the merged group takes them over.
    const bool take_over = !states_kept_in_nodes_;
    if (take_over) {
        merged.nodes.swap(groups_[first].nodes);
        groups_[first].nodes.assign(1, merged.nodes.front());
    } else {
        merged.nodes = groups_[first].nodes;
    }
    merged.nodes.insert(merged.nodes.end(), groups_[second].nodes.begin(), groups_[second].nodes.end());
    if (groups_[first].has_outgoing) {
        merged.has_outgoing = true;
        if (take_over) {
            merged.outgoing.swap(groups_[first].outgoing);
        } else {
            merged.outgoing = groups_[first].outgoing;
        }
        remove_first(merged.outgoing, second);
        if (groups_[second].has_outgoing) {
            for (const std::uint32_t c : groups_[second].outgoing) {
                if (c == first) continue;
                if (std::find(merged.outgoing.begin(), merged.outgoing.end(), c) != merged.outgoing.end()) {
                    --groups_[c].incoming_count;
                    refresh_start(c);
                } else {
                    merged.outgoing.push_back(c);
                }
            }
        }
    } else if (groups_[second].has_outgoing) {
        merged.has_outgoing = true;
        if (take_over) {
            merged.outgoing.swap(groups_[second].outgoing);
        } else {
            merged.outgoing = groups_[second].outgoing;
        }
        remove_first(merged.outgoing, first);
    }
    const auto index = static_cast<std::uint32_t>(groups_.size());
    const std::optional<double> b1 = barycenter_of(store, first);
    const std::optional<double> b2 = barycenter_of(store, second);
    // The merged group takes the mean (or the one present); without either its first node keeps
    // none. Node states are written once the stage ends.
    std::optional<double> bn;
    if (b1 && b2) {
        bn = (*b1 + *b2) * 0.5;
    } else if (b1) {
        bn = b1;
    } else if (b2) {
        bn = b2;
    }
    for (const std::uint32_t c : merged.outgoing) groups_[c].may_precede.push_back(index);
    groups_.push_back(std::move(merged));
    add_group_arrays(bn, 0);
    if (states_kept_in_nodes_ && bn) {
        for (const LNodeId node : groups_[index].nodes) state_of(barycenter_states_, store, node).barycenter = bn;
    }

    // Groups that named either merged group now name the new one instead (each of its two names
    // once), in place of the first of them they held.
    if (seen_.size() < groups_.size()) seen_.resize(groups_.size() * 2, 0);
    const std::uint64_t mark = ++stamp_;
    for (const std::uint32_t merged_away : {first, second}) {
        for (const std::uint32_t e : groups_[merged_away].may_precede) {
            if (seen_[e] == mark) continue;
            seen_[e] = mark;
            // The new group is not in the order yet (it may name a merged group itself, when a
            // successor was named twice).
            if (e == first || e == second || e == index || position_[e] == MERGED_AWAY) continue;
            ConstraintGroup& group = groups_[e];
            if (!group.has_outgoing || group.outgoing.empty()) continue;
            const bool removed_first = remove_first(group.outgoing, first);
            const bool removed_second = remove_first(group.outgoing, second);
            if (removed_first || removed_second) {
                group.outgoing.push_back(index);
                ++groups_[index].incoming_count;
                groups_[index].may_precede.push_back(e);
            }
        }
    }
    refresh_start(index);
    // The order without the two groups, then the new group before the first remaining group whose
    // barycenter is larger (at the end when none is). Positions are numbered again when next read.
    // While the order runs by rising barycenter it is searched by halving, and a number placed by
    // its value keeps it so.
    const bool search_sorted = sorted_ && !states_kept_in_nodes_;
    const auto by_value = [&](std::uint32_t g, double v) { return *barycenter_[g] < v; };
    const auto above = [&](double x, std::uint32_t g) { return x < *barycenter_[g]; };
    // The place of a group in a list that runs by rising barycenter, if the list holds it.
    const auto locate = [&](const std::vector<std::uint32_t>& list, std::uint32_t g) -> std::optional<std::size_t> {
        const double v = *barycenter_[g];
        const auto from = std::lower_bound(list.begin(), list.end(), v, by_value);
        const auto to = std::upper_bound(from, list.end(), v, above);
        const auto at = std::find(from, to, g);
        if (at == to) return std::nullopt;
        return static_cast<std::size_t>(at - list.begin());
    };
    const std::optional<double> placed = barycenter_of(store, index);
    if (search_sorted && placed && !std::isnan(*placed)) {
        for (std::vector<std::uint32_t>* list : {&order_, &constrained_}) {
            const std::optional<std::size_t> at_first = locate(*list, first);
            const std::optional<std::size_t> at_second = locate(*list, second);
            // Where the new group goes among the groups left: found in the list that still holds the
            // two, whose places before it are then not counted.
            const auto beyond = static_cast<std::size_t>(
                std::upper_bound(list->begin(), list->end(), *placed, above) - list->begin());
            std::size_t place = beyond;
            for (const std::optional<std::size_t>& at : {at_first, at_second}) {
                if (at && *at < beyond) --place;
            }
            if (at_first && at_second) {
                // The new group takes the place of the earlier of the two, the later one leaves, and
                // the new group moves to its place: one shift of the list's tail instead of three.
                const std::size_t a = std::min(*at_first, *at_second);
                const std::size_t b = std::max(*at_first, *at_second);
                (*list)[a] = index;
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(b));
                const auto begin = list->begin();
                if (place > a) {
                    std::rotate(begin + static_cast<std::ptrdiff_t>(a), begin + static_cast<std::ptrdiff_t>(a + 1),
                                begin + static_cast<std::ptrdiff_t>(place + 1));
                } else if (place < a) {
                    std::rotate(begin + static_cast<std::ptrdiff_t>(place), begin + static_cast<std::ptrdiff_t>(a),
                                begin + static_cast<std::ptrdiff_t>(a + 1));
                }
            } else {
                for (const std::optional<std::size_t>& at : {std::max(at_first, at_second), std::min(at_first, at_second)}) {
                    if (at) list->erase(list->begin() + static_cast<std::ptrdiff_t>(*at));
                }
                list->insert(list->begin() + static_cast<std::ptrdiff_t>(place), index);
            }
        }
    } else {
        for (std::vector<std::uint32_t>* list : {&order_, &constrained_}) {
            if (!search_sorted && list != &order_) continue;
            for (const std::uint32_t merged_away : {first, second}) {
                if (search_sorted) {
                    if (const std::optional<std::size_t> at = locate(*list, merged_away)) {
                        list->erase(list->begin() + static_cast<std::ptrdiff_t>(*at));
                    }
                    continue;
                }
                const auto at = std::find(list->begin(), list->end(), merged_away);
                if (at != list->end()) list->erase(at);
            }
        }
        sorted_ = false;
        auto at = order_.begin();
        for (; at != order_.end(); ++at) {
            // Groups of the order are not merged away: their own barycenter is theirs.
            const std::optional<double> be = states_kept_in_nodes_ ? barycenter_of(store, *at) : barycenter_[*at];
            if (be && (!placed || *be > *placed)) break;
        }
        order_.insert(at, index);
    }
    positions_valid_ = false;
    if (resumes && sorted_) {
        resume_ = true;
        if (starts_search_[index]) {
            const auto starts_end = active_.begin() + static_cast<std::ptrdiff_t>(starts_);
            const auto place = std::upper_bound(active_.begin(), starts_end, *placed, above);
            if (!merged_starts || static_cast<std::size_t>(place - active_.begin()) < resume_at_) {
                resume_ = false;
            } else {
                active_.insert(place, index);
                ++starts_;
            }
        }
    }
    for (const std::uint32_t merged_away : {first, second}) {
        position_[merged_away] = MERGED_AWAY;
        merged_into_[merged_away] = index;
        incoming_of(merged_away);
        filled_in_[merged_away] = KEPT;
    }

}

}  // namespace morvik::alg_layered::p3order
