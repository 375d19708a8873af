// The order of end labels in the cells of ports where several edge ends carry them.
#include <gtest/gtest.h>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "alg_layered/processors/end_label_sorter.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
using Labels = std::vector<LLabelId>;

// A source node whose one EAST port fans out to the three nodes of the next layer. A test adds
// edges and labels first, gathers the labels with cell(), then calls sorted(), which runs the
// sorter and reads the order back from the source node.
struct Fan {
    LGraphBuilder b;
    LNodeId source;
    LPortId port;
    std::vector<std::vector<LNodeId>> nodes;

    Fan() {
        nodes = b.layers({1, 3});
        source = nodes[0][0];
        port = b.port(source, PortSide::EAST);
    }
    LLabelId tail(LEdgeId e, copt::EdgeLabelPlacement placement = copt::EdgeLabelPlacement::TAIL) {
        const LLabelId l = b.edge_label(e, "t");
        b.store.label(l).properties.set(copt::EDGE_LABELS_PLACEMENT, placement);
        // These tests do not run the preprocessor, so each label gets its edge here by hand.
        b.store.label(l).properties.set(ip::END_LABEL_EDGE, e);
        return l;
    }
    void cell(Labels labels) {
        pr::LabelCell cell = pr::LabelCell::make(0.0, true);
        for (LLabelId l : labels) cell.add_label(b.store, l);
        // This replaces the whole property, so the source has exactly one cell, the one sorted()
        // reads at index 0.
        b.store.node(source).properties.set(ip::END_LABELS, pr::EndLabelCells{{{port, cell}}});
    }
    Labels sorted() {
        EXPECT_TRUE(pr::end_label_sorter::process(b.store, b.graph));
        return b.store.node(source).properties.get(ip::END_LABELS).cells.at(0).second.labels;
    }
};

TEST(EndLabelSorter, GroupsFollowTheTargetNodes) {
    Fan f;
    // The edge to the last node is made first, so sorting by edge creation would give a1, a2, b1
    // and fail the test.
    const LEdgeId to_last = f.b.edge(f.port, f.b.port(f.nodes[1][2]));
    const LEdgeId to_first = f.b.edge(f.port, f.b.port(f.nodes[1][0]));
    const LLabelId a1 = f.tail(to_last), b1 = f.tail(to_first), a2 = f.tail(to_last);
    f.cell({a1, b1, a2});
    EXPECT_EQ(f.sorted(), (Labels{b1, a1, a2}));
}

TEST(EndLabelSorter, LaterTargetPortsOfOneNodeGoFirst) {
    Fan f;
    const LPortId p1 = f.b.port(f.nodes[1][0]), p2 = f.b.port(f.nodes[1][0]);
    const LEdgeId to_p1 = f.b.edge(f.port, p1), to_p2 = f.b.edge(f.port, p2);
    const LLabelId l1 = f.tail(to_p1), l2 = f.tail(to_p2);
    f.cell({l1, l2});
    EXPECT_EQ(f.sorted(), (Labels{l2, l1}));
}

TEST(EndLabelSorter, OneLabelledEndOrCenterLabelsLeaveTheCell) {
    Fan f;
    const LEdgeId to_last = f.b.edge(f.port, f.b.port(f.nodes[1][2]));
    const LEdgeId to_first = f.b.edge(f.port, f.b.port(f.nodes[1][0]));
    const LLabelId a1 = f.tail(to_last), a2 = f.tail(to_last);
    // The CENTER label is in the cell but does not count as an end label, which leaves to_last as
    // the only edge with labelled ends and nothing to sort.
    const LLabelId center = f.tail(to_first, copt::EdgeLabelPlacement::CENTER);
    f.cell({a1, center, a2});
    // 77 is a marker: numbering the nodes for a sort would overwrite it.
    f.b.store.node(f.source).id = 77;
    EXPECT_EQ(f.sorted(), (Labels{a1, center, a2}));
    EXPECT_EQ(f.b.store.node(f.source).id, 77);  // nothing was numbered
}

TEST(EndLabelSorter, APortWithoutACellIsSkipped) {
    Fan f;
    f.b.edge(f.port, f.b.port(f.nodes[1][2]));
    f.b.edge(f.port, f.b.port(f.nodes[1][0]));
    // Two edges with tail labels make the port worth sorting, while the node's only cell belongs
    // to another port.
    for (LEdgeId e : f.b.store.port(f.port).outgoing_edges) f.tail(e);
    const LPortId other = f.b.port(f.source);
    f.b.store.node(f.source).properties.set(ip::END_LABELS, pr::EndLabelCells{{{other, pr::LabelCell::make(0.0, true)}}});
    EXPECT_TRUE(pr::end_label_sorter::process(f.b.store, f.b.graph));
    EXPECT_EQ(f.b.store.node(f.source).properties.get(ip::END_LABELS).cells.size(), 1u);
}

}  // namespace
