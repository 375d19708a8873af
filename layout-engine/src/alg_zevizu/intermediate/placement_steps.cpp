// The steps around node placement: level heights before it; rotation, node positions, level
// coordinates and bounds after it.
#include <cfloat>
#include <cmath>
#include <limits>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::intermediate {

using core::options_gen::Direction;
using core::options_gen::DIRECTION;

// Collects the levels itself, starting from the first root; without a root no height is written.
void level_height_processor(TArena& arena, const TGraph& graph) {
    const std::optional<TNodeId> root = graph::first_root(arena, graph);
    if (!root) return;
    set_level_heights(arena, {*root}, graph.properties.get(DIRECTION));
}

namespace {

// Every node of a level gets the largest extent found in it, so heights 30, 50 and 40 all become
// 50. The maximum starts at 0 and is complete before the second loop writes it.
void level_heights(TArena& arena, const Levels& levels, Direction direction) {
    const bool horizontal = tree_util::is_horizontal(direction);
    for (const std::vector<TNodeId>& level : levels) {
        double h = 0.0;
        for (TNodeId n : level) {
            const graph::KVector& size = arena.node(n).size;
            const double extent = horizontal ? size.x : size.y;
            if (extent > h) h = extent;
        }
        for (TNodeId n : level) arena.node(n).level_height = h;
    }
}

}  // namespace

// Uses levels the caller has already collected, but still writes nothing when the graph has no
// root.
void level_height_processor(TArena& arena, const TGraph& graph, const Levels& levels) {
    if (!graph::first_root(arena, graph)) return;
    level_heights(arena, levels, graph.properties.get(DIRECTION));
}

// The given nodes form the first level, so a walk can begin part-way down the tree; levels above
// them keep their heights.
void set_level_heights(TArena& arena, std::vector<TNodeId> first, Direction direction) {
    level_heights(arena, tree_util::levels_from(arena, std::move(first)), direction);
}

// Works on the integer centres and so has to run before they are turned into positions. A centre
// at (30, 100) becomes (100, 30) for RIGHT, (-100, 30) for LEFT and (30, -100) for UP.
void direction_processor(TArena& arena, const TGraph& graph) {
    const Direction direction = graph.properties.get(DIRECTION);
    for (TNodeId n : graph.nodes) {
        graph::Coordinates& c = arena.node(n).coordinates;
        // A copy is needed because c refers to the node's own field, which the swap overwrites.
        const graph::Coordinates old = c;
        switch (direction) {
            case Direction::RIGHT: c = {old.y, old.x}; break;
            case Direction::LEFT: c = {tree_util::negate_wrapping(old.y), old.x}; break;
            case Direction::UP: c = {old.x, tree_util::negate_wrapping(old.y)}; break;
            case Direction::DOWN:
            case Direction::UNDEFINED: break;
        }
    }
}

namespace {

// Leaves the centre in the position field for the moment; the callers shift it to the corner
// afterwards.
void place_at_coordinates(TArena& arena, TNodeId n) {
    graph::TNode& node = arena.node(n);
    node.position = {static_cast<double>(node.coordinates.x), static_cast<double>(node.coordinates.y)};
}

}  // namespace

void node_position_processor(TArena& arena, const TGraph& graph) {
    const TNodeId root = tree_util::get_root(arena, graph, "NodePositionProcessor: no root");
    place_at_coordinates(arena, root);
    // The walk starts at the root's children, as the root has been placed just above.
    for (const std::vector<TNodeId>& level : tree_util::levels_from(arena, arena.children(root))) {
        for (TNodeId n : level) place_at_coordinates(arena, n);
    }
    for (TNodeId n : graph.nodes) {
        graph::TNode& node = arena.node(n);
        // Half the size back from the centre gives the upper-left corner: centre (100, 50) with
        // size 40 x 20 becomes (80, 40).
        node.position = node.position + node.size * -0.5;
    }
}

void node_position_processor(TArena& arena, const TGraph& graph, const Levels& levels) {
    // Called only for its check that a root exists. The root is not placed separately here, so the
    // given levels must include its own level.
    tree_util::get_root(arena, graph, "NodePositionProcessor: no root");
    for (const std::vector<TNodeId>& level : levels) {
        for (TNodeId n : level) place_at_coordinates(arena, n);
    }
    for (TNodeId n : graph.nodes) {
        graph::TNode& node = arena.node(n);
        node.position = node.position + node.size * -0.5;
    }
}

// Reads the stored tree levels and the box positions, so both must be set beforehand. For boxes at
// y = 30 with height 50 and y = 40 with height 20 on one level, both nodes get start 30 and end
// 80.
void level_coordinates_processor(TArena& arena, const TGraph& graph) {
    const Direction direction = graph.properties.get(DIRECTION);
    if (graph.nodes.empty()) return;
    const bool horizontal = tree_util::is_horizontal(direction);
    struct Band {
        double start = DBL_MAX;
        double end = -DBL_MAX;
    };
    std::vector<Band> bands;
    // Adds bands up to the node's level on demand. Growing the vector can move its elements, so a
    // returned reference is good only until the next call that adds a band.
    auto band_of = [&](const graph::TNode& node) -> Band& {
        const std::int32_t t = tree_util::tree_level(arena, node);
        if (t < 0) fail("level coordinates: negative tree level " + std::to_string(t));
        while (bands.size() <= static_cast<std::size_t>(t)) bands.emplace_back();
        return bands[static_cast<std::size_t>(t)];
    };
    for (TNodeId n : graph.nodes) {
        const graph::TNode& node = arena.node(n);
        Band& band = band_of(node);
        const double p = horizontal ? node.position.x : node.position.y;
        const double e = horizontal ? node.size.x : node.size.y;
        if (p < band.start) band.start = p;
        if (p + e > band.end) band.end = p + e;
    }
    // A second pass, because any later node can still widen a band; the levels are unchanged, so
    // no band is added here.
    for (TNodeId n : graph.nodes) {
        graph::TNode& node = arena.node(n);
        const Band& band = band_of(node);
        node.level_start = band.start;
        node.level_end = band.end;
    }
}

// An empty graph keeps the inverted infinite bounds, with minimum above maximum. A NaN coordinate
// fails the comparisons and leaves the bounds as they were.
void graph_bounds_processor(const TArena& arena, TGraph& graph) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    graph::Bounds b{INF, INF, -INF, -INF};
    for (TNodeId n : graph.nodes) {
        const double v = arena.node(n).position.x;
        if (v < b.min_x) b.min_x = v;
    }
    for (TNodeId n : graph.nodes) {
        const double v = arena.node(n).position.y;
        if (v < b.min_y) b.min_y = v;
    }
    for (TNodeId n : graph.nodes) {
        const graph::TNode& node = arena.node(n);
        const double v = node.position.x + node.size.x;
        if (v > b.max_x) b.max_x = v;
    }
    for (TNodeId n : graph.nodes) {
        const graph::TNode& node = arena.node(n);
        const double v = node.position.y + node.size.y;
        if (v > b.max_y) b.max_y = v;
    }
    graph.bounds = b;
}

}  // namespace morvik::alg_zevizu::intermediate
