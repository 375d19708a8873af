// Edges that closed paths on the polygon library's grid hold twice bound nothing under the
// even-odd rule: the parity of the winding is the same on both sides of a pair. Operands that
// share many edges (tiles side by side, a board and the board moved by one cell) make the
// library join and split its rings once per shared edge, each time walking a ring to see which
// piece lies inside the other, which grows about as the square of the input; without the pairs
// the library sees only the edges that bound the region.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::shared_edges {

// The paths' edges less every pair of edges between the same two grid points (in either
// direction), walked into closed paths whose even-odd region is the even-odd region of the
// given paths. Nothing when fewer than `min_pairs` pairs cancel (the paths are then best taken
// as they are). Zero-length edges are dropped. The walk starts at the first remaining edge in
// path order and goes on from each point by the first remaining edge there in point order, so
// the result depends only on the paths.
std::optional<ClipperLib::Paths> without_shared_edges(std::initializer_list<const ClipperLib::Paths*> groups,
                                                      std::size_t min_pairs);

}  // namespace morvik::geom::ops::shared_edges
