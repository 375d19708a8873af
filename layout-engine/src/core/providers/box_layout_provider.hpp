// The box algorithm: places the children of a node as boxes in rows inside its padding and sizes
// the node to hold them; the group packing modes first merge small boxes into composites.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/registry/layout_provider.hpp"
#include "graph/kvector.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::providers {

// The groups of one group-mode packing: leaves holding one child node each, and composites holding
// member groups. Addressed by index in creation order.
struct Groups {
    std::vector<std::optional<graph::NodeId>> kinds;  // the node of a leaf; nothing for a composite
    std::vector<std::vector<std::size_t>> members;    // members of a composite in placement order
    std::vector<graph::KVector> sizes;                // width and height of a packed composite
    std::vector<std::vector<std::size_t>> height_dependents;
    std::vector<std::vector<std::size_t>> width_dependents;

    std::size_t push(std::optional<graph::NodeId> kind, std::vector<std::size_t> group_members);

    double width(const graph::RuvGraph& graph, std::size_t group) const;
    double height(const graph::RuvGraph& graph, std::size_t group) const;
    double area(const graph::RuvGraph& graph, std::size_t group) const;

    // Moves the group's nodes by (dx, dy).
    void translate(graph::RuvGraph& graph, std::size_t group, double dx, double dy) const;
    // Sets a leaf's node height; a composite passes the change on to its height dependents.
    void set_height(graph::RuvGraph& graph, std::size_t group, double height) const;
    // Sets a leaf's node width; a composite passes the change on to its width dependents.
    void set_width(graph::RuvGraph& graph, std::size_t group, double width) const;
    // Moves the content of every node of the group by dx (the nodes themselves stay).
    void translate_inner_nodes(graph::RuvGraph& graph, std::size_t group, double dx) const;
};

// Packs the members of a composite in rows from (left, top); returns its width and height.
std::pair<double, double> place_inner_boxes(graph::RuvGraph& graph, Groups& groups, std::size_t group,
                                            const graph::Spacing& padding, bool expand, double spacing,
                                            double min_width, double min_height, double aspect_ratio);

class BoxLayoutProvider final : public LayoutProvider {
public:
    // Never fails.
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::core::providers
