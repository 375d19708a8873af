#include "alg_layered/p4nodes/bk_compactor.hpp"

#include <limits>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes {

namespace {

using core::javacompat::math_max;
using core::javacompat::math_min;

constexpr double INF = std::numeric_limits<double>::infinity();

// One block being placed: its root, the node of its ring being worked on, the bound so far, whether
// the block's y is still to be assigned, and whether the block next to `current` has been placed.
struct Frame {
    BkNodeId root;
    BkNodeId current;
    double threshold = 0.0;
    bool first_assignment = true;
    bool neighbor_placed = false;
};

}  // namespace

std::uint32_t BKCompactor::class_of(BkNodeId sink) {
    std::int32_t& index = class_index[sink];
    if (index < 0) {
        index = static_cast<std::int32_t>(classes.size());
        classes.push_back(ClassNode{std::nullopt, {}, sink, 0});
    }
    return static_cast<std::uint32_t>(index);
}

std::expected<void, std::string> BKCompactor::place_block(const LGraphArena& store, graph::LGraphId graph,
                                                          const NeighborhoodInformation& info,
                                                          BKAlignedLayout& layout, BkNodeId root) {
    if (layout.y_set[root]) return {};
    const bool down = layout.is_down();
    const double invalid = ThresholdStrategy::invalid_threshold(layout);
    const double node_node = store.graph(graph).properties.get(core::options_gen::SPACING_NODE_NODE);

    // Blocks wait on the stack while the blocks they are packed against are placed, so a staircase
    // of blocks needs no deep recursion; the order of effects is that of placing the block above
    // first and then going on.
    std::vector<Frame> stack;
    layout.set_y(root, 0.0);
    stack.push_back(Frame{root, root, invalid});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const BkNodeId v = f.root;
        const BkNodeId current = f.current;
        const bool has_neighbor = down ? info.node_index[current] > 0 : !info.is_last_in_layer(current);
        if (has_neighbor) {
            const BkNodeId u = down ? NeighborhoodInformation::above(current) : NeighborhoodInformation::below(current);
            const BkNodeId r = layout.root[u];
            if (!f.neighbor_placed) {
                f.neighbor_placed = true;
                if (!layout.y_set[r]) {
                    layout.set_y(r, 0.0);
                    stack.push_back(Frame{r, r, invalid});
                    continue;
                }
            }
            f.neighbor_placed = false;
            f.threshold = threshold_strategy.calculate_threshold(store, info, layout, v, current, f.threshold);
            if (layout.sink[v] == v) layout.sink[v] = layout.sink[r];
            const graph::LNode& cur = store.node(info.node(current));
            const graph::LNode& nb = store.node(info.node(u));
            if (layout.sink[v] == layout.sink[r]) {
                const std::expected<double, std::string> spacing = vertical_spacing(store, info.node(current), info.node(u));
                if (!spacing) return std::unexpected(spacing.error());
                const double g = *spacing;
                if (down) {
                    double p = layout.y_of(r) + layout.inner_shift[u] + nb.size.y + nb.margin.bottom + g +
                               cur.margin.top - layout.inner_shift[current];
                    p = math_max(p, f.threshold);
                    layout.set_y(v, f.first_assignment ? p : math_max(layout.y_of(v), p));
                } else {
                    double p = layout.y_of(r) + layout.inner_shift[u] - nb.margin.top - g - cur.margin.bottom -
                               cur.size.y - layout.inner_shift[current];
                    p = math_min(p, f.threshold);
                    layout.set_y(v, f.first_assignment ? p : math_min(layout.y_of(v), p));
                }
                f.first_assignment = false;
            } else {
                const double g = node_node;
                const std::uint32_t x = class_of(layout.sink[v]);
                const std::uint32_t y = class_of(layout.sink[r]);
                double separation = 0.0;
                if (down) {
                    separation = layout.y_of(v) + layout.inner_shift[current] - cur.margin.top - layout.y_of(r) -
                                 layout.inner_shift[u] - nb.size.y - nb.margin.bottom - g;
                } else {
                    separation = layout.y_of(v) + layout.inner_shift[current] + cur.size.y + cur.margin.bottom + g -
                                 (layout.y_of(r) + layout.inner_shift[u] - nb.margin.top);
                }
                classes[y].indegree += 1;
                classes[x].outgoing.push_back(ClassEdge{separation, y});
            }
        } else {
            f.threshold = threshold_strategy.calculate_threshold(store, info, layout, v, current, f.threshold);
        }
        f.current = layout.align[current];
        if (f.current == v) {
            threshold_strategy.finish_block(v);
            stack.pop_back();
        }
    }
    return {};
}

