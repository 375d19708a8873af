// Writes the laid-out arena graph back as RUV JSON text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/layout_meta_data_registry.hpp"
#include "graph/ids.hpp"
#include "graph/property_map.hpp"
#include "graph/ruv_graph.hpp"
#include "json/value.hpp"

namespace morvik::json {
class Writer;
}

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

    // The whole graph as compact JSON text, appended to `out`: the root node's object with everything
    // nested in it, edges included. Each node's object lists "id", "labels", "ports", "children",
    // "layoutOptions", "individualSpacings", the geometry and finally "edges": the edges it contains
    // (the root also gets the edges that no node contains, its self loops).
    void write_graph(const graph::RuvGraph& graph, std::string& out);
    // The text alone; `expected_size` bytes are reserved up front (a laid-out graph's text is
    // about as long as the text it was read from).
    std::string export_text(const graph::RuvGraph& graph, std::size_t expected_size = 0);
    // The same document as a JSON value.
    ::morvik::json::Value export_graph(const graph::RuvGraph& graph);

private:
    enum Kind { NODES, PORTS, EDGES, SECTIONS };
    // Writes the identifier into `slot`, which keeps its place for the rest of the export (the
    // table of taken texts refers to it).
    void assign_id_into(const std::optional<std::string>& identifier, Kind kind, std::string& slot);
    // Identifiers of every node and port (depth-first pre-order, each node's ports right after the
    // node), then of the edges and sections in the order their nodes are visited.
    void assign_ids(const graph::RuvGraph& graph);
    // The written identifier of a section, assigned now when it has none yet.
    const std::string& section_id(const graph::RuvGraph& graph, graph::SectionId section);
    // The edges written in a node's object: those it contains and, for the root, the ones that no
    // node contains.
    template <class Visit>
    void for_each_written_edge(const graph::RuvGraph& graph, graph::NodeId node, Visit&& visit) const;
    bool is_written_option(std::string_view id) const;
    const std::string& shape_id(const graph::RuvGraph& graph, graph::ShapeId shape) const;

    void write_node_head(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::NodeId node);
    void write_node_tail(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::NodeId node);
    void write_port(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::PortId port);
    void write_label(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::LabelId label);
    void write_labels(::morvik::json::Writer& w, const graph::RuvGraph& graph, const std::vector<graph::LabelId>& labels);
    void write_edge(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::EdgeId edge, const std::string& id);
    void write_section(::morvik::json::Writer& w, const graph::RuvGraph& graph, graph::SectionId section);
    // "layoutOptions" when the map holds any entry (an empty object when all are left out).
    void write_properties(::morvik::json::Writer& w, const graph::PropertyMap& properties);
    // "x", "y", "width", "height" as the settings say.
    void write_shape_layout(::morvik::json::Writer& w, double x, double y, double width, double height) const;

    const data::LayoutMetaDataRegistry& registry_;
    Settings settings_{};
    // The written identifiers of nodes, ports and sections, by index; empty until assigned.
    std::vector<std::optional<std::string>> node_ids_;
    std::vector<std::optional<std::string>> port_ids_;
    std::vector<std::optional<std::string>> section_ids_;
    // The identifiers of the written edges in the order their nodes are visited (pre-order), and
    // per node index where its edges start in that list.
    std::deque<std::string> edge_ids_;
    std::vector<std::size_t> edge_id_start_;
    // Per kind, every identifier written so far, each with the number k of appended underscores
    // known to be taken from it on (the text itself and the texts with 1 to k - 1 underscores
    // are all written), so that a repeated identifier does not try the same texts again.
    // An open-addressing table of texts that live in the identifier slots above (no copies).
    class TakenTexts {
    public:
        void reserve(std::size_t count);
        // The count stored with the text, inserted as 0 when the text is new (then `inserted`).
        std::size_t& find_or_insert(std::string_view text, bool& inserted);
        bool contains(std::string_view text) const;

    private:
        struct Slot {
            std::string_view text;
            std::size_t taken = 0;
            bool used = false;
        };
        std::size_t index_of(std::string_view text) const;
        void grow();
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };
    TakenTexts used_[4];
    // Per option key: whether it is written, its written name, and the last value written under
    // it with that value's written text (most elements carry the same defaults).
    struct OptionText {
        enum : std::uint8_t { UNKNOWN, WRITTEN, LEFT_OUT } state = UNKNOWN;
        std::string key;
        graph::PropValue last;
        std::string last_text;
    };
    std::vector<OptionText> option_texts_;
    OptionText& option_text(graph::KeyId key);
    std::uint64_t counters_[4] = {0, 0, 0, 0};
};

}  // namespace morvik::core::json
