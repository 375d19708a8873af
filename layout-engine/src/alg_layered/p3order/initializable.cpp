/*
 * Walks a node order once and lets several parts number or count its layers, nodes and ports
 * together. A layer's hooks run before those of its nodes, and a node's before those of its ports,
 * so a part can rely on what was set at the outer level.
 */
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

void Initializable::init_at_layer_level(graph::LGraphArena&, std::int32_t, const NodeOrder&) {}
void Initializable::init_at_node_level(graph::LGraphArena&, std::int32_t, std::int32_t, const NodeOrder&) {}
void Initializable::init_at_port_level(graph::LGraphArena&, std::int32_t, std::int32_t, std::int32_t,
                                       const NodeOrder&) {}
void Initializable::init_after_traversal() {}

void init_all(graph::LGraphArena& store, const NodeOrder& order, std::span<Initializable* const> parts) {
    for (std::size_t l = 0; l < order.size(); ++l) {
        const auto layer = static_cast<std::int32_t>(l);
        for (Initializable* part : parts) part->init_at_layer_level(store, layer, order);
        for (std::size_t n = 0; n < order[l].size(); ++n) {
            const auto node = static_cast<std::int32_t>(n);
            for (Initializable* part : parts) part->init_at_node_level(store, layer, node, order);
            // Read after the node hooks and before the port hooks; a port hook that changed the
            // list would not change how many ports are visited.
            const std::size_t port_count = store.node(order[l][n]).ports.size();
            for (std::size_t p = 0; p < port_count; ++p) {
                for (Initializable* part : parts) {
                    part->init_at_port_level(store, layer, node, static_cast<std::int32_t>(p), order);
                }
            }
        }
    }
    for (Initializable* part : parts) part->init_after_traversal();
}

}  // namespace morvik::alg_layered::p3order
