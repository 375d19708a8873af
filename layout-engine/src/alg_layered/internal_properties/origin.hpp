// What a layered element stands for: an element of the input graph (Node, Port, Edge, Label) or,
// for dummies made from layered elements, a layered element (LEdge, LNode, LPort).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "alg_layered/graph/ids.hpp"
#include "graph/ids.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::internal_properties {

MORVIK_RUV_ENUM(OriginKind, Node, Port, Edge, Label, LEdge, LNode, LPort)

struct Origin {
    OriginKind kind = OriginKind::Node;
    std::uint32_t id = 0;

    static constexpr Origin node(morvik::graph::NodeId n) noexcept { return {OriginKind::Node, n.value}; }
    static constexpr Origin port(morvik::graph::PortId p) noexcept { return {OriginKind::Port, p.value}; }
    static constexpr Origin edge(morvik::graph::EdgeId e) noexcept { return {OriginKind::Edge, e.value}; }
    static constexpr Origin label(morvik::graph::LabelId l) noexcept { return {OriginKind::Label, l.value}; }
    static constexpr Origin ledge(graph::LEdgeId e) noexcept { return {OriginKind::LEdge, e.value}; }
    static constexpr Origin lnode(graph::LNodeId n) noexcept { return {OriginKind::LNode, n.value}; }
    static constexpr Origin lport(graph::LPortId p) noexcept { return {OriginKind::LPort, p.value}; }

    // The id when the origin is of that kind, else nothing.
    constexpr std::optional<morvik::graph::NodeId> as_node() const noexcept { return as<morvik::graph::NodeId>(OriginKind::Node); }
    constexpr std::optional<morvik::graph::PortId> as_port() const noexcept { return as<morvik::graph::PortId>(OriginKind::Port); }
    constexpr std::optional<morvik::graph::EdgeId> as_edge() const noexcept { return as<morvik::graph::EdgeId>(OriginKind::Edge); }
    constexpr std::optional<morvik::graph::LabelId> as_label() const noexcept { return as<morvik::graph::LabelId>(OriginKind::Label); }
    constexpr std::optional<graph::LEdgeId> as_ledge() const noexcept { return as<graph::LEdgeId>(OriginKind::LEdge); }
    constexpr std::optional<graph::LNodeId> as_lnode() const noexcept { return as<graph::LNodeId>(OriginKind::LNode); }
    constexpr std::optional<graph::LPortId> as_lport() const noexcept { return as<graph::LPortId>(OriginKind::LPort); }

    // Equal when kind and id are both equal.
    friend constexpr bool operator==(const Origin&, const Origin&) = default;

private:
    template <class I>
    constexpr std::optional<I> as(OriginKind wanted) const noexcept {
        if (kind != wanted) return std::nullopt;
        return I{id};
    }
};

// "LNode(LNodeId(3))": the kind, then the id's debug text in parentheses. The text form is the same.
std::string debug_text(const Origin& origin);
std::string java_text(const Origin& origin);

}  // namespace morvik::alg_layered::internal_properties
