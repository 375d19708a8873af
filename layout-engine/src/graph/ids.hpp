// Ids of the arena graph's records and the two tagged ids that name an element of one of several kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace morvik::graph {

// Each kind of record is numbered from 0 in creation order; distinct types keep a port id from being
// passed where a node id is expected. Build one with `NodeId{3}`.
enum class NodeId : std::uint32_t {};
enum class PortId : std::uint32_t {};
enum class EdgeId : std::uint32_t {};
enum class LabelId : std::uint32_t {};
enum class SectionId : std::uint32_t {};

// The array position an id stands for.
template <class Id>
    requires std::is_enum_v<Id>
constexpr std::size_t to_index(Id id) noexcept {
    return static_cast<std::size_t>(std::to_underlying(id));
}

// An id from an array position; the caller guarantees the position fits 32 bits.
template <class Id>
    requires std::is_enum_v<Id>
constexpr Id from_index(std::size_t index) noexcept {
    return static_cast<Id>(static_cast<std::underlying_type_t<Id>>(index));
}

// Debug forms: the type name followed by the number in parentheses, e.g. "NodeId(3)".
std::string debug_text(NodeId id);
std::string debug_text(PortId id);
std::string debug_text(EdgeId id);
std::string debug_text(LabelId id);
std::string debug_text(SectionId id);

// An edge end (or a section end): a node (tag 0) or a port (tag 1).
struct ShapeId {
    enum class Kind : std::uint8_t { Node = 0, Port = 1 };

    Kind kind = Kind::Node;
    std::uint32_t id = 0;

    static constexpr ShapeId node(NodeId n) noexcept { return {Kind::Node, std::to_underlying(n)}; }
    static constexpr ShapeId port(PortId p) noexcept { return {Kind::Port, std::to_underlying(p)}; }

    constexpr bool is_node() const noexcept { return kind == Kind::Node; }
    constexpr bool is_port() const noexcept { return kind == Kind::Port; }
    // Only meaningful for the matching kind.
    constexpr NodeId as_node() const noexcept { return NodeId{id}; }
    constexpr PortId as_port() const noexcept { return PortId{id}; }

    friend constexpr bool operator==(const ShapeId&, const ShapeId&) = default;
};

std::string debug_text(ShapeId id);

// The owner of a label: a node (tag 0), a port (tag 1), an edge (tag 2) or another label (tag 3).
struct LabelParent {
    enum class Kind : std::uint8_t { Node = 0, Port = 1, Edge = 2, Label = 3 };

    Kind kind = Kind::Node;
    std::uint32_t id = 0;

    static constexpr LabelParent node(NodeId n) noexcept { return {Kind::Node, std::to_underlying(n)}; }
    static constexpr LabelParent port(PortId p) noexcept { return {Kind::Port, std::to_underlying(p)}; }
    static constexpr LabelParent edge(EdgeId e) noexcept { return {Kind::Edge, std::to_underlying(e)}; }
    static constexpr LabelParent label(LabelId l) noexcept { return {Kind::Label, std::to_underlying(l)}; }

    constexpr NodeId as_node() const noexcept { return NodeId{id}; }
    constexpr PortId as_port() const noexcept { return PortId{id}; }
    constexpr EdgeId as_edge() const noexcept { return EdgeId{id}; }
    constexpr LabelId as_label() const noexcept { return LabelId{id}; }

    friend constexpr bool operator==(const LabelParent&, const LabelParent&) = default;
};

}  // namespace morvik::graph
