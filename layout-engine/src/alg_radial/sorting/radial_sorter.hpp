// The child orders of the radial phases: by the polar angle of the children's position options
// (numbering the whole tree in that order) or by the order ids the input gives.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alg_radial/radial_options.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::util {
class RadialTree;
}

namespace morvik::alg_radial::sorting {

// Stable sort by ascending order id (0 when unset); equal ids keep their list order.
void id_sort(graph::RuvGraph& graph, std::span<graph::NodeId> list);
// Stable sort by polar_compare with the given turn (the reference TimSort, as the comparison is
// tolerant and so not a consistent order).
void polar_sort(const graph::RuvGraph& graph, std::span<graph::NodeId> list, double rad);
// The turn by which the successors of n are compared, from the angle of n's current centre; nothing
// when that angle is NaN (the successors then keep their order).
std::optional<double> successor_turn(const graph::RuvGraph& graph, graph::NodeId n);

class RadialSorter {
public:
    virtual ~RadialSorter() = default;
    // Prepares the order of the tree below root.
    virtual std::expected<void, std::string> initialize(graph::RuvGraph& graph, graph::NodeId root) = 0;
    // Reorders the list in place.
    virtual std::expected<void, std::string> sort(graph::RuvGraph& graph, std::vector<graph::NodeId>& list) = 0;
};

// Numbers the tree in polar order (order ids stay on the nodes) and sorts by those numbers. Walks
// that do not end within the tree's budget fail with "The given graph is not a tree!".
class PolarCoordinateSorter final : public RadialSorter {
public:
    explicit PolarCoordinateSorter(util::RadialTree& tree) noexcept : tree_(&tree) {}

    std::expected<void, std::string> initialize(graph::RuvGraph& graph, graph::NodeId root) override;
    std::expected<void, std::string> sort(graph::RuvGraph& graph, std::vector<graph::NodeId>& list) override;

    // Gives the listed siblings consecutive ids from first_id and numbers their successors in one
    // sequence from 0, recursively; returns the id after the last sibling's.
    std::expected<std::int32_t, std::string> set_id_for_nodes(graph::RuvGraph& graph, std::span<const graph::NodeId> nodes,
                                                              std::int32_t first_id);

    bool initialized() const noexcept { return initialized_; }

private:
    util::RadialTree* tree_;
    bool initialized_ = false;
};

// Sorts by the order ids of the input.
class IdSorter final : public RadialSorter {
public:
    std::expected<void, std::string> initialize(graph::RuvGraph&, graph::NodeId) override { return {}; }
    std::expected<void, std::string> sort(graph::RuvGraph& graph, std::vector<graph::NodeId>& list) override;
};

// A fresh sorter for the strategy; none for NONE.
std::unique_ptr<RadialSorter> create_sorter(options::SortingStrategy strategy, util::RadialTree& tree);

}  // namespace morvik::alg_radial::sorting
