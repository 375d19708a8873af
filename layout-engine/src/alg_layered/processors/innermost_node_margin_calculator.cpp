// The margins of every node in the layers, from its labels, ports and port labels (edge end labels
// are left to the end label processors).
#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/lgraph_adapters/lgraph_adapter.hpp"
#include "alg_layered/processors/innermost_node_margin_calculator.hpp"

namespace morvik::alg_layered::processors::innermost_node_margin_calculator {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    lgraph_adapters::LGraphAdapter adapter(store, graph_id, lgraph_adapters::AnyNode{}, false, false);
    const alg_common::nodespacing::NodeMarginCalculator calculator{true, true, true, false};
    calculator.process(adapter);
    return {};
}

}  // namespace morvik::alg_layered::processors::innermost_node_margin_calculator
