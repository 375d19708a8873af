#include "alg_ridiv/compactor/compactor.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "alg_common/polyomino/packing.hpp"
#include "alg_ridiv/compactor/dc_polyomino.hpp"
#include "alg_ridiv/ridiv_options.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_ridiv::compactor {

namespace poly = alg_common::polyomino;
using core::javacompat::wrap_sub;

namespace {

// The cell side s: the positive root of (100 n - 1) s^2 - B s - C = 0, where B sums the
// components' widths and heights and C their areas, so that all components together cover about
// 100 n - 1 cells.
double cell_side(const DCGraph& graph) {
    double b = 0.0;
    double c = 0.0;
    for (const DCComponent& component : graph.components) {
        const DCBounds bounds = component.compute(graph.elements);
        b += bounds.width + bounds.height;
        c += bounds.width * bounds.height;
    }
    const double n = static_cast<double>(graph.components.size());
    const double divisor = (100.0 * n + (-1.0)) * 2.0;
    const double root = std::sqrt(b * b + ((-4.0 * c) + (400.0 * n) * c)) + b;
    return divisor != 0.0 ? root / divisor : root;
}

// The stored aspect ratio; 1.0 when absent, and also for a value that is not a finite positive
// number (which would give cells of no or of infinite size) or that lies beyond 2147483647 or its
// inverse (which would give a packing grid of more rows or columns than a 32-bit count holds, and
// cells stretched far past any drawing).
double aspect_ratio(const DCGraph& graph) {
    constexpr double MOST = 2147483647.0;
    const std::optional<double> stored = graph.properties.try_get_by_id<double>(core::options_gen::ASPECT_RATIO.id());
    if (!stored || !std::isfinite(*stored) || *stored <= 0.0) return 1.0;
    if (*stored > MOST || *stored < 1.0 / MOST) return 1.0;
    return *stored;
}

// The message for a packed size beyond the doubles: the padding when its sums are not finite, the
// aspect ratio when one stretched the cells, else the components' sizes.
std::string extent_message(const graph::Spacing& padding, double a) {
    if (!std::isfinite(padding.horizontal()) || !std::isfinite(padding.vertical())) {
        return "RidIv: the padding [top=" + number_text(padding.top) + ",left=" + number_text(padding.left) +
               ",bottom=" + number_text(padding.bottom) + ",right=" + number_text(padding.right) +
               "] gives the packing no finite size; choose finite values for org.vedidiz.ruv.padding";
    }
    if (a != 1.0) {
        return "RidIv: the aspect ratio " + number_text(a) +
               " stretches the packing past finite coordinates; choose an aspectRatio nearer 1";
    }
    return "RidIv: the components' sizes stretch the packing past finite coordinates";
}

}  // namespace

std::string number_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0.0 ? "Infinity" : "-Infinity";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

std::expected<std::string, CompactionFailure> compact(DCGraph& graph) {
    const double s = cell_side(graph);
    // Sizes beyond the range of doubles (or not numbers) leave no cell size to draw with.
    if (!std::isfinite(s)) {
        return std::unexpected(CompactionFailure{"RidIv: the components' sizes give no finite cell size", true});
    }
    const bool fill = graph.properties.try_get_by_id<bool>(options::POLYOMINO_FILL.id())
                          .value_or(options::POLYOMINO_FILL.make_default());
    const double a = aspect_ratio(graph);
    const double cw = a > 1.0 ? s * a : s;
    const double ch = a > 1.0 ? s : s / a;

    std::vector<DCPolyomino> polyominoes;
    polyominoes.reserve(graph.components.size());
    for (std::size_t i = 0; i < graph.components.size(); ++i) {
        polyominoes.push_back(DCPolyomino::make(graph, graph::from_index<DCComponentId>(i), cw, ch));
    }
    std::vector<poly::Polyomino*> pieces;
    pieces.reserve(polyominoes.size());
    for (DCPolyomino& p : polyominoes) pieces.push_back(&p.polyomino);

    poly::Grid packing = poly::create_packing_grid(pieces, fill, a);
    const auto order = poly::pack_polyominoes(pieces, packing, {1, 0, poly::SuccessorKind::HALF_PLANE_RING_LINES});
    if (!order) return std::unexpected(CompactionFailure{order.error()});

    const poly::CellBounds filled = packing.get_filled_bounds();
    const graph::Spacing padding = *graph.properties.get_opt(options::PADDING);
    graph.dimensions = {cw * filled.width + padding.horizontal(), ch * filled.height + padding.vertical()};
    // A padding that is not finite (or whose sides add up past the doubles), or cells stretched far by
    // the aspect ratio, leave the packed size beyond finite coordinates.
    if (!std::isfinite(graph.dimensions.x) || !std::isfinite(graph.dimensions.y)) {
        return std::unexpected(CompactionFailure{extent_message(padding, a)});
    }

    std::string text = "[";
    for (std::size_t place = 0; place < order->size(); ++place) {
        const DCPolyomino& p = polyominoes[(*order)[place]];
        DCComponent& component = graph.components[graph::to_index(p.component)];
        const DCBounds bounds = component.compute(graph.elements);
        const graph::KVector centring{(bounds.width - p.cell_count.x * p.cell_size.x) * 0.5,
                                      (bounds.height - p.cell_count.y * p.cell_size.y) * 0.5};
        const graph::KVector cell_corner{p.cell_size.x * wrap_sub(p.polyomino.position.x, filled.x),
                                         p.cell_size.y * wrap_sub(p.polyomino.position.y, filled.y)};
        component.offset = cell_corner - centring - graph::KVector{bounds.x, bounds.y};
        if (place > 0) text += ", ";
        text += p.polyomino.grid.java_to_string();
    }
    return text + "]";
}

}  // namespace morvik::alg_ridiv::compactor
