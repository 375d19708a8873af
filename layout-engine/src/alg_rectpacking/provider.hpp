// Rectangle packing: the children of a node, taken as rectangles, arranged in rows of blocks and
// stacks after a target width has been approximated, then optionally grown to fill the drawing.
#pragma once

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_rectpacking {

class RectPackingLayoutProvider final : public core::LayoutProvider {
public:
    // Fails with the width approximation's or white-space elimination's message, or a node-sizing
    // message; with the box hand-over, answers what the box algorithm answers.
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::alg_rectpacking
