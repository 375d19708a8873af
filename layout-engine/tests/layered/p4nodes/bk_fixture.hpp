// Shared pieces of the block placer tests: layered graphs with node heights, margins and port
// offsets, and one candidate layout built and packed step by step.
#pragma once

#include <optional>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/bk_aligner.hpp"
#include "alg_layered/p4nodes/bk_compactor.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"
#include "layered/lgraph_builder.hpp"

namespace bk_fixture {

using namespace lgraph_builder;
using morvik::alg_layered::options_gen::EdgeStraighteningStrategy;
using morvik::alg_layered::p4nodes::BKAlignedLayout;
using morvik::alg_layered::p4nodes::BKCompactor;
using morvik::alg_layered::p4nodes::BkNodeId;
using morvik::alg_layered::p4nodes::HorizontalDirection;
using morvik::alg_layered::p4nodes::MarkedEdges;
using morvik::alg_layered::p4nodes::NeighborhoodInformation;
using morvik::alg_layered::p4nodes::VerticalDirection;
namespace bk_aligner = morvik::alg_layered::p4nodes::bk_aligner;

struct BkGraph : LGraphBuilder {
    // A node of the given height and vertical margins at the end of the layer.
    LNodeId node_at(LayerId l, double height, NodeType type = NodeType::NORMAL, double margin_top = 0.0,
                    double margin_bottom = 0.0) {
        const LNodeId n = node_in(l, KVector{20.0, height}, type);
        store.node(n).margin.top = margin_top;
        store.node(n).margin.bottom = margin_bottom;
        return n;
    }

    // An edge from a new EAST port of `source` at y offset `source_offset` to a new WEST port of
    // `target` at `target_offset`; the ports have no size, so their anchors are at their positions.
    LEdgeId link(LNodeId source, LNodeId target, double source_offset = 0.0, double target_offset = 0.0,
                 int priority = 0) {
        const LEdgeId e = connect(source, target);
        store.port(*store.edge(e).source).position.y = source_offset;
        store.port(*store.edge(e).target).position.y = target_offset;
        if (priority != 0) {
            store.edge(e).properties.set(morvik::alg_layered::options_gen::PRIORITY_STRAIGHTNESS, priority);
        }
        return e;
    }

    template <class T>
    void option(const morvik::graph::Property<T>& key, T value) {
        store.graph(graph).properties.set(key, value);
    }
};

// One candidate of a graph: its neighbourhood, blocks built without marked edges, and packed by a
// compactor of the given straightening.
struct Candidate {
    NeighborhoodInformation info;
    BKAlignedLayout layout;

    Candidate(BkGraph& g, VerticalDirection vertical, HorizontalDirection horizontal)
        : info(NeighborhoodInformation::build_for(g.store, g.graph)), layout(info.node_count, vertical, horizontal) {
        const MarkedEdges marked(g.store.edges.size());
        bk_aligner::vertical_alignment(g.store, info, layout, marked);
        bk_aligner::inside_block_shift(g.store, info, layout);
    }

    BkNodeId at(const BkGraph& g, LNodeId n) const { return info.number_of(g.store, n); }
    BkNodeId root(const BkGraph& g, LNodeId n) const { return layout.root[at(g, n)]; }
    double inner(const BkGraph& g, LNodeId n) const { return layout.inner_shift[at(g, n)]; }
    double y(const BkGraph& g, LNodeId n) const { return layout.y_of(at(g, n)); }
    // The node's top: its block's y plus its inner shift.
    double top(const BkGraph& g, LNodeId n) const { return y(g, n) + inner(g, n); }
};

}  // namespace bk_fixture
