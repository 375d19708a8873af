// After layering, moves the small trees hanging off nodes of high degree into layers of their own:
// trees on incoming edges into new layers just before the node's layer, trees on outgoing edges
// into new layers just after it, one new layer per tree level, shared by all high-degree nodes of
// the layer. Layers left empty are dropped.
//
// A tree is accepted once per node and direction, and the answer is kept: with parallel edges a
// subtree is reached once per edge, and asking again would cost exponentially in the tree's depth.
// Moving a node again only puts it at the end of the same layer, so each node moves once, where its
// last move would put it: children in the order of their last connecting edge, roots in the order of
// their last listing. Both walks run on explicit stacks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/high_degree_node_layer_processor.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::high_degree_node_layer_processor {

namespace {

constexpr std::int32_t NOT_A_TREE = -1;
constexpr std::int32_t IN_PROGRESS = -2;

struct Processor {
    LGraphArena& store;
    std::int32_t threshold;
    std::int32_t height_limit;
    std::unordered_map<LNodeId, std::int32_t> degrees;
    // Tree heights per node and tree side; IN_PROGRESS while the node is on the walk's stack.
    std::unordered_map<LNodeId, std::int32_t> heights[2];

    static std::vector<LEdgeId> edges(const LGraphArena& store, LNodeId node, Side side) {
        return side == Side::INCOMING ? store.node_incoming_edges(node) : store.node_outgoing_edges(node);
    }

    LNodeId other_end(LEdgeId edge, LNodeId node) const {
        const LNodeId source = store.edge_source_node(edge);
        return source == node ? store.edge_target_node(edge) : source;
    }

    std::int32_t degree(LNodeId node) {
        const auto [it, added] = degrees.try_emplace(node, 0);
        if (added) it->second = static_cast<std::int32_t>(store.node_connected_edges(node).size());
        return it->second;
    }

    bool single_connection(LNodeId node, Side side) const {
        const std::vector<LEdgeId> list = edges(store, node, side);
        for (std::size_t k = 1; k < list.size(); ++k) {
            if (other_end(list[k], node) != other_end(list[0], node)) return false;
        }
        return true;
    }

    // The height of the tree that hangs off the node on the given side (the tree's edges lead away
    // from the high-degree node on that side), or NOT_A_TREE.
    std::int32_t tree_height(LNodeId root, Side side) {
        const Side reverse = side == Side::INCOMING ? Side::OUTGOING : Side::INCOMING;
        std::unordered_map<LNodeId, std::int32_t>& known = heights[side == Side::INCOMING ? 0 : 1];
        struct Frame {
            LNodeId node;
            std::vector<LEdgeId> children;
            std::size_t next = 0;
            std::int32_t running = 0;
        };
        std::vector<Frame> stack;
        // The answer for a node without looking at its children, or the frame that will find it.
        auto start = [&](LNodeId node) -> std::int32_t {
            const auto [it, added] = known.try_emplace(node, IN_PROGRESS);
            if (!added) return it->second == IN_PROGRESS ? NOT_A_TREE : it->second;  // a cycle is no tree
            std::int32_t answer = IN_PROGRESS;
            if (degree(node) >= threshold || !single_connection(node, reverse)) {
                answer = NOT_A_TREE;
            } else {
                std::vector<LEdgeId> children = edges(store, node, side);
                if (children.empty()) {
                    answer = 1;
                } else {
                    stack.push_back(Frame{node, std::move(children)});
                }
            }
            if (answer != IN_PROGRESS) known[node] = answer;
            return answer;
        };
        // A child's answer taken into its parent's frame: NOT_A_TREE ends the parent, IN_PROGRESS goes on.
        auto absorb = [&](Frame& parent, std::int32_t h) {
            if (h == NOT_A_TREE) return NOT_A_TREE;
            parent.running = std::max(parent.running, h);
            // "Taller than the limit", written so that no limit overflows.
            return parent.running >= height_limit ? NOT_A_TREE : IN_PROGRESS;
        };
        const std::int32_t immediate = start(root);
        if (immediate != IN_PROGRESS) return immediate;
        while (true) {
            Frame& frame = stack.back();
            std::int32_t done = IN_PROGRESS;
            if (frame.next == frame.children.size()) {
                done = frame.running + 1;
            } else {
                const LNodeId child = other_end(frame.children[frame.next++], frame.node);
                const std::int32_t h = start(child);  // may push and reallocate: `frame` is not used after
                if (h == IN_PROGRESS) continue;
                done = absorb(stack.back(), h);
                if (done == IN_PROGRESS) continue;
            }
            // The frame on top is done: its answer goes to the frame below.
            while (true) {
                known[stack.back().node] = done;
                stack.pop_back();
                if (stack.empty()) return done;
                done = absorb(stack.back(), done);
                if (done == IN_PROGRESS) break;
            }
        }
    }

