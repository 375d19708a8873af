// The block placer, after Brandes and Koepf: nodes are grouped into blocks (vertical chains aligned
// with a median neighbour, so that the edges inside a block are straight), blocks are packed along the
// layers, and this is done for up to four combinations of sweep directions. The smallest valid
// candidate wins, or the balanced combination of all four when it is asked for and valid.
#include "alg_layered/p4nodes/bk_node_placer.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/bk_compactor.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/math_min_max.hpp"

namespace morvik::alg_layered::p4nodes::bk {

namespace {

using core::javacompat::math_max;
using core::javacompat::math_min;
using options_gen::FixedAlignment;

// One pair of sweep directions; process builds one candidate layout from each pair.
struct Directions {
    VerticalDirection vertical;
    HorizontalDirection horizontal;
};

constexpr Directions RIGHTDOWN{VerticalDirection::DOWN, HorizontalDirection::RIGHT};
constexpr Directions RIGHTUP{VerticalDirection::UP, HorizontalDirection::RIGHT};
constexpr Directions LEFTDOWN{VerticalDirection::DOWN, HorizontalDirection::LEFT};
constexpr Directions LEFTUP{VerticalDirection::UP, HorizontalDirection::LEFT};

// The candidates the fixed alignment asks for, the fallback first.
std::vector<Directions> candidate_directions(FixedAlignment alignment) {
    switch (alignment) {
        case FixedAlignment::LEFTUP: return {LEFTUP};
        case FixedAlignment::RIGHTUP: return {RIGHTUP};
        case FixedAlignment::LEFTDOWN: return {LEFTDOWN};
        case FixedAlignment::RIGHTDOWN: return {RIGHTDOWN};
        // Both cases need all four candidates, since process may call balanced_layout for them and
        // that reads the second and third of the sorted positions. A fixed direction yields one
        // candidate and is never balanced.
        case FixedAlignment::NONE:
        case FixedAlignment::BALANCED: break;
    }
    // The order decides ties: process replaces its choice only by a strictly smaller candidate, so
    // among equal sizes the earlier entry stays.
    return {RIGHTDOWN, RIGHTUP, LEFTDOWN, LEFTUP};
}

// Numbers run consecutively through a layer, so a layer beginning at 7 has its position 2 at
// number 9. The position is not checked and must be below the layer's size.
BkNodeId at(const NeighborhoodInformation& info, std::size_t layer, std::size_t position) {
    return BkNodeId{info.layer_begin(layer) + static_cast<std::uint32_t>(position)};
}

}  // namespace

bool incident_to_inner_segment(const LGraphArena& store, const NeighborhoodInformation& info, graph::LNodeId node,
                               std::int32_t layer1, std::int32_t layer2) {
    if (store.node(node).node_type != NodeType::LONG_EDGE) return false;
    const std::optional<BkNodeId> v = info.find_number(store, node);
    // A node without a number is treated as lying on no inner segment. The comparison uses the
    // value stored in layer_index, so callers must pass layer positions in that same numbering.
    if (!v || info.layer_index[info.layer_of[*v]] != layer1) return false;
    for (const graph::LPortId port : store.node(node).ports) {
        for (const graph::LEdgeId e : store.port(port).incoming_edges) {
            const graph::LNodeId source = store.edge_source_node(e);
            if (store.node(source).node_type != NodeType::LONG_EDGE) continue;
            const std::optional<BkNodeId> u = info.find_number(store, source);
            if (u && info.layer_index[info.layer_of[*u]] == layer2) return true;
        }
    }
    return false;
}

void mark_conflicts(const LGraphArena& store, graph::LGraphId, const NeighborhoodInformation& info,
                    MarkedEdges& marked) {
    const std::size_t layers = info.layer_count();
    if (layers < 3) return;
    // Layer i holds the left ends of the edges and layer i + 1 the right ends.
    for (std::size_t i = 1; i + 1 < layers; ++i) {
        const std::size_t current = i + 1;
        const std::int32_t inner = static_cast<std::int32_t>(current);
        const std::int32_t outer = static_cast<std::int32_t>(i);
        const std::size_t size = info.layer_size(current);
        // k0 is the lower bound of the allowed positions in layer i, set by the previous inner
        // segment. l is the first node of the current layer not yet checked; it only moves
        // forward, so each node is examined once.
        std::int32_t k0 = 0;
        std::size_t l = 0;
        for (std::size_t l1 = 0; l1 < size; ++l1) {
            const BkNodeId v = at(info, current, l1);
            const std::span<const Neighbor> v_left = info.left_neighbors(v);
            // A node of an inner segment without left neighbours has no segment to bound the range.
            const bool on_segment =
                !v_left.empty() && incident_to_inner_segment(store, info, info.node(v), inner, outer);
            // A range is closed only by an inner segment or by the last node. Without the
            // exception for the last node, the nodes after the final segment would go unchecked.
            if (l1 + 1 != size && !on_segment) continue;
            // With no segment to close the range, it extends to the last position of layer i.
            std::int32_t k1 = static_cast<std::int32_t>(info.layer_size(i)) - 1;
            if (on_segment) k1 = info.node_index[v_left.front().number];
            for (; l <= l1; ++l) {
                const BkNodeId w = at(info, current, l);
                // Edges into a node of an inner segment are left unmarked here, so where a segment
                // meets an ordinary edge it is the ordinary edge that gives way.
                if (incident_to_inner_segment(store, info, info.node(w), inner, outer)) continue;
                for (const Neighbor& neighbor : info.left_neighbors(w)) {
                    const std::int32_t position = info.node_index[neighbor.number];
                    // Positions equal to a bound are allowed. If a segment ends at position 2 of
                    // layer i, a node before it with a neighbour at 3 has that edge marked; then
                    // k0 becomes 2, and a later node with a neighbour at 1 has its edge marked.
                    if (position < k0 || position > k1) marked.add(neighbor.edge);
                }
            }
            k0 = k1;
        }
    }
}

BKAlignedLayout balanced_layout(const LGraphArena& store, const NeighborhoodInformation& info,
                                const std::vector<BKAlignedLayout>& candidates) {
    const std::size_t m = candidates.size();
    const std::size_t n = info.node_count;
    BKAlignedLayout balanced(n, std::nullopt, std::nullopt);
    std::vector<double> min(m, 2147483647.0);
    std::vector<double> max(m, -2147483648.0);
    std::vector<double> width(m, 0.0);
    std::vector<double> shift(m, 0.0);
    std::size_t narrowest = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const BKAlignedLayout& c = candidates[i];
        width[i] = c.layout_size();
        if (width[i] < width[narrowest]) narrowest = i;
        for (std::size_t k = 0; k < n; ++k) {
            const BkNodeId v = morvik::graph::from_index<BkNodeId>(k);
            // The extent is taken from bare node boxes; margins play no part in the alignment of
            // the candidates.
            const double top = c.y_of(v) + c.inner_shift[v];
            min[i] = math_min(min[i], top);
            max[i] = math_max(max[i], top + store.node(info.node(v)).size.y);
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        // If the narrowest candidate spans 4 to 100, a downward one starting at 10 is shifted by
        // -6 and an upward one ending at 90 by +10. The narrowest itself gets a shift of 0.
        shift[i] = candidates[i].is_down() ? min[narrowest] - min[i] : max[narrowest] - max[i];
    }
    std::vector<double> positions(m, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(k);
        for (std::size_t i = 0; i < m; ++i) {
            positions[i] = candidates[i].y_of(v) + candidates[i].inner_shift[v] + shift[i];
        }
        // Insertion sort in the total order of doubles.
        for (std::size_t i = 1; i < m; ++i) {
            // A total order gives NaN a definite place too, which a plain less-than would not.
            for (std::size_t j = i; j > 0 && core::adapters::total_order_cmp(positions[j], positions[j - 1]) < 0; --j) {
                std::swap(positions[j], positions[j - 1]);
            }
        }
        // Tops of 10, 12, 20 and 50 give 16, so the two outer values have no influence. Indexes 1
        // and 2 are the middle pair only with exactly four candidates.
        balanced.set_y(v, (positions[1] + positions[2]) * 0.5);
        // The inner shift is already contained in the mean. Readers add y and inner shift, so
        // anything but zero would count it twice.
        balanced.inner_shift[v] = 0.0;
    }
    return balanced;
}

bool check_order_constraint(const LGraphArena& store, const NeighborhoodInformation& info,
                            const BKAlignedLayout& layout) {
    for (std::size_t layer = 0; layer < info.layer_count(); ++layer) {
        double bottom = -std::numeric_limits<double>::infinity();
        for (std::uint32_t k = info.layer_begin(layer); k < info.layer_end(layer); ++k) {
            const BkNodeId v{k};
            const graph::LNode& node = store.node(info.node(v));
            const double top = layout.y_of(v) + layout.inner_shift[v] - node.margin.top;
            // Written as a negated less-than so that NaN fails; testing top <= bottom would let it
            // through. A box starting at 30 under one ending at 30 fails as well.
            if (!(bottom < top)) return false;
            const double new_bottom = layout.y_of(v) + layout.inner_shift[v] + node.size.y + node.margin.bottom;
            // Catches a box whose size and margins add up to a negative height, or to NaN, before
            // its end becomes the bound for the next node.
            if (!(bottom < new_bottom)) return false;
            bottom = new_bottom;
        }
    }
    return true;
}

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    // 1.
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(store, graph);
    const graph::PropertyMap& options = store.graph(graph).properties;

