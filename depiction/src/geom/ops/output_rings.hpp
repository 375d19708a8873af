// The rings that an overlay gives for a region, on Clipper's integer grid, made into polygons in
// output form: clean rings, exteriors turned counter-clockwise and holes clockwise, each hole in
// the polygon of the exterior round it.
//
// Each ring's role comes from the geometry alone. The rings of a region's boundary do not cross
// one another, though they may touch at points or along edges, so the insides of two rings are
// either nested or apart; a ring inside an even number of others (0, 2, ...) bounds the region
// from outside (an exterior), one inside an odd number bounds it from inside (a hole), and a hole
// belongs to the ring immediately round it. The marks and turns that the overlay gave its rings
// play no part: the general overlay is right about the boundaries but, where rings touch, may
// mark a ring that bounds a filled piece as a hole, or wind a filled piece clockwise.
//
// Where the rings are not a clean boundary (a ring passes three times through a point or twice
// along an edge, rings cross, touch themselves or run along one another, as the grid's rounding
// of the points an overlay makes may leave them), all edges are snap rounded together and the
// faces of the plane graph they make, filled by parity, become the rings. The polygons given back
// are then always clean: no ring crosses or touches itself, no two rings share a stretch of an
// edge (a hole along its exterior becomes a notch in it, pieces joined along an edge one piece),
// and rings meet only at single points, where they touch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::output_rings {

// Drops repeated points, collinear middle points and spikes, the closing joint included. Empty
// when fewer than 3 points remain.
ClipperLib::Path without_collinear(const ClipperLib::Path& ring);

// True when the ring has at least 3 points and no repeated, collinear or spike point (the
// closing joint included): without_collinear would give it back unchanged.
bool is_clean(const ClipperLib::Path& ring);

// Twice the signed area of the ring when it is clean (see is_clean), found in the pass that tests
// it; absent when it is not. `small`: every coordinate of the ring is small (see
// grid_exact::SMALL_COORDINATE).
std::optional<__int128> clean_twice_area(const ClipperLib::Path& ring, bool small);

// True when the ring passes more than once through one point. `table` is scratch space.
bool passes_twice(const ClipperLib::Path& ring, std::vector<std::uint32_t>& table);

// How a crossing of two edges is rounded to the grid: its offset from the first corner of one of
// the edges (FROM_CORNER), or each coordinate as a whole, halves away from zero, so that the
// crossing lies in the pixel of the grid point it rounds to (WHOLE).
enum class CrossingRounding { FROM_CORNER, WHOLE };

// Where two edges of the rings cross, each passing through the inside of the other (rather than
// meeting at a corner or along a stretch): the crossings rounded to the grid, sorted, without
// repeats. Edges are swept along x.
std::vector<ClipperLib::IntPoint> crossings(std::span<const ClipperLib::Path> rings, CrossingRounding rounding);

inline constexpr std::uint32_t NO_RING = UINT32_MAX;

// What the nesting reads of a ring: twice its signed area, its box and its lowest corner (least
// x, then least y).
struct RingFacts {
    __int128 twice_area = 0;
    ClipperLib::cInt xmin = 0;
    ClipperLib::cInt ymin = 0;
    ClipperLib::cInt xmax = 0;
    ClipperLib::cInt ymax = 0;
    ClipperLib::IntPoint low;
};

struct Nesting {
    // Per ring: the number of rings round it.
    std::vector<std::uint32_t> depth;
    // Per ring: the smallest ring round it, NO_RING when there is none.
    std::vector<std::uint32_t> parent;
    // Per ring: 1 when it cancels against a copy of itself (see nest); it is then round no ring
    // and no ring is round it.
    std::vector<std::uint8_t> cancelled;
};

// How rings nest that do not cross one another, each of at least 3 points with an area. The grid
// rounds every point an overlay makes, so a ring that only touches another may come out up to
// about a grid step across it: each ring is placed against another by one of its points that
// lies clear of the other (or the point farthest from it). A ring drawn twice bounds nothing (the
// region is the same on both sides of it): copies cancel in pairs.
Nesting nest(const ClipperLib::Paths& rings);

