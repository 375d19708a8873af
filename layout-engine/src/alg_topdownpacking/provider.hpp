// Top-down packing: the children of a node in a grid of equal cells, left to right and top to
// bottom, every child of the same fixed size; the parent grows to hold the grid, and left-over room
// is spread over the cells of each row and over the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/registry/layout_provider.hpp"
#include "graph/ids.hpp"

namespace morvik::alg_topdownpacking::provider {

// The rows of the grid, each with its children from left to right, and the column count.
struct Grid {
    std::vector<std::vector<graph::NodeId>> rows;
    std::int32_t columns = 0;
};

// The grid's shape for n children: ceil(sqrt(n)) columns (clamped to 32 bits) and as many rows as
// the children fill, every row holding at least one child.
struct GridShape {
    std::int32_t columns = 0;
    std::int64_t rows = 0;
};
GridShape grid_shape(std::size_t child_count);

// Never fails.
class TopdownpackingLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId parent) override;
};

}  // namespace morvik::alg_topdownpacking::provider
