// The layered spacing tables and the per-node spacing lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/individual_spacings.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::spacings;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;
using morvik::graph::IndividualSpacings;
using morvik::graph::Spacing;

// A cell points to the option that holds the spacing for a pair of node types; a null cell means
// that the pair has no spacing. Mirrored cells are counted separately, so an unordered pair of
// different types adds two.
std::size_t filled_cells(const SpacingTable& table) {
    std::size_t filled = 0;
    for (const auto& row : table) {
        for (const auto* cell : row) filled += cell != nullptr ? 1 : 0;
    }
    return filled;
}

// Compares the option pointers and not their values, so two different options with equal defaults
// still count as asymmetric.
bool symmetric(const SpacingTable& table) {
    for (std::size_t i = 0; i < NODE_TYPE_COUNT; ++i) {
        for (std::size_t j = 0; j < NODE_TYPE_COUNT; ++j) {
            if (table[i][j] != table[j][i]) return false;
        }
    }
    return true;
}

// Builds a new set of individual spacings holding just this option and stores it on the node, so
// an earlier override on the same node is lost, even one for another option.
void set_individual(LGraphArena& store, LNodeId n, const morvik::graph::Property<double>& option, double value) {
    IndividualSpacings individual;
    individual.properties.set(option, value);
    store.node(n).properties.set(copt::SPACING_INDIVIDUAL, individual);
}

TEST(LayeredSpacings, TablesAreSymmetricWithTheirFilledCells) {
    const Tables& t = tables();
    // Equal addresses show that both calls return the same table object, not a freshly built one.
    EXPECT_EQ(&t, &tables());
    EXPECT_EQ(filled_cells(t.between_layers), 18u);
    EXPECT_EQ(filled_cells(t.within_layer), 36u);
    EXPECT_TRUE(symmetric(t.between_layers));
    EXPECT_TRUE(symmetric(t.within_layer));
    const auto label = morvik::graph::ordinal(NodeType::LABEL);
    // This cell holds the core edge spacing even though the table is the one for neighbouring
    // layers; the label pair test further down checks the effect on a lookup.
    EXPECT_EQ(t.between_layers[label][label], &copt::SPACING_EDGE_EDGE);
}

// No spacing is set on the graph, so the values come from the options' defaults. A fresh builder
// per case keeps the pairs independent, and the bool selects the table: true for neighbouring
// layers, false for one layer.
TEST(LayeredSpacings, DefaultsPerPairOfNodeTypes) {
    struct Case {
        NodeType a;
        NodeType b;
        bool between_layers;
        double expected;
    };
    const Case cases[] = {
        {NodeType::NORMAL, NodeType::NORMAL, false, 20.0},
        {NodeType::NORMAL, NodeType::LONG_EDGE, true, 10.0},
        {NodeType::NORMAL, NodeType::NORMAL, true, 20.0},
        {NodeType::LABEL, NodeType::EXTERNAL_PORT, false, 1.0},
        {NodeType::EXTERNAL_PORT, NodeType::EXTERNAL_PORT, false, 10.0},
        {NodeType::NORTH_SOUTH_PORT, NodeType::LABEL, false, 5.0},
        {NodeType::LONG_EDGE, NodeType::LONG_EDGE, false, 10.0},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LNodeId a = b.node({}, c.a);
        const LNodeId n = b.node({}, c.b);
        const SpacingTable& table = c.between_layers ? tables().between_layers : tables().within_layer;
        EXPECT_EQ(local_spacing(b.store, a, n, table), c.expected)
            << morvik::graph::enum_name(c.a) << " " << morvik::graph::enum_name(c.b) << " " << c.between_layers;
    }
}

TEST(LayeredSpacings, BreakingPointKeepsTheEdgeNodeSpacingFromPortDummiesInItsLayer) {
    for (const NodeType other : {NodeType::NORTH_SOUTH_PORT, NodeType::EXTERNAL_PORT, NodeType::LONG_EDGE}) {
        LGraphBuilder b;
        // The two options get different values, so the result tells which one was read: 7 for edge
        // to node, 3 for edge to edge. Both argument orders are asked because the lookup goes by
        // row and column.
        b.store.graph(b.graph).properties.set(copt::SPACING_EDGE_NODE, 7.0);
        b.store.graph(b.graph).properties.set(copt::SPACING_EDGE_EDGE, 3.0);
        const LNodeId bp = b.node({}, NodeType::BREAKING_POINT);
        const LNodeId n = b.node({}, other);
        EXPECT_EQ(local_spacing(b.store, bp, n, tables().within_layer), 7.0) << morvik::graph::enum_name(other);
        EXPECT_EQ(local_spacing(b.store, n, bp, tables().within_layer), 7.0) << morvik::graph::enum_name(other);
    }
}

TEST(LayeredSpacings, LabelPairBetweenLayersFollowsTheCoreEdgeEdgeSpacing) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(copt::SPACING_EDGE_EDGE, 7.0);
    // Set to a value that would stand out if the lookup used the layered option in place of the
    // core one.
    b.store.graph(b.graph).properties.set(lopt::SPACING_EDGE_EDGE_BETWEEN_LAYERS, 99.0);
    const LNodeId a = b.node({}, NodeType::LABEL);
    const LNodeId c = b.node({}, NodeType::LABEL);
    EXPECT_EQ(local_spacing(b.store, a, c, tables().between_layers), 7.0);
}

