// FIRST, LAST and separate-layer nodes around layering.
#include <gtest/gtest.h>

#include <string>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/layer_constraint_postprocessor.hpp"
#include "alg_layered/processors/layer_constraint_preprocessor.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using lo::LayerConstraint;
using pr::layer_constraint_preprocessor::HIDDEN_NODE_CONNECTIONS;
using pr::layer_constraint_preprocessor::HiddenNodeConnections;
using Nodes = std::vector<LNodeId>;

// Checks two steps that work as a pair around layering: the first takes separate nodes out of the
// graph and cuts their edges, the second puts them back in layers of their own and moves FIRST and
// LAST nodes to the ends. What the first step removes is kept in properties of the graph and its
// edges, from which the second restores it. Tests of the whole path set constraints, run the first
// step, put the remaining nodes into a layer and run the second; others run one step alone.
// Failures are compared by their exact message.
void constrain(LGraphBuilder& b, LNodeId n, LayerConstraint c) {
    b.store.node(n).properties.set(lo::LAYERING_LAYER_CONSTRAINT, c);
}
LayerConstraint constraint(LGraphBuilder& b, LNodeId n) {
    return b.store.node(n).properties.get(lo::LAYERING_LAYER_CONSTRAINT);
}
// Maps success to an empty string, so one comparison covers both outcomes and a failing test
// prints the message.
std::string pre_error(LGraphBuilder& b) {
    const auto r = pr::layer_constraint_preprocessor::process(b.store, b.graph);
    return r ? "" : r.error();
}
std::string post_error(LGraphBuilder& b) {
    const auto r = pr::layer_constraint_postprocessor::process(b.store, b.graph);
    return r ? "" : r.error();
}
// Puts every layerless node into one layer, as a layering would.
void layer_all(LGraphBuilder& b) {
    const LayerId l = b.layer();
    // Loops over a copy, so the walk does not depend on whether setting a layer changes the list.
    // The list is cleared afterwards, or the nodes would count as layerless and layered at once.
    for (LNodeId n : Nodes(b.store.graph(b.graph).layerless_nodes)) b.store.node_set_layer(n, l);
    b.store.graph(b.graph).layerless_nodes.clear();
}
// Copies the nodes layer by layer, so one comparison checks the order of the layers, the order
// inside them and that no empty layer is left.
std::vector<Nodes> layers(LGraphBuilder& b) {
    std::vector<Nodes> out;
    for (LayerId l : b.store.graph(b.graph).layers) out.push_back(b.store.layer(l).nodes);
    return out;
}

const std::string FIRST_SEPARATE_MESSAGE =
    "Node has its layer constraint set to FIRST_SEPARATE, but has at least one incoming edge. FIRST_SEPARATE nodes "
    "must not have incoming edges.";
const std::string LAST_SEPARATE_MESSAGE =
    "Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge. LAST_SEPARATE nodes "
    "must not have outgoing edges.";

TEST(LayerConstraintPreprocessor, AnEdgeBetweenTwoSeparateNodesFailsInEitherOrder) {
    for (LayerConstraint kind : {LayerConstraint::FIRST_SEPARATE, LayerConstraint::LAST_SEPARATE}) {
        for (bool source_first : {true, false}) {
            LGraphBuilder b;
            const LNodeId x = b.node(), y = b.node();
            // Swaps which end comes first in the node list. Hiding the first node cuts its edge,
            // and the check on the second must not miss the violation for that reason.
            const LNodeId source = source_first ? x : y, target = source_first ? y : x;
            constrain(b, source, kind);
            constrain(b, target, kind);
            b.connect(source, target);
            EXPECT_EQ(pre_error(b), kind == LayerConstraint::FIRST_SEPARATE ? FIRST_SEPARATE_MESSAGE
                                                                           : LAST_SEPARATE_MESSAGE);
        }
    }
}

TEST(LayerConstraintPreprocessor, AnEdgeBetweenExternalPortDummiesIsAllowed) {
    LGraphBuilder b;
    const LNodeId s = b.node({}, NodeType::EXTERNAL_PORT), t = b.node({}, NodeType::EXTERNAL_PORT);
    constrain(b, s, LayerConstraint::FIRST_SEPARATE);
    // The target has an incoming edge, which fails for ordinary FIRST_SEPARATE nodes; between two
    // external-port dummies it is accepted.
    constrain(b, t, LayerConstraint::FIRST_SEPARATE);
    b.connect(s, t);
    EXPECT_EQ(pre_error(b), "");
}

