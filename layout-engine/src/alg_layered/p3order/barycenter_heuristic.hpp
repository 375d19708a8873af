// The barycenter heuristic: each node of a free layer gets the mean rank of the ports it connects to
// in the fixed neighbour layer, slightly perturbed at random; the layer is sorted by these values and
// its constraints restored. The first layer of a sweep gets random values. Under forced node model
// order the sort is an insertion sort with the model-order comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/p3order/forster_constraint_resolver.hpp"
#include "alg_layered/p3order/model_order_barycenter_state.hpp"
#include "alg_layered/p3order/port_distributor.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::p3order {

class BarycenterHeuristic {
public:
    // with_model_order: sort with a ModelOrderBarycenterState.
    BarycenterHeuristic(const graph::LGraphArena& store, const NodeOrder& order, std::int32_t number_of_layers,
                        bool with_model_order);

    // Random barycenters for the first layer of the sweep (layer 0 forward, the last backward).
    // Returns false: nothing is reported as changed.
    bool set_first_layer_order(graph::LGraphArena& store, NodeOrder& order, PortDistributor& distributor,
                               core::javacompat::JavaRandom& random, bool forward);
    // Orders the free layer against its fixed neighbour. Returns false.
    bool minimize_crossings_in_sweep(graph::LGraphArena& store, NodeOrder& order, PortDistributor& distributor,
                                     core::javacompat::JavaRandom& random, std::int32_t free_layer_index, bool forward,
                                     bool randomize);
    // Orders one layer's node list in place.
    void minimize_crossings_list(graph::LGraphArena& store, std::vector<graph::LNodeId>& layer,
                                 PortDistributor& distributor, core::javacompat::JavaRandom& random, bool pre_ordered,
                                 bool random_barycenters, bool forward);
    // The node's barycenter state from its connected ports outside its layer, through its in-layer
    // neighbours and its barycenter associates; each node of the layer is computed once per ordering.
    void calculate_barycenter(const graph::LGraphArena& store, graph::LNodeId node, const PortDistributor& distributor,
                              core::javacompat::JavaRandom& random, bool forward);

    // Barycenters for the nodes still without one: between their neighbours' values in a pre-ordered
    // layer, else drawn at random (one nextFloat each, in list order).
    void fill_in_unknown_barycenters(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& layer,
                                     core::javacompat::JavaRandom& random, bool pre_ordered);

    ForsterConstraintResolver& constraint_resolver() noexcept { return resolver_; }
    BarycenterStates& barycenter_states() noexcept { return resolver_.barycenter_states(); }
    const std::optional<ModelOrderBarycenterState>& model_order_state() const noexcept { return model_order_; }

private:
    ForsterConstraintResolver resolver_;
    std::optional<ModelOrderBarycenterState> model_order_;

    struct Frame {
        explicit Frame(graph::LNodeId n) : node(n) {}
        graph::LNodeId node;
        std::uint32_t port = 0;
        std::uint32_t edge = 0;
        std::uint32_t associate = 0;
        std::optional<graph::LNodeId> child;
    };
    std::vector<Frame> frames_;
    std::vector<graph::LNodeId> layer_copy_;
    std::vector<std::optional<double>> next_present_;
    struct SortKey {
        std::int64_t key;
        bool absent;
        graph::LNodeId node;
    };
    std::vector<SortKey> keys_;
};

}  // namespace morvik::alg_layered::p3order
