// Alternating layer unzipping: a layer taller than its split N is dealt out, top to bottom, over
// itself and N - 1 new layers behind it; edges that now skip a sub-layer are bridged by long-edge
// dummies. The walk only ever touches the layer at or just after its position, so the layer being
// unzipped is kept as a finished prefix and a deque ahead of the walk while it runs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/alternating_layer_unzipper.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::alternating_layer_unzipper {

namespace ip = internal_properties;

namespace {

struct Settings {
    std::int32_t split = 2;
    bool reset = true;
    bool minimize = false;
};

// Read from the nodes by full identifier; a value of another type counts as the default.
Settings settings_of(const LGraphArena& store, const std::vector<LNodeId>& nodes) {
    Settings s;
    bool any_split = false;
    const std::string_view split_id = options_gen::LAYER_UNZIPPING_LAYER_SPLIT.id();
    const std::string_view reset_id = options_gen::LAYER_UNZIPPING_RESET_ON_LONG_EDGES.id();
    const std::string_view minimize_id = options_gen::LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH.id();
    for (LNodeId node : nodes) {
        const graph::PropertyMap& p = store.node(node).properties;
        if (p.has(split_id)) {
            const std::int32_t v = p.try_get_by_id<std::int32_t>(split_id).value_or(2);
            s.split = any_split ? std::min(s.split, v) : v;
            any_split = true;
        }
        if (p.has(reset_id) && !p.try_get_by_id<bool>(reset_id).value_or(true)) s.reset = false;
        if (p.has(minimize_id) && p.try_get_by_id<bool>(minimize_id).value_or(false)) s.minimize = true;
    }
    return s;
}

double max_of(double a, double b) noexcept {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b > a ? b : a;
}

// Whether unzipping would not shorten the layer's edges enough to pay for the new layers.
bool stays_zipped(LGraphArena& store, LGraphId graph, const std::vector<LNodeId>& nodes) {
    double width = 0.0;
    double height = 0.0;
    for (LNodeId node : nodes) {
        width = max_of(width, store.node(node).size.x);
        height += store.node(node).size.y;
    }
    graph::PropertyMap& o = store.graph(graph).properties;
    const auto n = static_cast<double>(nodes.size());
    const double a = 2.0 * o.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS);
    const double b = o.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS) * n;
    const double c = o.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS);
    const double d = max_of(a, max_of(b, c));
    const double e = max_of(o.get(core::options_gen::SPACING_NODE_NODE), o.get(core::options_gen::SPACING_EDGE_NODE));
    const double ratio = (width + d) / (e + height / n);
    return !std::isnan(ratio) && !(ratio < n * 0.25);
}

// The layer being unzipped: positions below `done.size()` are final, the rest lies in `ahead`.
struct WalkedLayer {
    std::vector<LNodeId> done;
    std::deque<LNodeId> ahead;

    std::size_t size() const { return done.size() + ahead.size(); }
    void advance_to(std::size_t j) {
        while (done.size() < j && !ahead.empty()) {
            done.push_back(ahead.front());
            ahead.pop_front();
        }
    }
    LNodeId at(std::size_t j) {
        advance_to(j);
        if (done.size() != j || ahead.empty()) fail("layer unzipping walked past the end of its layer");
        return ahead.front();
    }
    // Inserts at position p (at or after the walk), appending when p lies beyond the end.
    void insert(std::size_t p, LNodeId node) {
        if (p < done.size()) fail("layer unzipping inserted behind its walk");
        const std::size_t i = p - done.size();
        if (i >= ahead.size()) {
            ahead.push_back(node);
        } else {
            ahead.insert(ahead.begin() + static_cast<std::ptrdiff_t>(i), node);
        }
    }
};

struct Unzipping {
    LGraphArena& store;
    LGraphId graph;
    LayerId x;
    std::vector<LayerId> subs;  // sub-layer 0 is x
    WalkedLayer walked;

