// Shared setup of the rectangle packing tests: a parent node under the root with children of given
// sizes, and the arena of one run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "alg_rectpacking/util/pack_arena.hpp"
#include "ruv_fixture.hpp"

namespace rectpacking_fixture {

using morvik::alg_rectpacking::util::BlockId;
using morvik::alg_rectpacking::util::PackArena;
using morvik::alg_rectpacking::util::RowId;
using morvik::alg_rectpacking::util::StackId;
using ruv_fixture::NodeId;

struct Packing {
    ruv_fixture::RuvBuilder b;
    NodeId parent;
    std::vector<NodeId> rects;
    PackArena arena;

    // A parent "P" with children "r0", "r1", ... of the given (width, height).
    explicit Packing(const std::vector<std::pair<double, double>>& sizes) {
        parent = b.node("P", 0, 0, 0, 0);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            rects.push_back(b.node("r" + std::to_string(i), 0, 0, sizes[i].first, sizes[i].second, parent));
        }
    }

    morvik::graph::RuvNode& rect(std::size_t i) { return b.g.node(rects[i]); }
    morvik::graph::PropertyMap& props() { return b.g.node(parent).properties; }

    // A row at y 0 holding one block at (x, y) with the spacing.
    BlockId block_in_new_row(double x, double y, double spacing) {
        RowId row = arena.create_row(0.0, spacing);
        BlockId block = arena.create_block(x, y, row, spacing);
        arena.row_add_block(row, block);
        return block;
    }
};

}  // namespace rectpacking_fixture
