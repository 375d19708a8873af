/*
 * Turns the strokes of a bond into scene path primitives in one colour. Recolouring and conversion
 * consume the stroke, except for the const overload of with_color, which works on a copy.
 * paint_order and into_primitives both go through the primary stroke, the offsets and then the
 * stereo strokes.
 */
#include "bonds/stroke_path.hpp"

namespace morvik::bonds {

StrokePath StrokePath::with_color(std::string_view color) const& { return StrokePath(*this).with_color(color); }

StrokePath StrokePath::with_color(std::string_view color) && {
    stroke = std::string(color);
    // An absent or "none" fill is kept, so that recolouring does not turn an open stroke into a
    // filled shape.
    if (fill && *fill != "none") fill = std::string(color);
    return std::move(*this);
}

scene::Primitive StrokePath::to_primitive() && {
    scene::Primitive::Path path;
    path.d = std::move(d);
    path.stroke = std::move(stroke);
    path.fill = fill ? std::move(*fill) : std::string("none");
    path.stroke_width = stroke_width;
    path.opacity = 1.0;
    path.stroke_linecap = std::move(stroke_linecap);
    path.cls = std::move(cls);
    return path;
}

// The pointers refer into this object and must not be used after into_primitives has consumed it.
std::vector<const StrokePath*> BondStrokes::paint_order() const {
    std::vector<const StrokePath*> order;
    order.reserve(offsets.size() + stereo_strokes.size() + 1);
    if (primary) order.push_back(&*primary);
    for (const StrokePath& p : offsets) order.push_back(&p);
    for (const StrokePath& p : stereo_strokes) order.push_back(&p);
    return order;
}

std::vector<scene::Primitive> BondStrokes::into_primitives(std::string_view color) && {
    std::vector<scene::Primitive> primitives;
    primitives.reserve(offsets.size() + stereo_strokes.size() + 1);
    // The order of paint_order().
    const auto take = [&](StrokePath& p) { primitives.push_back(std::move(p).with_color(color).to_primitive()); };
    if (primary) take(*primary);
    for (StrokePath& p : offsets) take(p);
    for (StrokePath& p : stereo_strokes) take(p);
    return primitives;
}

}  // namespace morvik::bonds
