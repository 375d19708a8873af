/*
 * Orders the nodes of one layer by barycenter, the average rank of the neighbouring layer's ports
 * that their edges reach. A sweep step has the distributor rank the fixed layer's ports, computes
 * barycenters for a copy of the free layer, fills in the unknown ones, sorts, and writes the copy
 * back. The starting layer gets random barycenters instead. The states held by the resolver link
 * calculation and sorting, and the scratch lists are members, so calls on one object must not
 * overlap. Random numbers are drawn in a fixed sequence, so reordering the steps changes the
 * result for a given seed.
 */
#include "alg_layered/p3order/barycenter_heuristic.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using core::javacompat::JavaRandom;
using core::javacompat::wrap_add;

namespace {

// The perturbation of a barycenter, in single precision: f x 0.07 - 0.035.
constexpr float PERTURBATION_SCALE = 0.07f;
// With f from 0 up to but not including 1, the perturbation runs from -0.035 to about 0.035; f =
// 0.5 gives 0.
constexpr float PERTURBATION_SHIFT = -0.035f;

// The node is marked on entry, not on completion, so a cycle of in-layer edges that leads back to
// it finds it visited and stops. The barycenter stays empty unless the node ends with a positive
// degree.
void start_visit(BarycenterState& state) {
    state.visited = true;
    state.degree = 0;
    state.summed_weight = 0.0;
    state.barycenter.reset();
}

// Sums and degrees are merged, not averages, so the result is weighted by edges: a sum of 6 over 2
// edges and a sum of 9 over 1 edge give 15 / 3 = 5, not the mean of 3 and 9.
void absorb(BarycenterState& state, const BarycenterState& other) {
    state.degree = wrap_add(state.degree, other.degree);
    state.summed_weight += other.summed_weight;
}

// The sign is tested before the cast, which would turn a negative index into a huge one.
std::size_t checked_layer(const NodeOrder& order, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= order.size()) {
        fail("layer " + std::to_string(index) + " outside the " + std::to_string(order.size()) + " layers of the order");
    }
    return static_cast<std::size_t>(index);
}

}  // namespace

BarycenterHeuristic::BarycenterHeuristic(const graph::LGraphArena& store, const NodeOrder& order,
                                         std::int32_t number_of_layers, bool with_model_order)
    : resolver_(store, order, number_of_layers) {
    // An engaged model_order_ makes minimize_crossings_list use the insertion sort with its
    // comparator; otherwise nodes are sorted by barycenter and the constraint stages follow.
    if (with_model_order) model_order_.emplace();
}

bool BarycenterHeuristic::set_first_layer_order(graph::LGraphArena& store, NodeOrder& order,
                                                PortDistributor& distributor, JavaRandom& random, bool forward) {
    if (order.empty()) fail("the node order has no layers");
    std::vector<LNodeId>& layer = forward ? order.front() : order.back();
    layer_copy_.assign(layer.begin(), layer.end());
    minimize_crossings_list(store, layer_copy_, distributor, random, false, true, forward);
    layer.assign(layer_copy_.begin(), layer_copy_.end());
    return false;
}

bool BarycenterHeuristic::minimize_crossings_in_sweep(graph::LGraphArena& store, NodeOrder& order,
                                                      PortDistributor& distributor, JavaRandom& random,
                                                      std::int32_t free_layer_index, bool forward, bool randomize) {
    const std::size_t free = checked_layer(order, free_layer_index);
    // The layer where a sweep starts has no fixed neighbour: layer 0 going forward, the last one
    // going backward. No ranks are calculated for it here.
    const bool first = forward ? free == 0 : free + 1 == order.size();
    if (!first) {
        const std::size_t fixed = forward ? free - 1 : free + 1;
        // The ranked side must match the edges calculate_barycenter follows. Going forward with
        // layer 2 free, its incoming edges lead to output ports of layer 1; going backward, its
        // outgoing edges lead to input ports of layer 3.
        distributor.calculate_port_ranks_layer(store, order[fixed],
                                               forward ? options_gen::PortType::OUTPUT : options_gen::PortType::INPUT);
    }
    std::vector<LNodeId>& layer = order[free];
    // An empty layer (one that multi-edge wrapping added at a cut no edge crosses) has nothing to order.
    if (layer.empty()) return false;
    // Pre-ordered means that unknown barycenters are interpolated from the neighbours in the
    // present order, not drawn at random. A layer that begins with an external port dummy is
    // treated this way even when randomizing.
    const bool pre_ordered = !randomize || store.node(layer.front()).node_type == graph::NodeType::EXTERNAL_PORT;
    layer_copy_.assign(layer.begin(), layer.end());
    minimize_crossings_list(store, layer_copy_, distributor, random, pre_ordered, false, forward);
    layer.assign(layer_copy_.begin(), layer_copy_.end());
    return false;
}

