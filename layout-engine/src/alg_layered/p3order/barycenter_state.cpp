/*
 * Builds the abort messages for a failed barycenter state lookup: state_of checks that the node
 * has a layer, then the layer's scratch id, then the node's, and each failed check ends in its own
 * function here.
 */
#include "alg_layered/p3order/barycenter_state.hpp"

namespace morvik::alg_layered::p3order {

void fail_state_without_layer(graph::LNodeId node) { fail(debug_text(node) + " has no layer"); }

void fail_state_layer(graph::LayerId layer, std::int32_t id, std::size_t size) {
    fail(debug_text(layer) + " has scratch id " + std::to_string(id) + " outside the " + std::to_string(size) +
         " layers of the barycenter states");
}

void fail_state_node(graph::LNodeId node, std::int32_t id, std::size_t size) {
    fail(debug_text(node) + " has scratch id " + std::to_string(id) + " outside the " + std::to_string(size) +
         " barycenter states of its layer");
}

}  // namespace morvik::alg_layered::p3order
