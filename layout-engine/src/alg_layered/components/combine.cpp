/*
 * Places separately laid out components next to each other and moves their nodes into one target
 * graph. ComponentsProcessor::combine picks the strategy: rows ordered by priority and area, or,
 * when the target has external ports, groups whose components are arranged by the sides they
 * connect to. Both first shift the components while these still own their nodes, then transfer the
 * nodes with move_graph, which also applies a graph's stored offset. Sizes inside a group include
 * one trailing spacing, which is taken off once at the end.
 */
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "alg_layered/components/component_group.hpp"
#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/components/side_constraints.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::components {

namespace {

using morvik::graph::KVector;
using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

constexpr const char* COMPACTOR_MISSING = "TODO: components compactor is not implemented yet";

using core::duvaved::max_ignoring_nan;

KVector size_of(const LGraphArena& store, LGraphId g) { return store.graph(g).size; }

void shift_node(LGraphArena& store, LNodeId node, double dx, double dy) {
    graph::LNode& n = store.node(node);
    n.position.x += dx;
    n.position.y += dy;
    // Edge geometry moves with the source node alone. Walking the outgoing edges reaches each edge
    // from one end, so its bend points, junction points and labels are not shifted a second time
    // when the target node moves.
    for (graph::LPortId p : store.node(node).ports) {
        for (graph::LEdgeId e : store.port(p).outgoing_edges) {
            graph::LEdge& edge = store.edge(e);
            for (KVector& point : edge.bend_points) {
                point.x += dx;
                point.y += dy;
            }
            if (morvik::graph::KVectorChain* junctions = edge.properties.find_mut(copt::JUNCTION_POINTS)) {
                for (KVector& point : junctions->points) {
                    point.x += dx;
                    point.y += dy;
                }
            }
            for (graph::LLabelId l : edge.labels) {
                graph::LLabel& label = store.label(l);
                label.position.x += dx;
                label.position.y += dy;
            }
        }
    }
}

// The widest component and the summed areas; the row width follows the aspect ratio.
double max_row_width(const LGraphArena& store, std::span<const LGraphId> components, double aspect_ratio) {
    double max_width = 0.0;
    double area = 0.0;
    for (LGraphId c : components) {
        const KVector size = size_of(store, c);
        max_width = max_ignoring_nan(max_width, size.x);
        area += size.x * size.y;
    }
    // Components of 100 by 50 and 60 by 40 have a summed area of 7400, whose root is about 86.02;
    // with an aspect ratio of 1.6 the row width is about 137.6. The widest component sets a lower
    // limit, so every component fits into a row of its own. Spacing is not part of the estimate.
    return max_ignoring_nan(max_width, core::duvaved::rounded_to_float(std::sqrt(area)) * aspect_ratio);
}

// Lays the components out in rows no wider than the row width allows; `own_offset` adds each
// component's offset to its shift and clears it. Returns the broadest row and the height.
KVector place_in_rows(LGraphArena& store, std::span<const LGraphId> components, double aspect_ratio, double spacing,
                      bool own_offset) {
    const double row_width = max_row_width(store, components, aspect_ratio);
    // With that row width and spacing 20, the 100 by 50 component goes to (0, 0). The 60 by 40 one
    // would end at 180, so it starts a row at y = 70, and the result is 100 by 110. The returned
    // width is at least the spacing, even without components.
    double x = 0.0, y = 0.0, row_height = 0.0, broadest_row = spacing;
    for (LGraphId c : components) {
        const KVector size = size_of(store, c);
        // At x = 0 this does not hold, since the row width is no smaller than any component, so no
        // empty row arises. A NaN size also fails the test and stays in the current row.
        if (x + size.x > row_width) {
            y = y + (spacing + row_height);
            x = 0.0;
            row_height = 0.0;
        }
        if (own_offset) {
            const KVector offset = store.graph(c).offset;
            ComponentsProcessor::offset_graph(store, c, x + offset.x, y + offset.y);
            // move_graph adds the stored offset as well, so it has to be cleared here or it would
            // be applied twice.
            store.graph(c).offset = {0.0, 0.0};
        } else {
            // The stored offset is left alone on this path; move_graph applies it when the groups
            // are finished.
            ComponentsProcessor::offset_graph(store, c, x, y);
        }
        broadest_row = max_ignoring_nan(broadest_row, x + size.x);
        row_height = max_ignoring_nan(row_height, size.y);
        x = x + (size.x + spacing);
    }
    return {broadest_row, y + row_height};
}

std::int32_t priority_sum(LGraphArena& store, LGraphId component) {
    std::int32_t sum = 0;
    for (LNodeId n : store.graph(component).layerless_nodes) {
        // The sum wraps around at 32 bits, where a plain signed overflow would be undefined.
        sum = core::javacompat::wrap_add(sum, store.node(n).properties.get(lopt::PRIORITY));
    }
    return sum;
}

std::expected<void, std::string> combine_in_rows(LGraphArena& store, std::vector<LGraphId>& components,
                                                 LGraphId target) {
    if (components.empty()) {
        store.graph(target).layerless_nodes.clear();
        store.graph(target).size = {0.0, 0.0};
        return {};
    }
    if (components.size() == 1) {
        const LGraphId only = components.front();
        // The target's old nodes are dropped first because move_graph appends. combine has already
        // returned if the single component is the target itself, so this cannot clear the nodes
        // about to be moved.
        store.graph(target).layerless_nodes.clear();
        ComponentsProcessor::move_graph(store, target, only);
        const graph::LGraph& source = store.graph(only);
        graph::LGraph& into = store.graph(target);
        into.properties.copy_from(source.properties);
        into.padding = source.padding;
        into.size = source.size;
        return {};
    }

    // sort_components compares graph ids, so they must hold the priority sums before the sort. The
    // previous ids are overwritten.
    for (LGraphId c : components) store.graph(c).id = priority_sum(store, c);
    const LGraphArena& view = store;
    core::javacompat::stable_sort(std::span<LGraphId>(components), [&view](LGraphId a, LGraphId b) {
        return ComponentsProcessor::sort_components(view, a, b);
    });

    // Taken after the sort, so this is the component with the highest priority sum, or the
    // smallest area among equals. Its options govern the whole target, including the aspect ratio
    // and spacing read below.
    const LGraphId first = components.front();
    store.graph(target).layerless_nodes.clear();
    store.graph(target).properties.copy_from(store.graph(first).properties);

    morvik::graph::PropertyMap& options = store.graph(target).properties;
    const double aspect_ratio = options.get(lopt::ASPECT_RATIO);
    const double spacing = options.get(copt::SPACING_COMPONENT_COMPONENT);
    store.graph(target).size = place_in_rows(store, components, aspect_ratio, spacing, true);

    if (store.graph(first).properties.get(lopt::COMPACTION_CONNECTED_COMPONENTS)) {
        return std::unexpected(COMPACTOR_MISSING);
    }
    // place_in_rows has already applied and cleared the offsets, so move_graph shifts by zero here
    // and just transfers the nodes.
    for (LGraphId c : components) ComponentsProcessor::move_graph(store, target, c);
    return {};
}

// The sixteen side sets a group places, in placing order, with the layout of each.
enum class BucketLayout : std::uint8_t { ROWS, HORIZONTAL, VERTICAL };
enum Bucket : std::uint8_t { C, N, S, W, E, NW, NE, SW, SE, WE, NS, NEW, ESW, NSW, NES, NESW, BUCKET_COUNT };

struct BucketSpec {
    std::uint64_t side_set;
    BucketLayout layout;
};

// Indexed by Bucket, so the rows must follow the order of that enum, as must the frame in
// place_group. Combined sets are sums of the single ones: NEW holds 22 = 2 + 4 + 16, the values of
// N, E and W.
constexpr std::array<BucketSpec, BUCKET_COUNT> BUCKETS{{
    {0, BucketLayout::ROWS},
    {2, BucketLayout::HORIZONTAL},
    {8, BucketLayout::HORIZONTAL},
    {16, BucketLayout::VERTICAL},
    {4, BucketLayout::VERTICAL},
    {18, BucketLayout::HORIZONTAL},
    {6, BucketLayout::HORIZONTAL},
    {24, BucketLayout::HORIZONTAL},
    {12, BucketLayout::HORIZONTAL},
    {20, BucketLayout::VERTICAL},
    {10, BucketLayout::HORIZONTAL},
    {22, BucketLayout::HORIZONTAL},
    {28, BucketLayout::HORIZONTAL},
    {26, BucketLayout::VERTICAL},
    {14, BucketLayout::VERTICAL},
    {30, BucketLayout::HORIZONTAL},
}};

KVector place_bucket(LGraphArena& store, std::span<const LGraphId> components, BucketLayout layout, double spacing) {
    switch (layout) {
        case BucketLayout::ROWS: {
            // Without this exit, front would be called on an empty span, and place_in_rows would
            // report the spacing as the width of nothing.
            if (components.empty()) return {0.0, 0.0};
            const double aspect_ratio = store.graph(components.front()).properties.get(lopt::ASPECT_RATIO);
            const KVector rows = place_in_rows(store, components, aspect_ratio, spacing, false);
            return {rows.x + spacing, rows.y + spacing};
        }
        case BucketLayout::HORIZONTAL: {
            // Sizes 40 by 30 and 20 by 50 with spacing 10 are placed at x = 0 and x = 50 and
            // return 80 by 60, with one spacing included in each direction. An empty bucket
            // returns 0 by 0, so it takes no room in the frame.
            double x = 0.0, max_height = 0.0;
            for (LGraphId c : components) {
                const KVector size = size_of(store, c);
                ComponentsProcessor::offset_graph(store, c, x, 0.0);
                x = x + (size.x + spacing);
                max_height = max_ignoring_nan(max_height, size.y);
            }
            return {x, max_height > 0.0 ? max_height + spacing : max_height};
        }
        case BucketLayout::VERTICAL: {
            double y = 0.0, max_width = 0.0;
            for (LGraphId c : components) {
                const KVector size = size_of(store, c);
                ComponentsProcessor::offset_graph(store, c, 0.0, y);
                y = y + (size.y + spacing);
                max_width = max_ignoring_nan(max_width, size.x);
            }
            return {max_width > 0.0 ? max_width + spacing : max_width, y};
        }
    }
    return {0.0, 0.0};
}

// The largest value; operands that are not numbers are passed over.
double max_of(std::initializer_list<double> values) {
    double result = *values.begin();
    for (const double* v = values.begin() + 1; v != values.end(); ++v) result = max_ignoring_nan(result, *v);
    return result;
}

// Places the buckets of one group as a frame around its centre; returns the group's size.
KVector place_group(LGraphArena& store, const ComponentGroup& group, double spacing) {
    std::array<KVector, BUCKET_COUNT> sz{};
    for (std::size_t b = 0; b < BUCKET_COUNT; ++b) {
        // Every bucket is laid out from its own origin first; the frame shift below is added on
        // top. Sizes are needed for all buckets before one can be moved, since the columns and
        // rows depend on several of them.
        sz[b] = place_bucket(store, group.components_of(BUCKETS[b].side_set), BUCKETS[b].layout, spacing);
    }
    const double left_w = max_of({sz[NSW].x, sz[SW].x, sz[W].x, sz[NW].x});
    const double top_h = max_of({sz[NEW].y, sz[NE].y, sz[N].y, sz[NW].y});
    // The NS column lies between the left column and the centre, and the WE strip between the top
    // row and the centre. With just C at 100 by 60 and W at 30 by 40, cx is 30 and cy is 0, so C
    // moves to (30, 0), W stays at (0, 0), and the group measures 130 by 60.
    const double cx = left_w + sz[NS].x;
    const double cy = top_h + sz[WE].y;
    const double mid_w = max_of({sz[NESW].x, sz[S].x, sz[C].x, sz[N].x});
    const double mid_h = max_of({sz[NESW].y, sz[E].y, sz[C].y, sz[W].y});
    const double right_x = mid_w + cx;
    const double bottom_y = mid_h + cy;
    const double right_w = max_of({sz[NES].x, sz[SE].x, sz[E].x, sz[NE].x});
    const double bottom_h = max_of({sz[ESW].y, sz[SE].y, sz[S].y, sz[SW].y});

    // NW, NEW and NSW stay where their bucket put them.
    const std::array<std::optional<KVector>, BUCKET_COUNT> frame{{
        KVector{cx, cy},            // C
        KVector{cx, 0.0},           // N
        KVector{cx, bottom_y},      // S
        KVector{0.0, cy},           // W
        KVector{right_x, cy},       // E
        std::nullopt,               // NW
        KVector{right_x, 0.0},      // NE
        KVector{0.0, bottom_y},     // SW
        KVector{right_x, bottom_y}, // SE
        KVector{0.0, top_h},        // WE
        KVector{left_w, 0.0},       // NS
        std::nullopt,               // NEW
        KVector{0.0, bottom_y},     // ESW
        std::nullopt,               // NSW
        KVector{right_x, 0.0},      // NES
        KVector{cx, cy},            // NESW
    }};
    for (std::size_t b = 0; b < BUCKET_COUNT; ++b) {
        if (!frame[b]) continue;
        for (LGraphId c : group.components_of(BUCKETS[b].side_set)) {
            ComponentsProcessor::offset_graph(store, c, frame[b]->x, frame[b]->y);
        }
    }
    // NEW, WE and ESW start at x = 0 and may be wider than the columns together, so the wider of
    // the two counts. The height treats NSW, NS and NES the same way.
    const double width = max_of({sz[ESW].x, sz[NEW].x, sz[WE].x, (sz[NS].x + (left_w + mid_w)) + right_w});
    const double height = max_of({sz[NES].y, sz[NSW].y, sz[NS].y, (sz[WE].y + (top_h + mid_h)) + bottom_h});
    return {width, height};
}

// Offers each component to the groups in creation order; the first that accepts keeps it, else a
// new group takes it. A group that refuses a side set refuses it for good (groups only grow), so
// each side set resumes its search where it last stopped.
std::vector<ComponentGroup> group_components(LGraphArena& store, const std::vector<LGraphId>& components) {
    std::vector<ComponentGroup> groups;
    std::array<std::size_t, SIDE_CONSTRAINTS.size()> first_candidate{};
    for (LGraphId c : components) {
        const std::uint64_t sides = store.graph(c).properties.get(ip::EXT_PORT_CONNECTIONS).bits();
        const std::optional<std::size_t> row = side_constraint_row(sides);
        // A side set without a table row has no remembered position and searches from the first
        // group.
        std::size_t g = row ? first_candidate[*row] : 0;
        while (g < groups.size() && !groups[g].add(c, sides)) ++g;
        if (g == groups.size()) groups.emplace_back().add(c, sides);
        // The accepting group itself is remembered, as it may take further components with the
        // same sides. If groups 0 and 1 refused and group 2 accepted, the next such component
        // starts at group 2.
        if (row) first_candidate[*row] = g;
    }
    return groups;
}

std::expected<void, std::string> combine_in_groups(LGraphArena& store, const std::vector<LGraphId>& components,
                                                   LGraphId target) {
    store.graph(target).layerless_nodes.clear();
    if (components.empty()) {
        store.graph(target).size = {0.0, 0.0};
        return {};
    }
    // The components are not sorted on this path, so the first one in input order supplies the
    // target's options and the spacing.
    const LGraphId first = components.front();
    store.graph(target).properties.copy_from(store.graph(first).properties);

    const std::vector<ComponentGroup> groups = group_components(store, components);
    const double spacing = store.graph(first).properties.get(copt::SPACING_COMPONENT_COMPONENT);
    double ox = 0.0, oy = 0.0;
    for (const ComponentGroup& group : groups) {
        const KVector size = place_group(store, group, spacing);
        for (const ComponentGroup::Entry& entry : group.entries()) {
            for (LGraphId c : entry.components) ComponentsProcessor::offset_graph(store, c, ox, oy);
        }
        // Groups are strung along a diagonal: each starts where the previous one ends in both
        // directions, so they share neither columns nor rows. Groups of 200 by 100 and 80 by 60
        // put the second at (200, 100); with spacing 20 the target measures 260 by 140.
        ox = ox + size.x;
        oy = oy + size.y;
    }
    store.graph(target).size = {ox - spacing, oy - spacing};

    morvik::graph::PropertyMap& first_options = store.graph(first).properties;
    if (first_options.get(lopt::COMPACTION_CONNECTED_COMPONENTS) &&
        first_options.get(lopt::EDGE_ROUTING) == copt::EdgeRouting::ORTHOGONAL) {
        return std::unexpected(COMPACTOR_MISSING);
    }
    for (const ComponentGroup& group : groups) {
        for (const ComponentGroup::Entry& entry : group.entries()) {
            for (LGraphId c : entry.components) ComponentsProcessor::move_graph(store, target, c);
        }
    }
    return {};
}

}  // namespace