// The order in which the overlay's tree of outer rings and holes holds the rings of its flat
// result (`rings`, each of at least 3 points, in the flat result's order): depth first, each ring
// followed by the rings it holds, the outermost rings and the rings held by one ring each in the
// flat order. A ring is held by the nearest ring round it (see nest) that turns the other way. A
// ring wound as a hole that no ring lies round (the overlay winds some pieces that only touch
// others that way) is held by the first outer ring that one of its corners lies on, as the tree
// holds the pieces it splits off a ring, unless it is a sliver thinner than a grid step, which
// the tree has outermost.
// The overlay finds its tree by testing, at every join of two of its partial rings, which of its
// other rings lie inside them, which costs about the cube of the rings on outputs whose rings
// join many times (operands that share many edges); read from the finished rings it costs no
// more than nest. Where the tree's links are stale (a ring under one that neither holds nor
// touches it, about one overlay in 10^5 of the random Shape corpus), the order read here is the
// geometry's.
std::vector<std::uint32_t> tree_order(const ClipperLib::Paths& rings);

// Gathers the rings of a region's boundary and gives them back as polygons.
class Collector {
public:
    // `touching` tells that the rings may touch themselves or one another with a corner inside an
    // edge, or run twice along one stretch, as the general overlay may leave them; the boundary
    // tracer makes every place where rings meet a corner of both. Without `mend`, rings that are
    // not a clean boundary (other than tangled ones) are left as they are: for rings that are
    // only drawn, whose defects lie within a grid step.
    explicit Collector(bool touching, bool mend = true) : touching_(touching), mend_(mend) {}

    // One ring as the overlay gives it. It is cleaned; a ring without area is left out. A ring
    // that passes more than once through one point, or touches itself (a corner inside another
    // of its edges), is split into its loops (the stretches between two passes), each a ring of
    // its own, so that no output ring touches itself. A tangled ring, one that passes three times
    // or more through a point or twice along one edge, may give loops that cross one another:
    // then all rings are redrawn as the faces their edges bound together (see polygons).
    void add(ClipperLib::Path ring);

    // A ring of a polygon: one of the gathered rings (valid while the collector lives), to be
    // read backwards when `reversed`.
    struct RingRef {
        const ClipperLib::Path* path;
        bool reversed;
    };

    // The polygons: each an exterior followed by its holes, exteriors in the order of the rings
    // and each polygon's holes too. Exteriors turn with a positive area on the grid and holes with
    // a negative one, the other way round when `mirrored` (the grid has x and y swapped). When a
    // tangled ring was added, or the rings are not a clean boundary, the rings are first replaced
    // by the faces that all their edges, snap rounded, bound where the rings wind an odd number
    // of times.
    std::vector<std::vector<RingRef>> polygons(bool mirrored);

private:
    // Replaces the rings by the faces their edges bound, after adding each corner that lies inside
    // an edge, and each crossing rounded to the grid, to the edges that pass through it.
    void untangle();
    // Replaces the rings by the faces that their edges, snap rounded, bound (see polygons).
    void redraw();
    // Replaces the rings by the faces that the given rings' edges bound where they wind an odd
    // number of times (every corner inside an edge a corner of it too, no two edges crossing).
    void keep_faces(std::span<const ClipperLib::Path> rings);
    // Adds a ring's loops with their facts.
    void keep_loops(ClipperLib::Paths loops, std::span<const RingFacts> facts);

    // The loops of every ring, each through every point once.
    ClipperLib::Paths loops_;
    // The facts of each loop.
    std::vector<RingFacts> facts_;
    std::vector<std::uint32_t> scratch_;
    bool touching_;
    bool mend_;
    // True once a tangled ring was added.
    bool tangled_ = false;
};

}  // namespace morvik::geom::ops::output_rings
