// The union of many overlapping pieces on Clipper's integer grid, traced along their boundaries.
//
// The boundary of a union of regions is made of the stretches of each region's boundary that
// lie inside no other region. Every edge is split where it crosses edges of other pieces (found
// through a uniform grid of cells, so the work follows the number of edges and crossings, not
// the product of the edges with the sweep's width as in the general overlay); along each ring,
// the count of pieces containing the current stretch changes by one at each crossing, so one
// exact point test per ring starts it. The stretches outside every other piece are chained into
// rings, and each hole is given to the smallest exterior round it.
//
// Only pieces in general position are traced: a vertex on another piece's edge, overlapping
// edges, two crossings at one place along an edge, rings of one piece that meet, or more work
// than the index should need make the answer absent, and the caller overlays the pieces instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::piece_union {

// `rings` holds the pieces one after another: piece p owns the rings from piece_first[p] up to
// piece_first[p + 1] (piece_first ends with rings.size()), its exterior first. Each piece is a
// polygon in output form: an exterior turning counter-clockwise, holes clockwise, simple rings of
// at least 3 points without repeated or collinear points that do not meet one another.
// Different pieces may overlap. The result: polygons of the union, each an exterior
// (counter-clockwise) followed by its holes (clockwise); rings may still hold collinear points.
std::optional<std::vector<ClipperLib::Paths>> unite(const ClipperLib::Paths& rings,
                                                    std::span<const std::size_t> piece_first);

// What an overlay of two groups of pieces keeps.
enum class Keep { UNION, DIFFERENCE, XOR };

// The union, difference (group 0 minus group 1) or symmetric difference of two groups of pieces
// given as for unite, piece_group[p] telling the group (0 or 1) of piece p. The pieces of one
// group stand together (group 0 first) and do not overlap one another, as the polygons of one
// shape in output form; they may touch. Absent as for unite.
std::optional<std::vector<ClipperLib::Paths>> overlay(Keep keep, const ClipperLib::Paths& rings,
                                                      std::span<const std::size_t> piece_first,
                                                      std::span<const std::uint32_t> piece_group);

}  // namespace morvik::geom::ops::piece_union
