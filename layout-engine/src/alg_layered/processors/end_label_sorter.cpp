// Reorders the end labels in the cell of every port where two or more edge ends carry end labels:
// the labels of one edge stay together, and the edges follow their source ports, then their target
// nodes, then their target ports in reverse order of a numbering of the graph.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "alg_layered/processors/end_label_sorter.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::end_label_sorter {

namespace ip = internal_properties;
using core::options_gen::EdgeLabelPlacement;

namespace {

// The labels of one edge in the order in which the cell held them. Sorting moves whole groups, so
// the labels of an edge cannot be separated or change places among themselves.
struct LabelGroup {
    std::vector<LLabelId> labels;
    LEdgeId edge;
};

// Stops at the first match, so an edge yields one true however many labels with that placement it
// carries. process adds the result as 0 or 1 and thereby counts edges, not labels.
bool has_label_with(LGraphArena& store, LEdgeId edge, EdgeLabelPlacement placement) {
    for (LLabelId l : store.edge(edge).labels) {
        if (store.label(l).properties.get(core::options_gen::EDGE_LABELS_PLACEMENT) == placement) return true;
    }
    return false;
}

// Nodes and ports numbered together, layer by layer.
void number_graph(LGraphArena& store, graph::LGraphId graph_id) {
    // Overwrites the id of the nodes and ports in the layers. A first node with two ports takes 0,
    // 1 and 2, and the next node takes 3, so comparing two port ids compares layer, then node,
    // then place in the port list.
    std::int32_t counter = 0;
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId n : store.layer(layer).nodes) {
            store.node(n).id = counter++;
            for (LPortId p : store.node(n).ports) store.port(p).id = counter++;
        }
    }
}

// Negative when a comes first.
int compare_label_groups(const LGraphArena& store, const LabelGroup& a, const LabelGroup& b) {
    const graph::LEdge& ea = store.edge(a.edge);
    const graph::LEdge& eb = store.edge(b.edge);
    // All four ends are checked before the optionals are dereferenced below. The ids compared
    // afterwards mean an order only once number_graph has run.
    if (!ea.source || !eb.source) fail("end label edge without source port");
    if (!ea.target || !eb.target) fail("end label edge without target port");
    const auto cmp = [](std::int32_t x, std::int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (int c = cmp(store.port(*ea.source).id, store.port(*eb.source).id); c != 0) return c;
    const std::int32_t na = store.node(store.edge_target_node(a.edge)).id;
    const std::int32_t nb = store.node(store.edge_target_node(b.edge)).id;
    if (int c = cmp(na, nb); c != 0) return c;
    // The arguments are swapped, which turns the order around: for targets numbered 8 (a) and 9
    // (b) this is cmp(9, 8) = 1, so the edge to port 9 comes first.
    return cmp(store.port(*eb.target).id, store.port(*ea.target).id);
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    // The numbering waits for the first port that needs sorting and then serves the rest of the
    // call. A graph without such a port keeps its node and port ids.
    bool numbered = false;
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId n : store.layer(layer).nodes) {
            if (store.node(n).node_type != graph::NodeType::NORMAL) continue;
            const EndLabelCells* stored = store.node(n).properties.find(ip::END_LABELS);
            if (!stored) continue;
            // Sorting works on a copy of the node's cells, which replaces the stored property
            // after the node's last port.
            EndLabelCells cells = *stored;
            bool changed = false;
            // The first cell of each port, found once per node.
            std::unordered_map<LPortId, std::size_t> cell_of_port;
            for (LPortId p : store.node(n).ports) {
                // Incoming edges count with their HEAD labels and outgoing ones with their TAIL
                // labels, the ends that lie at this port. One edge with three such labels gives 1,
                // and the port is skipped because a single group has nothing to be ordered
                // against.
                std::int32_t count = 0;
                for (LEdgeId e : store.port(p).incoming_edges) count += has_label_with(store, e, EdgeLabelPlacement::HEAD);
                for (LEdgeId e : store.port(p).outgoing_edges) count += has_label_with(store, e, EdgeLabelPlacement::TAIL);
                if (count < 2) continue;
                if (!numbered) {
                    number_graph(store, graph_id);
                    numbered = true;
                }
                changed = true;
                if (cell_of_port.empty()) {
                    // try_emplace leaves an existing entry alone, so the lowest index wins if a
                    // port occurs in more than one cell.
                    for (std::size_t i = 0; i < cells.cells.size(); ++i) cell_of_port.try_emplace(cells.cells[i].first, i);
                }
                // A port whose edges gained end labels after the cells were gathered has no cell to sort.
                const auto found = cell_of_port.find(p);
                if (found == cell_of_port.end()) continue;
                LabelCell& cell = cells.cells[found->second].second;
                std::vector<LabelGroup> groups;
                std::unordered_map<LEdgeId, std::size_t> group_of_edge;
                for (LLabelId l : cell.labels) {
                    // The cell is a flat list of labels from several edges, so the edge has to be
                    // read from the label itself.
                    const std::optional<LEdgeId> edge = store.label(l).properties.try_get(ip::END_LABEL_EDGE);
                    if (!edge) fail("end label without END_LABEL_EDGE");
                    // A new edge is mapped to groups.size(), the index that the push_back below
                    // fills. Labels a1, b1, a2 of edges a and b thus become the groups {a1, a2}
                    // and {b1}.
                    const auto [at, fresh] = group_of_edge.try_emplace(*edge, groups.size());
                    if (fresh) {
                        groups.push_back({{l}, *edge});
                    } else {
                        groups[at->second].labels.push_back(l);
                    }
                }
                // Stability matters for parallel edges between the same two ports: they compare
                // equal and keep the order in which the cell first named them.
                core::javacompat::stable_sort(std::span<LabelGroup>(groups), [&](const LabelGroup& a, const LabelGroup& b) {
                    return compare_label_groups(store, a, b) < 0;
                });
                // The groups hold every label id of the cell, so the list can be emptied and
                // refilled group by group without losing one.
                cell.labels.clear();
                for (const LabelGroup& g : groups) cell.labels.insert(cell.labels.end(), g.labels.begin(), g.labels.end());
            }
            if (changed) store.node(n).properties.set(ip::END_LABELS, std::move(cells));
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::end_label_sorter
