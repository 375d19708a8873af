/*
 * Turns a pair of nodes into the gap between them. The two node types pick a table cell, the cell
 * points to a spacing option, and that option is then resolved separately for each node, with the
 * larger value winning. Because the tables hold pointers to options and not numbers, they stay
 * constant while the values can differ by graph and by node.
 */
#include "alg_layered/spacings/spacings.hpp"

#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/individual_spacings.hpp"

namespace morvik::alg_layered::spacings {

namespace {

using morvik::graph::Property;
using morvik::graph::PropertyMap;
namespace copt = core::options_gen;
namespace lopt = options_gen;

// Short names that keep the table rows aligned. The between-layers table also uses two of the core
// options, LPH and EE.
constexpr const Property<double>* NN_BL = &lopt::SPACING_NODE_NODE_BETWEEN_LAYERS;
constexpr const Property<double>* EN_BL = &lopt::SPACING_EDGE_NODE_BETWEEN_LAYERS;
constexpr const Property<double>* EE_BL = &lopt::SPACING_EDGE_EDGE_BETWEEN_LAYERS;
constexpr const Property<double>* NN = &copt::SPACING_NODE_NODE;
constexpr const Property<double>* EN = &copt::SPACING_EDGE_NODE;
constexpr const Property<double>* EE = &copt::SPACING_EDGE_EDGE;
constexpr const Property<double>* PP = &copt::SPACING_PORT_PORT;
constexpr const Property<double>* LN = &copt::SPACING_LABEL_NODE;
constexpr const Property<double>* LPH = &copt::SPACING_LABEL_PORT_HORIZONTAL;
constexpr const Property<double>* LPV = &copt::SPACING_LABEL_PORT_VERTICAL;
// Marks a pair without a defined spacing; local_spacing fails when it meets one.
constexpr const Property<double>* NO = nullptr;

// Rows and columns: NORMAL, LONG_EDGE, EXTERNAL_PORT, NORTH_SOUTH_PORT, LABEL, BREAKING_POINT,
// PLACEHOLDER, NONSHIFTING_PLACEHOLDER. A pair of label dummies between layers keeps the plain
// edge-edge spacing. Within a layer a breaking point keeps the edge-node spacing from a north/south
// port dummy and from an external port dummy, as it does from a long-edge dummy: multi-edge
// wrapping puts breaking points into layers that hold such dummies.
constexpr Tables TABLES{
    SpacingTable{{
        {NN_BL, EN_BL, NO, NO, NN_BL, EN_BL, NO, NO},
        {EN_BL, EE_BL, NO, NO, EN_BL, EN_BL, NO, NO},
        {NO, NO, NO, NO, LPH, NO, NO, NO},
        {NO, NO, NO, NO, NO, NO, NO, NO},
        {NN_BL, EN_BL, LPH, NO, EE, EN_BL, NO, NO},
        {EN_BL, EN_BL, NO, NO, EN_BL, EE_BL, NO, NO},
        {NO, NO, NO, NO, NO, NO, NO, NO},
        {NO, NO, NO, NO, NO, NO, NO, NO},
    }},
    SpacingTable{{
        {NN, EN, EN, EN, NN, EN, NO, NO},
        {EN, EE, EE, EE, EN, EN, NO, NO},
        {EN, EE, PP, EE, LPV, EN, NO, NO},
        {EN, EE, EE, EE, LN, EN, NO, NO},
        {NN, EN, LPV, LN, EE, EN, NO, NO},
        {EN, EN, EN, EN, EN, EE, NO, NO},
        {NO, NO, NO, NO, NO, NO, NO, NO},
        {NO, NO, NO, NO, NO, NO, NO, NO},
    }},
};

// The tables are indexed by type ordinal, so a node type added without growing them would be read
// past their end. This checks the count only; rows and columns must still follow the order of the
// enumeration.
static_assert(morvik::graph::enum_count<graph::NodeType>() == NODE_TYPE_COUNT);

// Gives null both when the node has no individual spacings and when those lack this option. The
// pointer leads into the node's own properties, so the callers copy the value at once.
template <class T>
const T* individual_value(const PropertyMap& node_options, const Property<T>& option) {
    const morvik::graph::IndividualSpacings* individual = node_options.find(copt::SPACING_INDIVIDUAL);
    return individual != nullptr ? individual->properties.find(option) : nullptr;
}

}  // namespace

const Tables& tables() noexcept { return TABLES; }

// For a NORMAL and a LONG_EDGE node within a layer the cell is EN, the edge-node spacing. If the
// first node overrides it with 10 and the second node's graph says 20, the result is 20, so an
// override on one node can widen the gap but cannot push it below the other node's value.
double local_spacing(const graph::LGraphArena& store, graph::LNodeId a, graph::LNodeId b, const SpacingTable& table) {
    const graph::NodeType type_a = store.node(a).node_type;
    const graph::NodeType type_b = store.node(b).node_type;
    // Both tables are symmetric, so swapping the nodes picks the same option.
    const Property<double>* option = table[morvik::graph::ordinal(type_a)][morvik::graph::ordinal(type_b)];
    if (option == nullptr) {
        fail("unspecified spacing between " + std::string(morvik::graph::enum_name(type_a)) + " and " +
             std::string(morvik::graph::enum_name(type_b)));
    }
    const double value_a = get_individual_or_default(store, a, *option).value_or(0.0);
    const double value_b = get_individual_or_default(store, b, *option).value_or(0.0);
    return core::duvaved::max_ignoring_nan(value_b, value_a);  // a when greater, else b
}

// An override wins even when it is smaller than the graph's value or zero, because only its
// presence is tested.
std::optional<double> get_individual_or_default(const graph::LGraphArena& store, graph::LNodeId node,
                                                const Property<double>& option) {
    if (const double* individual = individual_value(store.node(node).properties, option)) return *individual;
    return store.graph(store.node_owning_graph(node)).properties.get_opt(option);
}

// Needs a mutable store because the graph lookup may write the default into the graph's map; the
// node's override is only read.
std::optional<morvik::graph::Spacing> get_individual_or_default(graph::LGraphArena& store, graph::LNodeId node,
                                                                const Property<morvik::graph::Spacing>& option) {
    if (const morvik::graph::Spacing* individual = individual_value(store.node(node).properties, option)) {
        return *individual;
    }
    return store.graph(store.node_owning_graph(node)).properties.get_opt(option);
}

}  // namespace morvik::alg_layered::spacings