    LNodeId new_node(NodeType type) {
        const LNodeId node = store.create_node(graph);
        store.node(node).node_type = type;
        return node;
    }
    LNodeId new_dummy(LEdgeId piece) {
        const LNodeId node = new_node(NodeType::LONG_EDGE);
        store.node(node).properties.set(ip::ORIGIN, ip::Origin::ledge(piece));
        store.node(node).properties.set(core::options_gen::PORT_CONSTRAINTS,
                                        core::options_gen::PortConstraints::FIXED_POS);
        return node;
    }
    // Puts the node into sub-layer t at position p, appended when p lies beyond the end.
    void place(LNodeId node, std::size_t t, std::optional<std::size_t> p) {
        store.node(node).layer = subs[t];
        if (t == 0) {
            walked.insert(p.value_or(walked.size()), node);
            return;
        }
        std::vector<LNodeId>& nodes = store.layer(subs[t]).nodes;
        if (!p || *p >= nodes.size()) {
            nodes.push_back(node);
        } else {
            nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(*p), node);
        }
    }

    // Handles the node at position j of x in sub-layer r; returns the count s.
    std::size_t handle(LNodeId v, std::size_t j, std::size_t r, std::size_t split) {
        if (r > 0) {
            walked.at(j);
            walked.ahead.pop_front();
            store.node(v).layer = subs[r];
            store.layer(subs[r]).nodes.push_back(v);
        }
        std::vector<LEdgeId> incoming = store.node_incoming_edges(v);
        std::reverse(incoming.begin(), incoming.end());
        std::size_t s = 0;
        if (!incoming.empty()) {
            std::size_t q = 0;
            for (LEdgeId edge : incoming) {
                LEdgeId e = edge;
                for (std::size_t t = 0; t < r; ++t) {
                    const LNodeId d = new_dummy(e);
                    place(d, t, j + q);
                    e = long_edge_splitter::split_edge(store, e, d);
                }
                if (r > 0) ++q;
            }
            if (r > 0) s = incoming.size();
        } else if (r > 0) {
            for (std::size_t t = 0; t < r; ++t) place(new_node(NodeType::PLACEHOLDER), t, j);
            s = 1;
        }
        const std::vector<LEdgeId> outgoing = store.node_outgoing_edges(v);
        for (std::size_t k = 0; k < outgoing.size(); ++k) {
            LEdgeId e = outgoing[k];
            for (std::size_t t = r + 1; t < split; ++t) {
                const LNodeId d = new_dummy(e);
                place(d, t, std::nullopt);
                e = long_edge_splitter::split_edge(store, e, d);
            }
            if (k == 0) continue;
            for (std::size_t t = 0; t <= r; ++t) place(new_node(NodeType::NONSHIFTING_PLACEHOLDER), t, j + 1);
            ++s;
        }
        return s;
    }

    void run(std::size_t split, bool reset) {
        std::vector<LNodeId>& x_nodes = store.layer(x).nodes;
        walked.ahead.assign(x_nodes.begin(), x_nodes.end());
        x_nodes.clear();
        const std::size_t count = walked.size();
        std::size_t j = 0;
        std::uint64_t c = 0;
        for (std::size_t h = 0; h < count;) {
            const LNodeId v = walked.at(j);
            if (store.node(v).node_type == NodeType::NONSHIFTING_PLACEHOLDER) {
                ++j;
                continue;
            }
            const std::size_t s = handle(v, j, static_cast<std::size_t>(c % split), split);
            j += std::max<std::size_t>(s, 1);
            ++h;
            c = reset && store.node(v).node_type == NodeType::LONG_EDGE ? 0 : c + 1;
        }
        std::vector<LNodeId>& out = store.layer(x).nodes;
        out = std::move(walked.done);
        out.insert(out.end(), walked.ahead.begin(), walked.ahead.end());
    }
};

}  // namespace

// Whether two nodes of the layer belong together: joined by an edge (the turn of an inverted port,
// say, between a node and its long-edge dummy), or a north/south port dummy and its node, whose
// edges are given back to the node before the edges are routed.
bool holds_parts_of_one_node(const LGraphArena& store, LayerId layer) {
    for (LNodeId node : store.layer(layer).nodes) {
        if (store.node(node).node_type == NodeType::NORTH_SOUTH_PORT) return true;
        for (graph::LPortId port : store.node(node).ports) {
            for (graph::LEdgeId edge : store.port(port).outgoing_edges) {
                const LNodeId target = store.edge_target_node(edge);
                if (target != node && store.node(target).layer == layer) return true;
            }
        }
    }
    return false;
}

StepResult process(LGraphArena& store, LGraphId graph) {
    // Sub-layers turn an edge within a layer into one that leads back into the sub-layer before, and
    // part a north/south port dummy from its node, which gets the dummy's edges back before routing.
    // Spline routing builds every route from the gaps between neighbouring layers and has none for
    // such edges, so under spline routing a layer holding either stays as it is.
    const bool keep_in_layer_edges =
        store.graph(graph).properties.get(options_gen::EDGE_ROUTING) == core::options_gen::EdgeRouting::SPLINES;
    const std::vector<LayerId> layers = store.graph(graph).layers;
    // The sub-layers of each unzipped layer, in the order they follow it.
    std::vector<std::vector<LayerId>> added(layers.size());
    bool any = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerId x = layers[i];
        const std::vector<LNodeId>& nodes = store.layer(x).nodes;
        const Settings s = settings_of(store, nodes);
        if (s.minimize && stays_zipped(store, graph, nodes)) continue;
        // A split below 1 names no sub-layers: the layer is left alone, as a split of 1 leaves it.
        if (s.split < 1 || static_cast<std::size_t>(s.split) >= nodes.size()) continue;
        if (keep_in_layer_edges && holds_parts_of_one_node(store, x)) continue;
        Unzipping unzipping{store, graph, x, {x}, {}};
        for (std::int32_t m = 1; m < s.split; ++m) unzipping.subs.push_back(store.create_layer(graph));
        unzipping.run(static_cast<std::size_t>(s.split), s.reset);
        added[i].assign(unzipping.subs.begin() + 1, unzipping.subs.end());
        any = true;
    }
    if (any) {
        std::vector<LayerId> all;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            all.push_back(layers[i]);
            all.insert(all.end(), added[i].begin(), added[i].end());
        }
        store.graph(graph).layers = std::move(all);
    }
    for (LayerId layer : store.graph(graph).layers) {
        std::erase_if(store.layer(layer).nodes, [&](LNodeId node) {
            const NodeType type = store.node(node).node_type;
            if (type != NodeType::PLACEHOLDER && type != NodeType::NONSHIFTING_PLACEHOLDER) return false;
            store.node(node).layer = std::nullopt;
            return true;
        });
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::alternating_layer_unzipper
