// The white halo behind a molecule's ink: one outline round all bond strokes and label glyphs.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "bonds/stroke_path.hpp"
#include "geom/geom.hpp"
#include "geom/ops/shape.hpp"
#include "scene/scene.hpp"

namespace morvik::depict {

// The numbers of SVG path data taken in pairs as points: every maximal run of the characters
// 0-9 + - . e E that reads whole as a number counts; an unpaired last number is dropped.
std::vector<geom::Point> path_points(std::string_view d);

// The halo distance for stroke weight W and bond width bw: max(0.5 √W, 0.42 √W − bw / 2).
double halo_distance(double stroke_weight, double bond_width);

// The capsule round the segment a-b of radius `radius` (8 segments), grown by `grow` with round
// joins whose steps are at most `theta` apart: the Minkowski sum of the convex capsule ring and
// a disk, counter-clockwise in a y-up frame. Empty when the capsule ring is.
geom::Ring grown_capsule(geom::Point a, geom::Point b, double radius, double grow, double theta);

// grown_capsule for many segments with one step angle: the directions that every capsule shares
// are worked out once.
class CapsuleGrower {
public:
    explicit CapsuleGrower(double theta);
    geom::Ring grow(geom::Point a, geom::Point b, double radius, double grow) const;

private:
    double theta_;
    // cos and sin of j pi / 4 for j = 0..4: the points of a capsule's half-circle ends.
    std::array<geom::Point, 5> cap_{};
    // cos(c theta) for c = 1, 2, ... while c theta < pi: the largest turn that c steps cover.
    std::vector<double> cos_steps_;
};

// The halo is the union of all ink grown by the halo distance. Growing distributes over the
// union, so each piece is grown on its own (bond capsules directly, without the polygon library)
// and the grown pieces are merged by one overlay at the end: the cost follows the amount of ink,
// and the large offset of the whole union is never computed.
class HaloOutline {
public:
    HaloOutline(double stroke_weight, double bond_width);

    // The area a stroke covers: a capsule of radius max(stroke width, bond width) / 2 round each
    // segment of a line (segments shorter than 1e-6 are skipped), or a filled outline (a wedge)
    // grown by that radius.
    void add_stroke(const bonds::StrokePath& stroke);

    // Label ink: the glyph outline `outline` grown by `growth` (not grown when growth is 0).
    void add_ink(const geom::ops::Shape& outline, double growth);

    // Label ink already grown by its growth plus the halo distance, for callers that grow one
    // outline once and place it several times: moved by (dx, dy) as `Shape::translate` moves it.
    // Overlapping pieces of it are fine.
    void add_grown_ink(const geom::ops::Shape& grown, double dx, double dy);

    // How far the halo reaches beyond the ink.
    double distance() const { return distance_; }

    // The union of everything added, grown by the halo distance, as a white path of opacity 0.5
    // with class "halo"; absent when nothing was inked.
    std::optional<scene::Primitive> build() const;

private:
    void add_grown(const geom::ops::Shape& shape);

    double bond_width_;
    double distance_;
    CapsuleGrower capsules_;
    std::vector<geom::ops::Polygon> polygons_;
};

}  // namespace morvik::depict
