/*
 * Builds the abort messages for the checked reads of the layered store: a port without a node, and
 * a port's or node's scratch id outside the list it indexes, reported with that list's size.
 */
#include "alg_layered/p3order/counting_support.hpp"

namespace morvik::alg_layered::p3order {

void fail_port_slot(LPortId port, std::int32_t id, std::size_t size) {
    fail(debug_text(port) + " has scratch id " + std::to_string(id) + " outside the " + std::to_string(size) +
         " entries of its graph's port list");
}

void fail_port_without_node(LPortId port) { fail(debug_text(port) + " belongs to no node"); }

void fail_node_slot(LNodeId node, std::int32_t id, std::size_t size) {
    fail(debug_text(node) + " has scratch id " + std::to_string(id) + " outside the " + std::to_string(size) +
         " entries of its layer's node list");
}

}  // namespace morvik::alg_layered::p3order
