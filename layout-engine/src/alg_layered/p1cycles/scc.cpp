// Strongly-connected-component cycle breaking. Each pass finds the components of two or more nodes
// (Tarjan) and, in each, turns the node of smallest model order into a source of the component or
// the node of largest model order into a sink; the passes go on until no such component is left.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/group_model_order_calculator.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p1cycles::scc {

using core::javacompat::wrap_add;
namespace ip = internal_properties;
namespace lo = options_gen;

namespace {

constexpr std::int32_t UNVISITED = -1;

// One Tarjan search over the graph's nodes. The per-node search values live in arrays indexed by
// the node's position in the layerless list and are written to the nodes' TARJAN_* properties
// afterwards; components list their members in the order they left the stack.
class Tarjan {
public:
    Tarjan(const LGraphArena& store, const std::vector<LNodeId>& nodes,
           const std::unordered_map<std::uint32_t, std::size_t>& position)
        : store_(store), nodes_(nodes), position_(position) {}

    std::vector<std::vector<LNodeId>> components;
    std::vector<std::int32_t> id;
    std::vector<std::int32_t> lowlink;

    void search() {
        id.assign(nodes_.size(), UNVISITED);
        lowlink.assign(nodes_.size(), -1);
        on_stack_.assign(nodes_.size(), false);
        index_ = 0;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (id[i] == UNVISITED) strongly_connected(i);
            stack_.clear();
        }
    }

    std::size_t position(LNodeId node) const {
        const auto it = position_.find(node.value);
        if (it == position_.end()) fail(morvik::graph::debug_text(node) + " is not a layerless node of the graph");
        return it->second;
    }

private:
    // The recursive step with an explicit stack: each frame walks the node's connected edges and
    // takes those that leave the node; after a child returns, its lowlink is folded in.
    void strongly_connected(std::size_t start) {
        struct Frame {
            std::size_t v;
            std::vector<LEdgeId> edges;
            std::size_t next = 0;
            std::optional<std::size_t> child;
        };
        std::vector<Frame> frames;
        auto enter = [&](std::size_t v) {
            id[v] = lowlink[v] = index_;
            index_ = wrap_add(index_, 1);
            stack_.push_back(v);
            on_stack_[v] = true;
            frames.push_back(Frame{v, store_.node_connected_edges(nodes_[v]), 0, std::nullopt});
        };
        enter(start);
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.child) {
                if (lowlink[*f.child] < lowlink[f.v]) lowlink[f.v] = lowlink[*f.child];
                f.child.reset();
            }
            if (f.next < f.edges.size()) {
                const LEdgeId edge = f.edges[f.next++];
                if (store_.edge_source_node(edge) != nodes_[f.v]) continue;
                const std::size_t w = position(store_.edge_target_node(edge));
                if (id[w] == UNVISITED) {
                    f.child = w;
                    enter(w);
                } else if (on_stack_[w] && id[w] < lowlink[f.v]) {
                    lowlink[f.v] = id[w];
                }
                continue;
            }
            const std::size_t v = f.v;
            frames.pop_back();
            if (lowlink[v] != id[v]) continue;
            std::vector<LNodeId> component;
            std::size_t w;
            do {
                w = stack_.back();
                stack_.pop_back();
                on_stack_[w] = false;
                component.push_back(nodes_[w]);
            } while (w != v);
            if (component.size() > 1) components.push_back(std::move(component));
        }
    }

    const LGraphArena& store_;
    const std::vector<LNodeId>& nodes_;
    const std::unordered_map<std::uint32_t, std::size_t>& position_;
    std::vector<std::size_t> stack_;
    std::vector<bool> on_stack_;
    std::int32_t index_ = 0;
};