bool ComponentsProcessor::sort_components(const LGraphArena& store, LGraphId a, LGraphId b) {
    const graph::LGraph& ga = store.graph(a);
    const graph::LGraph& gb = store.graph(b);
    // A higher id comes first: ids 5 and 2 give 2 - 5 = -3, so a precedes b. The subtraction wraps
    // at 32 bits. Equal ids fall back to the smaller area, compared in a total order so that NaN
    // areas have a place too.
    if (ga.id != gb.id) return core::javacompat::wrap_sub(gb.id, ga.id) < 0;
    return core::adapters::total_order_cmp(ga.size.x * ga.size.y, gb.size.x * gb.size.y) < 0;
}

void ComponentsProcessor::offset_graph(LGraphArena& store, LGraphId graph, double dx, double dy) {
    // Moves the contents only; the graph's own offset and size stay as they are.
    for (LNodeId n : store.graph(graph).layerless_nodes) shift_node(store, n, dx, dy);
}

void ComponentsProcessor::move_graph(LGraphArena& store, LGraphId destination, LGraphId source) {
    const KVector shift = store.graph(source).offset;
    // The count is fixed up front and nodes are fetched by index, because the loop appends to a
    // node list in the same store. The source keeps its list and offset, while the nodes now name
    // the destination as their graph.
    const std::size_t count = store.graph(source).layerless_nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const LNodeId n = store.graph(source).layerless_nodes[i];
        shift_node(store, n, shift.x, shift.y);
        store.graph(destination).layerless_nodes.push_back(n);
        store.node(n).graph = destination;
    }
}

std::expected<void, std::string> ComponentsProcessor::combine(LGraphArena& store, std::vector<LGraphId>& components,
                                                              LGraphId target) {
    if (components.size() == 1 && components.front() == target) return {};
    // The flag must be read before a strategy runs, because both can overwrite the target's
    // properties with those of a component.
    if (store.graph(target).properties.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS)) {
        return combine_in_groups(store, components, target);
    }
    return combine_in_rows(store, components, target);
}

}  // namespace morvik::alg_layered::components