TEST(LayerConstraintPreprocessor, NeighboursOfHiddenNodesBecomeFirstOrLast) {
    LGraphBuilder b;
    const LNodeId s1 = b.node(), s2 = b.node(), t = b.node();
    const LNodeId only_first = b.node(), both = b.node(), explicit_none = b.node();
    constrain(b, s1, LayerConstraint::FIRST_SEPARATE);
    constrain(b, s2, LayerConstraint::FIRST_SEPARATE);
    constrain(b, t, LayerConstraint::LAST_SEPARATE);
    // Sets NONE on purpose, which is not the same as leaving the property unset: this node must
    // not be turned into a FIRST node.
    constrain(b, explicit_none, LayerConstraint::NONE);
    const LEdgeId e = b.connect(s1, only_first);
    b.connect(s2, only_first);
    b.connect(s1, both);
    // With s1 in front and t behind, this node is tied to both ends, so neither FIRST nor LAST
    // would fit.
    b.connect(both, t);
    b.connect(s2, explicit_none);
    EXPECT_EQ(pre_error(b), "");
    EXPECT_EQ(constraint(b, only_first), LayerConstraint::FIRST);
    EXPECT_EQ(b.store.node(only_first).properties.get(HIDDEN_NODE_CONNECTIONS), HiddenNodeConnections::FIRST_SEPARATE);
    // Asks for the presence of the property, since the step must write no constraint here at all.
    // The connections are still recorded as BOTH.
    EXPECT_FALSE(b.store.node(both).properties.has(lo::LAYERING_LAYER_CONSTRAINT));
    EXPECT_EQ(b.store.node(both).properties.get(HIDDEN_NODE_CONNECTIONS), HiddenNodeConnections::BOTH);
    EXPECT_EQ(constraint(b, explicit_none), LayerConstraint::NONE);
    EXPECT_FALSE(b.store.node(explicit_none).properties.has(HIDDEN_NODE_CONNECTIONS));
    // The nodes that stay and those that are hidden both keep their order from the original list.
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes, (Nodes{only_first, both, explicit_none}));
    EXPECT_EQ(b.store.graph(b.graph).properties.get(ip::HIDDEN_NODES), (Nodes{s1, s2, t}));
    // The edge loses its end at the visible node and remembers that port in a property, which the
    // second step needs to reconnect it.
    EXPECT_FALSE(b.store.edge(e).target.has_value());
    EXPECT_TRUE(b.store.edge(e).properties.has(ip::ORIGINAL_OPPOSITE_PORT));
}

TEST(LayerConstraintProcessors, LayersRunSeparateLabelsRestLabelsSeparate) {
    LGraphBuilder b;
    const LNodeId s = b.node(), first = b.node(), middle = b.node(), last = b.node(), t = b.node();
    const LNodeId label_in = b.node({}, NodeType::LABEL), label_out = b.node({}, NodeType::LABEL);
    constrain(b, s, LayerConstraint::FIRST_SEPARATE);
    constrain(b, t, LayerConstraint::LAST_SEPARATE);
    constrain(b, first, LayerConstraint::FIRST);
    constrain(b, last, LayerConstraint::LAST);
    const LEdgeId hidden_edge = b.connect(s, middle);
    // Read before the first step, which clears the target of this edge.
    const LPortId middle_in = *b.store.edge(hidden_edge).target;
    const LEdgeId other = b.edge(b.port(middle), middle_in);  // listed before the reconnected edge
    // This label dummy has no incoming edge of its own, so it stands for a hidden FIRST_SEPARATE
    // node. That is why the FIRST node behind it passes the check and the dummy gets a layer in
    // front.
    b.connect(label_in, first);
    b.connect(last, label_out);
    b.connect(middle, t);
    EXPECT_EQ(pre_error(b), "");
    // All five remaining nodes go into one layer, so the order checked below comes from the second
    // step alone.
    layer_all(b);
    EXPECT_EQ(post_error(b), "");
    // First is moved to the end of the shared layer and last after it, which leaves middle in
    // front. The label dummies move out to layers between the separate nodes and the rest.
    EXPECT_EQ(layers(b), (std::vector<Nodes>{{s}, {label_in}, {middle, first, last}, {label_out}, {t}}));
    // The reconnected edge is appended at the end of the opposite port's list.
    EXPECT_EQ(b.store.port(middle_in).incoming_edges, (std::vector<LEdgeId>{other, hidden_edge}));
}