void BarycenterHeuristic::minimize_crossings_list(graph::LGraphArena& store, std::vector<LNodeId>& layer,
                                                  PortDistributor& distributor, JavaRandom& random, bool pre_ordered,
                                                  bool random_barycenters, bool forward) {
    BarycenterStates& states = resolver_.barycenter_states();
    // Every node gets a value here, so nothing is left to fill in. Sum and degree are set as well,
    // so that sum divided by degree still equals the barycenter.
    if (random_barycenters) {
        for (const LNodeId node : layer) {
            const double d = random.next_double();
            BarycenterState& state = state_of(states, store, node);
            state.barycenter = d;
            state.summed_weight = d;
            state.degree = 1;
        }
    } else {
        // All marks are cleared before the first calculation, because one calculation can also
        // finish other nodes of the layer. Clearing them one by one in the second loop would
        // compute such nodes again and draw extra random numbers.
        for (const LNodeId node : layer) state_of(states, store, node).visited = false;
        for (const LNodeId node : layer) calculate_barycenter(store, node, distributor, random, forward);
        fill_in_unknown_barycenters(store, layer, random, pre_ordered);
    }
    // A single node needs no sorting, but its state has been set and its random draws made by now.
    if (layer.size() < 2) return;

    if (!model_order_) {
        keys_.clear();
        for (const LNodeId node : layer) {
            const std::optional<double>& b = state_of(states, store, node).barycenter;
            keys_.push_back(SortKey{b ? core::adapters::total_order_key(*b) : 0, !b, node});
        }
        // Nodes without a barycenter go last and, being equal to one another, keep their relative
        // order; their placeholder key 0 is not compared. Barycenters 2, none, 1 come out as 1, 2,
        // none.
        core::javacompat::stable_sort(keys_, [](const SortKey& a, const SortKey& b) {
            if (a.absent != b.absent) return b.absent;
            return !a.absent && a.key < b.key;
        });
        for (std::size_t i = 0; i < layer.size(); ++i) layer[i] = keys_[i].node;
        // The stage for non-dummies, when such constraints exist, comes before the general one,
        // and both work on the sorted layer, so they have to follow the sort.
        if (resolver_.constraints_between_non_dummies()) resolver_.process_constraints_stage(store, layer, true);
        resolver_.process_constraints_stage(store, layer, false);
        return;
    }

    // Insertion sort: each node moves left past every left neighbour that compares above it.
    for (std::size_t k = 1; k < layer.size(); ++k) {
        const LNodeId x = layer[k];
        std::size_t j = k;
        // Only a strictly greater left neighbour is passed, so nodes that compare equal keep their
        // order.
        while (j > 0 && model_order_->compare(store, states, layer[j - 1], x) > 0) {
            layer[j] = layer[j - 1];
            --j;
        }
        layer[j] = x;
    }
    model_order_->clear_transitive_ordering();
}

void BarycenterHeuristic::fill_in_unknown_barycenters(const graph::LGraphArena& store, const std::vector<LNodeId>& layer,
                                                      JavaRandom& random, bool pre_ordered) {
    BarycenterStates& states = resolver_.barycenter_states();
    if (pre_ordered) {
        // The barycenter of the first later node that has one, before anything is filled in.
        next_present_.assign(layer.size() + 1, std::nullopt);
        // Filled from the back, with one extra empty entry so that reading i + 1 is valid for the
        // last node.
        for (std::size_t i = layer.size(); i-- > 0;) {
            const std::optional<double>& b = state_of(states, store, layer[i]).barycenter;
            next_present_[i] = b ? b : next_present_[i + 1];
        }
        // Each gap takes the midpoint between the value before it and the next known one. For
        // none, 3, none, none, 5 the results are 1, 3, 4, 4.5, 5. A trailing gap uses last + 1 as
        // its upper end, so after 5 comes 5.5.
        double last = -1.0;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            BarycenterState& state = state_of(states, store, layer[i]);
            if (state.barycenter) {
                last = *state.barycenter;
                continue;
            }
            const double next = next_present_[i + 1] ? *next_present_[i + 1] : last + 1.0;
            const double value = (last + next) * 0.5;
            state.barycenter = value;
            state.summed_weight = value;
            state.degree = 1;
            last = value;
        }
        return;
    }
    // Starting at 0 keeps the maximum from being negative, and NaN values are left out.
    double max_barycenter = 0.0;
    for (const LNodeId node : layer) {
        const std::optional<double>& b = state_of(states, store, node).barycenter;
        if (b && !std::isnan(*b)) max_barycenter = std::max(max_barycenter, *b);
    }
    for (const LNodeId node : layer) {
        BarycenterState& state = state_of(states, store, node);
        if (state.barycenter) continue;
        // The value falls between -1 and the maximum plus 1, so an unknown node can land before,
        // among or after the known ones. A maximum of 4 gives the range from -1 to 5.
        const double value = static_cast<double>(random.next_float()) * (max_barycenter + 2.0) - 1.0;
        state.barycenter = value;
        state.summed_weight = value;
        state.degree = 1;
    }
}