// The component's edges chosen in a pass: the incoming edges of `node` whose source is a member, or
// its outgoing edges whose target is a member, per port in port order.
void append_internal_edges(const LGraphArena& store, LNodeId node, bool incoming, const std::vector<bool>& member,
                           const Tarjan& tarjan, std::vector<LEdgeId>& out) {
    for (LPortId port : store.node(node).ports) {
        const graph::LPort& p = store.port(port);
        for (LEdgeId edge : incoming ? p.incoming_edges : p.outgoing_edges) {
            const LNodeId other = incoming ? store.edge_source_node(edge) : store.edge_target_node(edge);
            if (member[tarjan.position(other)]) out.push_back(edge);
        }
    }
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph, int mode) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    const ModelOrderSettings settings = ModelOrderSettings::of(store, graph);
    const morvik::graph::PropertyMap& graph_properties = store.graph(graph).properties;
    const std::optional<std::int32_t> preferred_source =
        graph_properties.try_get(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID);
    const std::optional<std::int32_t> preferred_target =
        graph_properties.try_get(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID);
    std::unordered_map<std::uint32_t, std::size_t> position;
    for (std::size_t i = 0; i < nodes.size(); ++i) position.emplace(nodes[i].value, i);

    Tarjan tarjan(store, nodes, position);
    // Component membership of the component being handled, as a flag per position.
    std::vector<bool> member(nodes.size(), false);
    // Each pass leaves the chosen node of every component on no cycle, so at most n passes find one.
    for (std::size_t pass = 0;; ++pass) {
        if (pass > nodes.size()) fail("strongly connected component passes do not end");
        tarjan.components.clear();
        tarjan.search();
        if (tarjan.components.empty()) {
            // Every pass resets and then overwrites the search marks of every node and edge; only the
            // last pass's marks stay, so they are written once, here.
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                morvik::graph::PropertyMap& properties = store.node(nodes[i]).properties;
                properties.set(ip::TARJAN_ON_STACK, false);
                properties.set(ip::TARJAN_LOWLINK, tarjan.lowlink[i]);
                properties.set(ip::TARJAN_ID, tarjan.id[i]);
                for (LEdgeId edge : store.node_connected_edges(nodes[i])) {
                    store.edge(edge).properties.set(ip::IS_PART_OF_CYCLE, false);
                }
            }
            return {};
        }

        std::vector<LEdgeId> reversed;
        for (const std::vector<LNodeId>& component : tarjan.components) {
            GroupModelOrderCalculator calculator;
            LNodeId min_node = component.front();
            LNodeId max_node = component.front();
            std::int32_t min_value = 0;
            std::int32_t max_value = 0;
            for (std::size_t k = 0; k < component.size(); ++k) {
                const std::int32_t value = settings.value(calculator, store, component[k]);
                if (k == 0 || value < min_value) {
                    min_value = value;
                    min_node = component[k];
                }
                if (k == 0 || value > max_value) {
                    max_value = value;
                    max_node = component[k];
                }
            }
            for (LNodeId m : component) member[tarjan.position(m)] = true;

            auto cycle_breaking_id = [&](LNodeId node) {
                return store.node(node).properties.get(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID);
            };
            bool make_source;
            if (mode == 2 && preferred_source && cycle_breaking_id(min_node) == *preferred_source) {
                make_source = true;
            } else if (mode == 2 && preferred_target && cycle_breaking_id(max_node) == *preferred_target) {
                make_source = false;
            } else {
                const std::size_t incoming = store.node_incoming_edges(min_node).size();
                const std::size_t outgoing = store.node_outgoing_edges(max_node).size();
                make_source = outgoing < incoming;
            }
            append_internal_edges(store, make_source ? min_node : max_node, make_source, member, tarjan, reversed);
            for (LNodeId m : component) member[tarjan.position(m)] = false;
        }

        for (LEdgeId edge : reversed) {
            lgraph_util::edge_reverse(store, edge, false);
            morvik::graph::PropertyMap& source = store.node(store.edge_source_node(edge)).properties;
            source.set(lo::LAYERING_LAYER_ID, wrap_add(source.get(lo::LAYERING_LAYER_ID), 1));
            store.graph(graph).properties.set(ip::CYCLIC, true);
        }
    }
}

}  // namespace morvik::alg_layered::p1cycles::scc
