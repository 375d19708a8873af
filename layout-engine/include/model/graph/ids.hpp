// Ids of the arena graph's records and the two tagged ids that name an element of one of several kinds.
#pragma once

#include <cstdint>
#include <string>

#include "graph/id.hpp"

namespace morvik::graph {

struct NodeTag { static constexpr const char* name = "NodeId"; };
struct PortTag { static constexpr const char* name = "PortId"; };
struct EdgeTag { static constexpr const char* name = "EdgeId"; };
struct LabelTag { static constexpr const char* name = "LabelId"; };
struct SectionTag { static constexpr const char* name = "SectionId"; };

// Each kind of record is numbered from 0 in creation order. Build one with `NodeId{3}`.
using NodeId = Id<NodeTag>;
using PortId = Id<PortTag>;
using EdgeId = Id<EdgeTag>;
using LabelId = Id<LabelTag>;
using SectionId = Id<SectionTag>;

// An edge end (or a section end): a node (tag 0) or a port (tag 1).
struct ShapeId {
    enum class Kind : std::uint8_t { Node = 0, Port = 1 };

    Kind kind = Kind::Node;
    std::uint32_t id = 0;

    static constexpr ShapeId node(NodeId n) noexcept { return {Kind::Node, n.value}; }
    static constexpr ShapeId port(PortId p) noexcept { return {Kind::Port, p.value}; }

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

    static constexpr LabelParent node(NodeId n) noexcept { return {Kind::Node, n.value}; }
    static constexpr LabelParent port(PortId p) noexcept { return {Kind::Port, p.value}; }
    static constexpr LabelParent edge(EdgeId e) noexcept { return {Kind::Edge, e.value}; }
    static constexpr LabelParent label(LabelId l) noexcept { return {Kind::Label, l.value}; }

    constexpr NodeId as_node() const noexcept { return NodeId{id}; }
    constexpr PortId as_port() const noexcept { return PortId{id}; }
    constexpr EdgeId as_edge() const noexcept { return EdgeId{id}; }
    constexpr LabelId as_label() const noexcept { return LabelId{id}; }

    friend constexpr bool operator==(const LabelParent&, const LabelParent&) = default;
};

}  // namespace morvik::graph
