// Restores the in-layer successor constraints and the layout units of a layer after it was sorted by
// barycenter: each node starts as a group, a constraint whose two groups stand in the wrong order by
// barycenter merges them into one group with the mean barycenter, and the merged group is put back
// before the first group with a greater barycenter. The resolver also owns the barycenter states of
// its graph.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_layered/p3order/barycenter_state.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class ForsterConstraintResolver final : public Initializable {
public:
    // One empty state list per layer; the between-non-dummies flag is read from the graph of the first
    // node of the first layer (false without one).
    ForsterConstraintResolver(const graph::LGraphArena& store, const NodeOrder& order, std::int32_t number_of_layers);

    // Empties the layer's state list, with room for its nodes.
    void init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) override;
    // A fresh state for the node, which is also recorded under its layout unit.
    void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                            const NodeOrder& order) override;

    // Reorders the layer's nodes in place so that the constraints hold. The first stage (only between
    // normal nodes) sees successor constraints between NORMAL nodes only; the full stage sees all of
    // them and the layout units.
    void process_constraints_stage(const graph::LGraphArena& store, std::vector<graph::LNodeId>& nodes,
                                   bool only_between_normal);

    BarycenterStates& barycenter_states() noexcept { return barycenter_states_; }
    const BarycenterStates& barycenter_states() const noexcept { return barycenter_states_; }
    bool constraints_between_non_dummies() const noexcept { return constraints_between_non_dummies_; }

private:
    struct ConstraintGroup {
        std::vector<graph::LNodeId> nodes;
        std::vector<std::uint32_t> outgoing;
        // Kept from front to back in reverse: the front of the list is the last element.
        std::vector<std::uint32_t> incoming;
        std::int32_t incoming_count = 0;
        bool has_outgoing = false;
        // Groups that may hold this one in their outgoing lists (a superset: stale entries stay).
        std::vector<std::uint32_t> may_precede;
    };

    bool has_constraints(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes,
                         bool only_between_normal) const;
    void build_constraint_graph(const graph::LGraphArena& store, bool only_between_normal);
    std::optional<double> barycenter_of(const graph::LGraphArena& store, std::uint32_t group) const;
    double present_barycenter_of(const graph::LGraphArena& store, std::uint32_t group) const;
    // The violated pair (predecessor, group) found first, if any.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> find_violated_constraint(const graph::LGraphArena& store);
    void merge(const graph::LGraphArena& store, std::uint32_t first, std::uint32_t second);
    std::uint32_t group_of(const graph::LGraphArena& store, graph::LNodeId node, const char* message) const;

    BarycenterStates barycenter_states_;
    std::unordered_map<std::uint32_t, std::vector<graph::LNodeId>> layout_units_;
    bool constraints_between_non_dummies_ = false;

    // Working lists of one stage.
    std::vector<ConstraintGroup> groups_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> active_;
    std::vector<std::uint32_t> next_order_;
    // Single-node group of a node, by the node's scratch id (checked against the group's node).
    std::vector<std::uint32_t> group_by_id_;
    // Per group, in flat arrays that the scans of the order read: the barycenter shared by its nodes,
    // its position in the order (or a mark once merged away), the group it was merged into, whether
    // it starts the search for a violated constraint, and the search in which its incoming list was
    // last filled (older lists count as empty).
    std::vector<std::optional<double>> barycenter_;
    std::vector<std::uint32_t> position_;
    std::vector<std::uint32_t> merged_into_;
    std::vector<std::uint8_t> starts_search_;
    std::vector<std::uint64_t> filled_in_;
    std::uint64_t search_ = 0;
    bool positions_valid_ = true;
    bool states_kept_in_nodes_ = false;
    bool sorted_ = false;
    std::vector<std::uint32_t> constrained_;
    std::vector<std::uint64_t> seen_;  // stamps of groups already handled in one merge
    std::uint64_t stamp_ = 0;
    // The walk of the last search: active_ holds its starting groups first (starts_ of them), then
    // the groups reached, in the order they were reached; appended_[i] is the number reached when
    // the walk took up active_[i]; visited_at_ is a group's index in active_ if taken up in the
    // search visited_in_ names; stopped_at_ the index where the violation was found. A merge that
    // leaves the first resume_at_ steps of the walk as they were lets the next search go on from
    // there instead of starting over.
    std::size_t starts_ = 0;
    std::vector<std::uint32_t> appended_;
    std::vector<std::uint32_t> visited_at_;
    std::vector<std::uint64_t> visited_in_;
    std::size_t stopped_at_ = 0;
    std::size_t resume_at_ = 0;
    bool resume_ = false;
    // Takes back the steps of the walk from the first that the merge of the two groups can change;
    // whether the merged group, once made, starts the walk (its place among the starting groups is
    // then still open). False when the walk has to start over.
    bool rewind_for_merge(std::uint32_t first, std::uint32_t second, double merged_barycenter, bool& starts);
    // Emptied groups of earlier stages and merges, whose lists keep their room.
    std::vector<ConstraintGroup> spare_;
    ConstraintGroup take_group();
    void release_groups();
    void add_group_arrays(std::optional<double> barycenter, std::uint32_t position);
    void refresh_start(std::uint32_t group);
    std::vector<std::uint32_t>& incoming_of(std::uint32_t group);
};

}  // namespace morvik::alg_layered::p3order