TEST(LayerConstraintPostprocessor, FirstAndLastNodesMoveToTheEnds) {
    LGraphBuilder b;
    const auto nodes = b.layers({2, 1, 2});
    constrain(b, nodes[0][0], LayerConstraint::FIRST);  // already first: moves to the end of its layer
    constrain(b, nodes[1][0], LayerConstraint::FIRST);  // empties its layer
    // Moving it to the end of its own layer puts it behind its neighbour, so the result is
    // nodes[2][1], nodes[2][0].
    constrain(b, nodes[2][0], LayerConstraint::LAST);
    EXPECT_EQ(post_error(b), "");
    EXPECT_EQ(layers(b), (std::vector<Nodes>{{nodes[0][1], nodes[0][0], nodes[1][0]}, {nodes[2][1], nodes[2][0]}}));
    // The node's own layer field has to agree with the list that now holds it.
    EXPECT_EQ(b.store.node(nodes[1][0]).layer, b.store.graph(b.graph).layers[0]);
}

TEST(LayerConstraintPostprocessor, OnlyFirstNodesEndInOneLayer) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[0][0], LayerConstraint::FIRST);
    constrain(b, nodes[1][0], LayerConstraint::FIRST);
    EXPECT_EQ(post_error(b), "");
    // The second layer runs empty and disappears, and no empty layer is added for the missing LAST
    // nodes.
    EXPECT_EQ(layers(b), (std::vector<Nodes>{{nodes[0][0], nodes[1][0]}}));
}

TEST(LayerConstraintPostprocessor, HiddenNodesComeBackWithoutLayers) {
    LGraphBuilder b;
    const LNodeId s = b.node(), t = b.node();
    constrain(b, s, LayerConstraint::FIRST_SEPARATE);
    constrain(b, t, LayerConstraint::LAST_SEPARATE);
    EXPECT_EQ(pre_error(b), "");
    // No layering runs in between, as both nodes are hidden. The step has to create their two
    // layers in a graph that has none, with no empty one between them.
    EXPECT_EQ(post_error(b), "");
    EXPECT_EQ(layers(b), (std::vector<Nodes>{{s}, {t}}));
}

TEST(LayerConstraintPostprocessor, EdgesAgainstTheConstraintsFail) {
    {
        LGraphBuilder b;
        const auto nodes = b.layers({1, 1});
        b.connect(nodes[0][0], nodes[1][0]);
        // The edge comes from an ordinary node that is still in the graph, so moving its target to
        // the front would turn it backwards.
        constrain(b, nodes[1][0], LayerConstraint::FIRST);
        EXPECT_EQ(post_error(b),
                  "Node has its layer constraint set to FIRST, but has at least one incoming edge that does not come "
                  "from a FIRST_SEPARATE node.");
    }
    {
        LGraphBuilder b;
        const auto nodes = b.layers({1, 1});
        b.connect(nodes[0][0], nodes[1][0]);
        constrain(b, nodes[0][0], LayerConstraint::LAST);
        EXPECT_EQ(post_error(b),
                  "Node has its layer constraint set to LAST, but has at least one outgoing edge that does not go to a "
                  "LAST_SEPARATE node.");
    }
}

TEST(LayerConstraintPostprocessor, LabelDummyOnAnEdgeFromANodeInTheGraphStandsForThatNode) {
    // Two FIRST nodes joined by a labelled edge: the label dummy does not stand for a hidden
    // FIRST_SEPARATE node, so the edge fails as it would without the label (and the mirror for LAST).
    struct Case {
        LayerConstraint constraint;
        const char* message;
    };
    const Case cases[] = {
        {LayerConstraint::FIRST,
         "Node has its layer constraint set to FIRST, but has at least one incoming edge that does not come from a "
         "FIRST_SEPARATE node."},
        {LayerConstraint::LAST,
         "Node has its layer constraint set to LAST, but has at least one outgoing edge that does not go to a "
         "LAST_SEPARATE node."},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const auto nodes = b.layers({1, 1, 1});
        // Turns the middle node into a label dummy whose two neighbours are both in the graph.
        // Under FIRST the edge into the last node fails, under LAST the edge out of the first.
        b.store.node(nodes[1][0]).node_type = NodeType::LABEL;
        b.connect(nodes[0][0], nodes[1][0]);
        b.connect(nodes[1][0], nodes[2][0]);
        constrain(b, nodes[0][0], c.constraint);
        constrain(b, nodes[2][0], c.constraint);
        EXPECT_EQ(post_error(b), c.message);
    }
}

}  // namespace
