// Writes the laid-out arena graph back as an RUV JSON value.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <optional>
#include <vector>

#include "core/data/layout_meta_data_registry.hpp"
#include "graph/ids.hpp"
#include "graph/property_map.hpp"
#include "graph/ruv_graph.hpp"
#include "json/value.hpp"

namespace morvik::core::json {

// Lives for one export. Every node, port, edge and section is written with an identifier unique
// within its kind: its own one, or a generated "n0", "p0", "e0", "s0" ..., with "_" appended while
// the text is taken. Labels keep their identifiers and get none generated.
class JsonExporter {
public:
    // The engine's settings: positions and sizes always written, layout always written, options
    // unknown to the registry left out.
    struct Settings {
        bool omit_zero_positions = false;
        bool omit_zero_dimension = false;
        bool omit_layout = false;
        bool omit_unknown_layout_options = true;
    };

    explicit JsonExporter(const data::LayoutMetaDataRegistry& registry) : registry_(registry) {}
    JsonExporter(const data::LayoutMetaDataRegistry& registry, Settings settings)
        : registry_(registry), settings_(settings) {}

    // The whole graph: the root node's object with everything nested in it, edges included.
    ::morvik::json::Value export_graph(const graph::RuvGraph& graph);

    // The object of a node with its labels, ports and descendants, but without edges; assigns the
    // identifiers of the node, its ports and its descendants in depth-first pre-order.
    ::morvik::json::Value transform_node(const graph::RuvGraph& graph, graph::NodeId node);
    // Adds "edges" to the node's object and to the objects of its descendants. Each node gets the
    // edges it contains; the root also gets the edges that no node contains (its self loops).
    void transform_edges(const graph::RuvGraph& graph, graph::NodeId node, ::morvik::json::Value& node_object);

    ::morvik::json::Value transform_port(const graph::RuvGraph& graph, graph::PortId port);
    ::morvik::json::Value transform_label(const graph::RuvGraph& graph, graph::LabelId label);
    ::morvik::json::Value transform_edge(const graph::RuvGraph& graph, graph::EdgeId edge);
    ::morvik::json::Value transform_section(const graph::RuvGraph& graph, graph::SectionId section);

    // Adds "layoutOptions" when the map holds any entry (an empty object when all are left out).
    void transform_properties(const graph::PropertyMap& properties, ::morvik::json::Object& object) const;
    // Adds "x", "y", "width", "height" as the settings say.
    void transfer_shape_layout(::morvik::json::Object& object, double x, double y, double width, double height) const;

private:
    enum Kind { NODES, PORTS, EDGES, SECTIONS };
    std::string assign_id(const std::optional<std::string>& identifier, Kind kind);
    // The written identifier of a node, port or section, assigned now when it has none yet.
    const std::string& node_id(const graph::RuvGraph& graph, graph::NodeId node);
    const std::string& port_id(const graph::RuvGraph& graph, graph::PortId port);
    const std::string& section_id(const graph::RuvGraph& graph, graph::SectionId section);
    bool is_written_option(std::string_view id) const;
    std::string shape_id(const graph::RuvGraph& graph, graph::ShapeId shape) const;

    const data::LayoutMetaDataRegistry& registry_;
    Settings settings_{};
    // The written identifiers of nodes, ports and sections, by index; empty until assigned.
    std::vector<std::optional<std::string>> node_ids_;
    std::vector<std::optional<std::string>> port_ids_;
    std::vector<std::optional<std::string>> section_ids_;
    // Per kind, every identifier written so far, each with the number k of appended underscores
    // known to be taken from it on (the text itself and the texts with 1 to k - 1 underscores
    // are all written), so that a repeated identifier does not try the same texts again.
    std::unordered_map<std::string, std::size_t> used_[4];
    std::uint64_t counters_[4] = {0, 0, 0, 0};
};

}  // namespace morvik::core::json