    // Moves the tree below the root into the layers, level by level, each node once (see above).
    void move_tree(LNodeId root, Side side, const std::vector<LayerId>& layers) {
        struct Item {
            LNodeId node;
            std::size_t depth;
        };
        std::vector<Item> stack{{root, 0}};
        std::vector<LNodeId> children;
        std::unordered_set<LNodeId> seen;
        while (!stack.empty()) {
            const Item item = stack.back();
            stack.pop_back();
            if (item.depth >= layers.size()) fail("high-degree node tree deeper than its new layers");
            store.node_set_layer(item.node, layers[item.depth]);
            // Children by their last connecting edge; pushed last first, so the first comes off first.
            const std::vector<LEdgeId> list = edges(store, item.node, side);
            children.clear();
            seen.clear();
            for (std::size_t k = list.size(); k-- > 0;) {
                const LNodeId child = other_end(list[k], item.node);
                if (seen.insert(child).second) children.push_back(child);
            }
            for (LNodeId child : children) stack.push_back({child, item.depth + 1});
        }
    }
};

// The list without earlier copies of an element that occurs again later.
std::vector<LNodeId> last_listings(const std::vector<LNodeId>& list) {
    std::vector<LNodeId> out;
    std::unordered_set<LNodeId> seen;
    for (std::size_t k = list.size(); k-- > 0;) {
        if (seen.insert(list[k]).second) out.push_back(list[k]);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

std::int32_t is_tree_root(LGraphArena& store, LNodeId node, Side side, std::int32_t threshold, std::int32_t height_limit) {
    Processor p{store, threshold, height_limit, {}, {}};
    return p.tree_height(node, side);
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    morvik::graph::PropertyMap& options = store.graph(graph_id).properties;
    const std::int32_t threshold = options.get(options_gen::HIGH_DEGREE_NODES_THRESHOLD);
    std::int32_t limit = options.get(options_gen::HIGH_DEGREE_NODES_TREE_HEIGHT);
    if (limit == 0) limit = std::numeric_limits<std::int32_t>::max();
    Processor p{store, threshold, limit, {}, {}};

    // New layers go around the processed one and are never processed, so the original layers are
    // walked in order and the result list is built beside them.
    const std::vector<LayerId> original = store.graph(graph_id).layers;
    std::vector<LayerId> result;
    for (LayerId layer : original) {
        std::vector<LNodeId> incoming_roots, outgoing_roots;
        std::int32_t incoming_depth = -1, outgoing_depth = -1;
        const std::vector<LNodeId> snapshot = store.layer(layer).nodes;
        for (LNodeId d : snapshot) {
            if (p.degree(d) < threshold) continue;
            for (LEdgeId e : store.node_incoming_edges(d)) {
                const LNodeId s = store.edge_source_node(e);
                if (s == store.edge_target_node(e) || !p.single_connection(s, Side::OUTGOING)) continue;
                const std::int32_t h = p.tree_height(s, Side::INCOMING);
                if (h == NOT_A_TREE) continue;
                incoming_roots.push_back(s);
                incoming_depth = std::max(incoming_depth, h);
            }
            for (LEdgeId e : store.node_outgoing_edges(d)) {
                const LNodeId t = store.edge_target_node(e);
                if (t == store.edge_source_node(e) || !p.single_connection(t, Side::INCOMING)) continue;
                const std::int32_t h = p.tree_height(t, Side::OUTGOING);
                if (h == NOT_A_TREE) continue;
                outgoing_roots.push_back(t);
                outgoing_depth = std::max(outgoing_depth, h);
            }
        }
        // Pre-layers nearest first; they stand in the graph in creation order.
        std::vector<LayerId> pre_layers;
        for (std::int32_t k = 0; k < incoming_depth; ++k) {
            const LayerId l = store.create_layer(graph_id);
            result.push_back(l);
            pre_layers.push_back(l);
        }
        std::reverse(pre_layers.begin(), pre_layers.end());
        result.push_back(layer);
        std::vector<LayerId> after_layers;
        for (std::int32_t k = 0; k < outgoing_depth; ++k) {
            after_layers.push_back(store.create_layer(graph_id));
            result.push_back(after_layers.back());
        }
        if (incoming_depth >= 1) {
            for (LNodeId root : last_listings(incoming_roots)) p.move_tree(root, Side::INCOMING, pre_layers);
        }
        if (outgoing_depth >= 1) {
            for (LNodeId root : last_listings(outgoing_roots)) p.move_tree(root, Side::OUTGOING, after_layers);
        }
    }
    std::erase_if(result, [&](LayerId l) { return store.layer(l).nodes.empty(); });
    store.graph(graph_id).layers = std::move(result);
    return {};
}

}  // namespace morvik::alg_layered::processors::high_degree_node_layer_processor
