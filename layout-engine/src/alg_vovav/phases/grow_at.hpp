// The growing phase of the overlap removal: every child moves away from its parent along their
// original direction until their rects no longer overlap.
#pragma once

#include <vector>

#include "alg_vovav/graph/graph.hpp"

namespace morvik::alg_vovav::phases {

// Places the children of entry r and, below them, their subtrees (parents before children); sets
// `grew` when some parent and child had to be moved apart by a factor above 1. The node of r stays.
void grow_at(const graph::IndexForest& tree, alg_common::tree::EntryId r, std::vector<graph::Node>& vertices,
             bool& grew);

}  // namespace morvik::alg_vovav::phases
