/*
 * Builds the one-line text of a rectangle by appending to a single string, with every number
 * formatted by append_double_text instead of a standard stream.
 */
#include "graph/ruv_rectangle.hpp"

#include "core/util/java_text.hpp"

namespace morvik::graph {

std::string debug_text(const RuvRectangle& r) {
    using core::util::append_double_text;
    std::string out = "RuvRectangle { x: ";
    append_double_text(out, r.x);
    out += ", y: ";
    append_double_text(out, r.y);
    out += ", width: ";
    append_double_text(out, r.width);
    out += ", height: ";
    append_double_text(out, r.height);
    out += " }";
    return out;
}

}  // namespace morvik::graph