    // 2.
    const FixedAlignment alignment = options.get(options_gen::NODE_PLACEMENT_BK_FIXED_ALIGNMENT);
    const bool favor_straight_edges = options.get(options_gen::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES);
    const bool produce_balanced =
        alignment == FixedAlignment::BALANCED || (alignment == FixedAlignment::NONE && !favor_straight_edges);

    // 3.
    MarkedEdges marked(store.edges.size());
    mark_conflicts(store, graph, info, marked);

    // 4, 5. Every candidate gets its blocks before any is packed.
    std::vector<BKAlignedLayout> candidates;
    for (const Directions& d : candidate_directions(alignment)) {
        candidates.emplace_back(info.node_count, d.vertical, d.horizontal);
    }
    for (BKAlignedLayout& candidate : candidates) {
        bk_aligner::vertical_alignment(store, info, candidate, marked);
        bk_aligner::inside_block_shift(store, info, candidate);
    }

    // 6.
    BKCompactor compactor(options.get(options_gen::NODE_PLACEMENT_BK_EDGE_STRAIGHTENING));
    for (BKAlignedLayout& candidate : candidates) {
        // A failure in one candidate ends the whole placement, before step 8 has written any
        // position.
        if (StepResult packed = compactor.horizontal_compaction(store, graph, info, candidate); !packed) return packed;
    }

