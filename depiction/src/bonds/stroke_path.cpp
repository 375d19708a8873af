#include "bonds/stroke_path.hpp"

namespace morvik::bonds {

StrokePath StrokePath::with_color(std::string_view color) const {
    StrokePath result = *this;
    result.stroke = std::string(color);
    if (result.fill && *result.fill != "none") result.fill = std::string(color);
    return result;
}

scene::Primitive StrokePath::to_primitive() const {
    scene::Primitive::Path path;
    path.d = d;
    path.stroke = stroke;
    path.fill = fill.value_or("none");
    path.stroke_width = stroke_width;
    path.opacity = 1.0;
    path.stroke_linecap = stroke_linecap;
    path.cls = cls;
    return path;
}

std::vector<const StrokePath*> BondStrokes::paint_order() const {
    std::vector<const StrokePath*> order;
    order.reserve(offsets.size() + stereo_strokes.size() + 1);
    if (primary) order.push_back(&*primary);
    for (const StrokePath& p : offsets) order.push_back(&p);
    for (const StrokePath& p : stereo_strokes) order.push_back(&p);
    return order;
}

namespace {

// What with_color(color).to_primitive() makes, taking the texts of a stroke that is given up.
scene::Primitive::Path take_path(StrokePath&& p, std::string_view color) {
    scene::Primitive::Path path;
    path.d = std::move(p.d);
    path.stroke = std::string(color);
    if (!p.fill) {
        path.fill = "none";
    } else if (*p.fill != "none") {
        path.fill = std::string(color);
    } else {
        path.fill = std::move(*p.fill);
    }
    path.stroke_width = p.stroke_width;
    path.opacity = 1.0;
    path.stroke_linecap = std::move(p.stroke_linecap);
    path.cls = std::move(p.cls);
    return path;
}

}  // namespace

std::vector<scene::Primitive> BondStrokes::into_primitives(std::string_view color) && {
    std::vector<scene::Primitive> primitives;
    primitives.reserve(offsets.size() + stereo_strokes.size() + 1);
    // The order of paint_order().
    if (primary) primitives.emplace_back(take_path(std::move(*primary), color));
    for (StrokePath& p : offsets) primitives.emplace_back(take_path(std::move(p), color));
    for (StrokePath& p : stereo_strokes) primitives.emplace_back(take_path(std::move(p), color));
    return primitives;
}

}  // namespace morvik::bonds