std::expected<void, std::string> BKCompactor::horizontal_compaction(const LGraphArena& store, graph::LGraphId graph,
                                                                    const NeighborhoodInformation& info,
                                                                    BKAlignedLayout& layout) {
    const std::size_t n = info.node_count;
    const bool up = layout.is_up();
    const bool left = layout.is_left();
    // 1, 2.
    for (std::size_t i = 0; i < n; ++i) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(i);
        layout.sink[v] = v;
        layout.shift[v] = up ? -INF : INF;
        layout.y_set[v] = 0;
    }
    if (class_index.size() != n) {
        class_index = PerNode<std::int32_t>(n, -1);
    } else {
        for (const ClassNode& c : classes) class_index[c.node] = -1;
    }
    classes.clear();
    threshold_strategy.reset(n);

    // 3. Blocks, by layer in the horizontal direction and by node in the vertical one.
    const std::size_t layers = info.layer_count();
    for (std::size_t step = 0; step < layers; ++step) {
        const std::size_t layer = left ? layers - 1 - step : step;
        const std::uint32_t begin = info.layer_begin(layer);
        const std::uint32_t end = info.layer_end(layer);
        for (std::uint32_t k = 0; k < end - begin; ++k) {
            const BkNodeId v{up ? end - 1 - k : begin + k};
            if (layout.root[v] != v) continue;
            if (auto placed = place_block(store, graph, info, layout, v); !placed) return placed;
        }
    }

    // 4. Class shifts, from the classes nobody points at.
    std::vector<std::uint32_t> queue;
    queue.reserve(classes.size());
    for (std::uint32_t c = 0; c < classes.size(); ++c) {
        if (classes[c].indegree == 0) queue.push_back(c);
    }
    // An edge that leads back against the layer order (unzipping can part an inverted port's turn
    // over two sub-layers) can close a cycle of classes that no class outside it starts. When the
    // queue runs dry with such classes left, the first of them in class order starts next, with the
    // shift its placed predecessors gave it (0 when none did).
    std::size_t next_unreached = 0;
    for (std::size_t head = 0; head < queue.size() || next_unreached < classes.size(); ++head) {
        if (head == queue.size()) {
            while (next_unreached < classes.size() && classes[next_unreached].indegree <= 0) ++next_unreached;
            if (next_unreached == classes.size()) break;
            classes[next_unreached].indegree = 0;
            queue.push_back(static_cast<std::uint32_t>(next_unreached));
        }
        ClassNode& from = classes[queue[head]];
        if (!from.class_shift) from.class_shift = 0.0;
        const double base = *from.class_shift;
        for (const ClassEdge& edge : from.outgoing) {
            ClassNode& to = classes[edge.target];
            const double candidate = base + edge.separation;
            if (!to.class_shift) {
                to.class_shift = candidate;
            } else {
                to.class_shift = up ? math_max(*to.class_shift, candidate) : math_min(*to.class_shift, candidate);
            }
            to.indegree -= 1;
            if (to.indegree == 0) queue.push_back(edge.target);
        }
    }

    // 5.
    for (const ClassNode& c : classes) {
        if (!c.class_shift) fail("the class of " + morvik::graph::debug_text(c.node) + " got no shift");
        layout.shift[c.node] = *c.class_shift;
    }

    // 6. Coordinates: roots come first in the sweep, every other node takes its root's final y.
    for (std::size_t step = 0; step < layers; ++step) {
        const std::size_t layer = left ? layers - 1 - step : step;
        for (std::uint32_t k = info.layer_begin(layer); k < info.layer_end(layer); ++k) {
            const BkNodeId v{k};
            layout.set_y(v, layout.y_of(layout.root[v]));
            if (layout.root[v] == v) {
                const double s = layout.shift[layout.sink[v]];
                if ((up && s > -INF) || (!up && s < INF)) layout.set_y(v, layout.y_of(v) + s);
            }
        }
    }

    // 7.
    return threshold_strategy.post_process(store, info, layout);
}

}  // namespace morvik::alg_layered::p4nodes
