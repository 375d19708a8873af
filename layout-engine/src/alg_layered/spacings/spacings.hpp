// The gaps the layered algorithm keeps between two nodes, by the kinds of the two nodes: one table
// for gaps between layers and one for gaps within a layer, each naming the spacing option that
// applies to a pair of node types (or none). Both tables are constant data.
#pragma once

#include <array>
#include <optional>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/graph/node_type.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::spacings {

inline constexpr std::size_t NODE_TYPE_COUNT = 8;

// Cells indexed by the NodeType ordinals of the first and the second node; null where the pair
// has no defined spacing.
using SpacingTable = std::array<std::array<const morvik::graph::Property<double>*, NODE_TYPE_COUNT>, NODE_TYPE_COUNT>;

struct Tables {
    SpacingTable between_layers;
    SpacingTable within_layer;
};

// The shared tables.
const Tables& tables() noexcept;

// The spacing to keep between the two nodes: the larger of the table cell's option read for each
// node (a node without a value counts 0; a NaN operand is passed over). A pair without a cell
// aborts with "unspecified spacing between A and B", the first node's type named first.
double local_spacing(const graph::LGraphArena& store, graph::LNodeId a, graph::LNodeId b, const SpacingTable& table);

// The node's individual override of the option when it holds one of the option's type, else the
// value of the node's graph (its own, else its layer's): the stored value or the default. A node in
// no graph and no layer aborts with "node neither in graph nor in layer".
std::optional<double> get_individual_or_default(const graph::LGraphArena& store, graph::LNodeId node,
                                                const morvik::graph::Property<double>& option);
// The same for a Spacing-valued option; a default read from the graph is stored in its map.
std::optional<morvik::graph::Spacing> get_individual_or_default(
    graph::LGraphArena& store, graph::LNodeId node, const morvik::graph::Property<morvik::graph::Spacing>& option);

}  // namespace morvik::alg_layered::spacings
