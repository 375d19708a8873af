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

std::vector<scene::Primitive> BondStrokes::into_primitives(std::string_view color) && {
    std::vector<scene::Primitive> primitives;
    for (const StrokePath* p : paint_order()) primitives.push_back(p->with_color(color).to_primitive());
    return primitives;
}

}  // namespace morvik::bonds
