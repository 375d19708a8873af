/*
 * Holds the port sorting and the compiled arena-graph instances of the sizing and padding
 * templates.
 */
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"

namespace morvik::alg_common::nodespacing {

using core::adapters::RuvGraphAdapter;

// Touches the port lists only; execute_node_micro_layout calls it before sizing.
void sort_port_lists(RuvGraphAdapter& adapter) {
    for (graph::NodeId node : adapter.nodes()) adapter.sort_port_list(node);
}

// These signatures must match the extern declarations in the header, or callers fail to link.
template std::expected<graph::KVector, std::string> process_node_size<RuvGraphAdapter>(RuvGraphAdapter&, graph::NodeId,
                                                                                       bool, bool,
                                                                                       InheritedSpacings*);
template std::expected<void, std::string> calculate_label_and_node_sizes<RuvGraphAdapter>(RuvGraphAdapter&);
template std::expected<graph::Spacing, std::string> compute_inside_node_label_padding<RuvGraphAdapter>(
    RuvGraphAdapter&, graph::NodeId, core::options_gen::Direction);

}  // namespace morvik::alg_common::nodespacing
