// Reads one parsed RUV JSON document into the arena graph.
#pragma once

#include <expected>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/layout_meta_data_registry.hpp"
#include "graph/ids.hpp"
#include "graph/property_map.hpp"
#include "graph/ruv_graph.hpp"
#include "json/compact.hpp"
#include "json/value.hpp"

namespace morvik::core::json {

// The members of one element object that the reader uses (defined with the reader).
struct ElementFields;

// Lives for one import. Nodes are read first, edges afterwards, so that an edge can name any node
// or port of the document. A later element with an identifier already seen replaces the earlier one
// in its map (both stay in the graph).
class JsonImporter {
public:
    explicit JsonImporter(const data::LayoutMetaDataRegistry& registry) : registry_(registry) {}

    // A new graph whose root is the document's root object, or the first error met.
    std::expected<graph::RuvGraph, std::string> import_graph(const ::morvik::json::CompactValue& document);
    // The same from a built value (read back through its text).
    std::expected<graph::RuvGraph, std::string> import_graph(const ::morvik::json::Value& document);

    // Reads a node object into the existing node and creates its ports, labels and descendants,
    // nodes in depth-first pre-order of the document.
    std::expected<void, std::string> fill_node(graph::RuvGraph& graph, graph::NodeId node,
                                               const ::morvik::json::CompactObject& object);
    // Reads the "edges" of the node object and then those of its descendants, in pre-order.
    std::expected<void, std::string> transform_edges(graph::RuvGraph& graph, graph::NodeId node,
                                                     const ::morvik::json::CompactObject& object);
    // Reads the "labels" of a node, port or edge object.
    void transform_labels(graph::RuvGraph& graph, graph::LabelParent parent, const ::morvik::json::CompactObject& object);
    // Reads "layoutOptions" (or, without it, "properties") into the property map.
    void transform_properties(graph::PropertyMap& properties, const ::morvik::json::CompactObject& object) const;

private:
    // The node object's own part: identifier, options, spacings, geometry, ports and labels.
    std::expected<void, std::string> fill_node_self(graph::RuvGraph& graph, graph::NodeId node,
                                                    const ElementFields& fields);
    void read_labels(graph::RuvGraph& graph, graph::LabelParent parent, const ::morvik::json::CompactValue* labels);
    std::expected<void, std::string> transform_edge(graph::RuvGraph& graph, graph::NodeId node,
                                                    const ::morvik::json::CompactObject& object);
    void transform_option_entries(graph::PropertyMap& properties, const ::morvik::json::CompactObject& options) const;
    std::optional<graph::ShapeId> find_shape(const graph::RuvGraph& graph, std::string_view id) const;

    // Lookups by a text view, without making a string of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    template <class T>
    using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

    // The elements of one kind by identifier text: an open-addressing table of element ids whose
    // texts are the elements' own identifiers in the graph (no copies). A later element with the
    // same text takes the entry over.
    template <class Id>
    class IdTable {
    public:
        void reserve(std::size_t count);
        std::optional<Id> find(const graph::RuvGraph& graph, std::string_view text) const;
        void insert_or_assign(const graph::RuvGraph& graph, std::string_view text, Id id);

    private:
        static constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;
        struct Slot {
            std::size_t hash = 0;
            std::uint32_t id = EMPTY;
        };
        std::size_t index_of(const graph::RuvGraph& graph, std::string_view text, std::size_t hash) const;
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };

    IdTable<graph::NodeId> node_map_;
    IdTable<graph::PortId> port_map_;
    const data::LayoutMetaDataRegistry& registry_;
    // Option texts are read once per distinct key and once per distinct (option, value text): the
    // option a key names (null: none) with its interned identifier, and the value a text gives
    // (null: none), copied per element.
    struct KnownOption {
        const data::OptionData* option = nullptr;
        graph::KeyId key = 0;
    };
    mutable TextMap<KnownOption> option_by_key_;
    mutable TextMap<std::unique_ptr<graph::PropValue>> value_by_text_;
};

}  // namespace morvik::core::json
