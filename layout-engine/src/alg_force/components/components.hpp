// Splitting a level's force graph into connected components and packing the laid-out components
// into rows again.
#pragma once

#include <vector>

#include "alg_force/graph/f_graph.hpp"
#include "graph/property.hpp"

namespace morvik::alg_force {

namespace options {

// A component's bounding box, stored on its map while the components are recombined.
inline constinit const graph::Property<graph::KVector> BB_UPLEFT{"boundingBox.upLeft"};
inline constinit const graph::Property<graph::KVector> BB_LOWRIGHT{"boundingBox.lowRight"};

}  // namespace options

namespace components {

// The connected components of the graph in order of their first node, each node list in
// depth-first order; with several components the node ids are renumbered per component. With
// separateConnectedComponents off, the graph itself.
std::vector<FGraph> split(FArena& arena, FGraph graph);

// One graph holding every component, moved into rows: higher priority sums first, then smaller
// bounding boxes, rows as wide as the widest component or the aspect ratio asks.
FGraph recombine(FArena& arena, std::vector<FGraph> components);

}  // namespace components

}  // namespace morvik::alg_force