    // 7.
    std::optional<BKAlignedLayout> balanced;
    // Points into candidates or at balanced, so neither may be changed in a way that moves its
    // contents before step 8 has read the layout.
    const BKAlignedLayout* chosen = nullptr;
    if (produce_balanced) {
        balanced = balanced_layout(store, info, candidates);
        // A balanced layout that fails the check is dropped, and the choice falls to the single
        // candidates.
        if (check_order_constraint(store, info, *balanced)) chosen = &*balanced;
    }
    if (chosen == nullptr) {
        double chosen_size = 0.0;
        for (const BKAlignedLayout& candidate : candidates) {
            if (!check_order_constraint(store, info, candidate)) continue;
            const double size = candidate.layout_size();
            if (chosen == nullptr || size < chosen_size) {
                chosen = &candidate;
                chosen_size = size;
            }
        }
    }
    // When no candidate passes the check, the first is used all the same, so step 8 has a layout
    // to write. The list is never empty.
    if (chosen == nullptr) chosen = &candidates.front();

    // 8.
    for (std::size_t k = 0; k < info.node_count; ++k) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(k);
        // Only y is written. The inner shift is the node's offset within its block and has to be
        // added to the block's y.
        store.node(info.node(v)).position.y = chosen->y_of(v) + chosen->inner_shift[v];
    }
    return {};
}

}  // namespace morvik::alg_layered::p4nodes::bk