// Walks depth first with an explicit stack through nodes of the same layer, so long in-layer
// chains do not deepen the call stack. The distributor's ranks must already describe the fixed
// layer.
void BarycenterHeuristic::calculate_barycenter(const graph::LGraphArena& store, LNodeId node,
                                               const PortDistributor& distributor, JavaRandom& random, bool forward) {
    BarycenterStates& states = resolver_.barycenter_states();
    BarycenterState& root = state_of(states, store, node);
    if (root.visited) return;
    start_visit(root);
    const std::span<const float> ranks = distributor.port_ranks();
    // Each frame is a node being computed; a node reached through an in-layer edge or an associate
    // is finished before the node that reached it, and then added to it.
    frames_.clear();
    frames_.push_back(Frame{node});
    while (!frames_.empty()) {
        const std::size_t top = frames_.size() - 1;
        const LNodeId current = frames_[top].node;
        BarycenterState& state = state_of(states, store, current);
        // The child has just been popped, so its totals are final and include its own
        // perturbation. Resetting the field keeps them from being added a second time.
        if (frames_[top].child) {
            absorb(state, state_of(states, store, *frames_[top].child));
            frames_[top].child.reset();
        }
        const graph::LNode& n = store.node(current);
        std::optional<LNodeId> descend;
        while (!descend && frames_[top].port < n.ports.size()) {
            const graph::LPort& port = store.port(n.ports[frames_[top].port]);
            const std::vector<graph::LEdgeId>& edges = forward ? port.incoming_edges : port.outgoing_edges;
            while (frames_[top].edge < edges.size()) {
                // The position advances before any descent, so when this frame resumes it
                // continues with the following edge.
                const graph::LEdgeId edge = edges[frames_[top].edge++];
                const LPortId connected = forward ? store.edge_source_port(edge) : store.edge_target_port(edge);
                const LNodeId other = node_of_port(store, connected);
                // An edge to another layer adds the rank of the port it reaches: ranks 2 and 5
                // give sum 7, degree 2 and barycenter 3.5 before perturbation. An edge within the
                // layer merges the neighbour's totals instead, and a self-loop adds nothing.
                if (store.node(other).layer != n.layer) {
                    std::span<const float> rank_list = ranks;
                    state.summed_weight += static_cast<double>(port_slot(rank_list, store, connected));
                    state.degree = wrap_add(state.degree, 1);
                } else if (other != current) {
                    BarycenterState& o = state_of(states, store, other);
                    // A visited neighbour may still be on the stack; in that case only what it has
                    // gathered so far is merged. Parallel edges to one neighbour merge it once per
                    // edge.
                    if (o.visited) {
                        absorb(state, o);
                    } else {
                        start_visit(o);
                        descend = other;
                        break;
                    }
                }
            }
            if (!descend) {
                ++frames_[top].port;
                frames_[top].edge = 0;
            }
        }
        if (!descend) {
            // Associates are reached only after all ports are done, and those in other layers are
            // skipped.
            if (const ip::LNodeIds* associates = n.properties.find(ip::BARYCENTER_ASSOCIATES)) {
                while (frames_[top].associate < associates->size()) {
                    const LNodeId associate = (*associates)[frames_[top].associate++];
                    if (store.node(associate).layer != n.layer) continue;
                    BarycenterState& o = state_of(states, store, associate);
                    if (o.visited) {
                        absorb(state, o);
                    } else {
                        start_visit(o);
                        descend = associate;
                        break;
                    }
                }
            }
        }
        if (descend) {
            // The child is recorded before the push, since afterwards the top frame is the
            // child's.
            frames_[top].child = descend;
            frames_.push_back(Frame{*descend});
            continue;
        }
        // Without any degree, no random number is drawn and the barycenter stays empty for
        // fill_in_unknown_barycenters. Otherwise the perturbation joins the sum before the
        // division, so its effect shrinks with the degree: at most about 0.0175 for degree 2.
        if (state.degree > 0) {
            const float f = random.next_float();
            const float scaled = f * PERTURBATION_SCALE;
            const float perturbation = scaled + PERTURBATION_SHIFT;
            state.summed_weight += static_cast<double>(perturbation);
            state.barycenter = state.summed_weight / static_cast<double>(state.degree);
        }
        frames_.pop_back();
    }
}

}  // namespace morvik::alg_layered::p3order
