// Splitting a flat layered graph into its connected components before the pipeline runs, and
// placing the laid-out components next to each other again afterwards.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::components {

using SideSet = morvik::graph::EnumSet<core::options_gen::PortSide>;

struct ComponentsProcessor {
    // The graphs to lay out: the graph itself when it is not split (components not requested, or
    // external ports whose order is fixed), else one new graph per connected component in the order
    // of their first nodes. Each component carries every property of the graph but its minimum
    // size, its padding and, as EXT_PORT_CONNECTIONS, the sides of its external-port dummies. The
    // graph's own node list stays. Fails when components are to be ordered by model order.
    static std::expected<std::vector<graph::LGraphId>, std::string> split(graph::LGraphArena& store,
                                                                          graph::LGraphId graph);

    // Visits, depth first in preorder, every node reachable from `node` that LNode::id does not mark
    // yet (0 unvisited, 1 visited), appending it to `component` and the sides of the external-port
    // dummies met to `sides`. At each port the sources of its incoming edges come before the targets
    // of its outgoing ones. Runs on an explicit stack.
    static void dfs(graph::LGraphArena& store, graph::LNodeId node, std::vector<graph::LNodeId>& component,
                    SideSet& sides);

    // Places the laid-out components (reordered in place by the row placer), gives the target their
    // bounding size and the first component's properties, and moves every node back into the target.
    // Fails when the components compactor is asked for.
    static std::expected<void, std::string> combine(graph::LGraphArena& store, std::vector<graph::LGraphId>& components,
                                                    graph::LGraphId target);

    // The row placer's order: the higher priority sum (held in LGraph::id) first, compared by the
    // wrapped difference; on equal sums the smaller area in the total order of doubles.
    static bool sort_components(const graph::LGraphArena& store, graph::LGraphId a, graph::LGraphId b);

    // Shifts the graph's nodes, the bend points, stored junction points and labels of their outgoing
    // edges by (dx, dy). Ports, node labels and the graph's own fields stay.
    static void offset_graph(graph::LGraphArena& store, graph::LGraphId graph, double dx, double dy);

    // Shifts the source's content by the source's offset and hands its nodes to the destination
    // (appended to its layerless nodes). The source's node list and offset stay.
    static void move_graph(graph::LGraphArena& store, graph::LGraphId destination, graph::LGraphId source);
};

}  // namespace morvik::alg_layered::components