// Each node contributes its own value, or the graph's if it has none, and the larger one wins: 30
// from a and 50 from c give 50 in either order.
TEST(LayeredSpacings, IndividualOverrideAndTheLargerValue) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(copt::SPACING_NODE_NODE, 30.0);
    const LNodeId a = b.node();
    const LNodeId c = b.node();
    EXPECT_EQ(local_spacing(b.store, a, c, tables().within_layer), 30.0);
    set_individual(b.store, c, copt::SPACING_NODE_NODE, 50.0);
    EXPECT_EQ(local_spacing(b.store, a, c, tables().within_layer), 50.0);
    EXPECT_EQ(local_spacing(b.store, c, a, tables().within_layer), 50.0);
    // The override on c does not reach a, which still reads the graph's 30.
    EXPECT_EQ(get_individual_or_default(b.store, a, copt::SPACING_NODE_NODE), 30.0);
    // An override of another option leaves the graph's value in force.
    set_individual(b.store, c, copt::SPACING_EDGE_NODE, 50.0);
    // Setting the second override replaced the first, so c no longer has 50 for this option and
    // both nodes fall back to 30.
    EXPECT_EQ(local_spacing(b.store, a, c, tables().within_layer), 30.0);
}

// With NaN on one side the other node's value counts, here the default of 20. Both orders are
// asked because a maximum made from a plain comparison can depend on which argument is the NaN.
// With NaN on both sides nothing else remains to return.
TEST(LayeredSpacings, NotANumberIsPassedOver) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LGraphBuilder b;
    const LNodeId a = b.node();
    const LNodeId c = b.node();
    set_individual(b.store, a, copt::SPACING_NODE_NODE, nan);
    EXPECT_EQ(local_spacing(b.store, a, c, tables().within_layer), 20.0);
    EXPECT_EQ(local_spacing(b.store, c, a, tables().within_layer), 20.0);
    set_individual(b.store, c, copt::SPACING_NODE_NODE, nan);
    EXPECT_TRUE(std::isnan(local_spacing(b.store, a, c, tables().within_layer)));
}

TEST(LayeredSpacings, NodeInALayerReadsTheLayersGraph) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(copt::SPACING_EDGE_NODE, 4.0);
    const LayerId l = b.layer();
    const LNodeId a = b.node_in(l);
    const LNodeId c = b.node_in(l, {}, NodeType::LONG_EDGE);
    // From here a can reach the graph, and so the 4.0 set on it, only through its layer. Once the
    // layer is taken away as well, the lookup has no source of defaults and aborts.
    b.store.node(a).graph.reset();
    EXPECT_EQ(local_spacing(b.store, a, c, tables().within_layer), 4.0);
    b.store.node_set_layer(a, std::nullopt);
    EXPECT_EQ(abort_text([&] { local_spacing(b.store, a, c, tables().within_layer); }),
              "node neither in graph nor in layer");
}

// Both calls ask for a pair whose cell is null. The message keeps the order of the arguments
// although the tables are symmetric, so it points back to the call.
TEST(LayeredSpacings, PairWithoutCellAbortsNamingTheFirstNodeFirst) {
    LGraphBuilder b;
    const LNodeId p = b.node({}, NodeType::PLACEHOLDER);
    const LNodeId n = b.node();
    const LNodeId ns = b.node({}, NodeType::NORTH_SOUTH_PORT);
    EXPECT_EQ(abort_text([&] { local_spacing(b.store, p, n, tables().within_layer); }),
              "unspecified spacing between PLACEHOLDER and NORMAL");
    EXPECT_EQ(abort_text([&] { local_spacing(b.store, n, ns, tables().between_layers); }),
              "unspecified spacing between NORMAL and NORTH_SOUTH_PORT");
}

// The lookup changes the graph: reading an option that is not set stores its default there, as the
// two checks with has() around the call show. The node's individual value still takes precedence
// over the stored one afterwards.
TEST(LayeredSpacings, SpacingValuedDefaultIsStoredInTheGraph) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    EXPECT_FALSE(b.store.graph(b.graph).properties.has(copt::SPACING_PORTS_SURROUNDING));
    const std::optional<Spacing> read = get_individual_or_default(b.store, n, copt::SPACING_PORTS_SURROUNDING);
    ASSERT_TRUE(read);
    EXPECT_TRUE(b.store.graph(b.graph).properties.has(copt::SPACING_PORTS_SURROUNDING));
    IndividualSpacings individual;
    individual.properties.set(copt::SPACING_PORTS_SURROUNDING, Spacing{1, 2, 3, 4});
    b.store.node(n).properties.set(copt::SPACING_INDIVIDUAL, individual);
    EXPECT_EQ(get_individual_or_default(b.store, n, copt::SPACING_PORTS_SURROUNDING), (Spacing{1, 2, 3, 4}));
}

}  // namespace
