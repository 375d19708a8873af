/*
 * Arranges a node's children as rectangles in a fixed chain of steps: optional box hand-over,
 * ordering, minimum size, target width, packing, white-space elimination, alignment, padding and
 * resizing. The steps pass results on mainly through properties of the node, such as MIN_WIDTH,
 * TARGET_WIDTH and the drawing size, so their order matters. The arena lives for one call and
 * links packing to white-space elimination through row ids. A step that reports an error ends the
 * layout at once, and the changes made so far stay in the graph.
 */
#include "alg_rectpacking/provider.hpp"

#include <optional>
#include <vector>

#include "alg_common/nodespacing/node_micro_layout.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "alg_rectpacking/child_order.hpp"
#include "alg_rectpacking/internal_properties.hpp"
#include "alg_rectpacking/p1widthapproximation/width_approximation.hpp"
#include "alg_rectpacking/p2packing/placement.hpp"
#include "alg_rectpacking/p2packing/row_filling_and_compaction.hpp"
#include "alg_rectpacking/p3whitespaceelimination/whitespace_elimination.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/providers/box_layout_provider.hpp"

namespace morvik::alg_rectpacking {

namespace {

namespace core_opt = core::options_gen;
using core::duvaved::max_ignoring_nan;
using graph::NodeId;
using graph::RuvGraph;
using Result = std::expected<void, std::string>;

// Whether the box algorithm should lay the children out: no child of three neighbours is as tall as
// the other two plus the spacing.
bool hand_over_to_box(const RuvGraph& graph, const std::vector<NodeId>& children, double spacing) {
    // Fewer than three children are not handed over, as there is no group of three to compare.
    if (children.size() < 3) return false;
    for (std::size_t i = 0; i + 2 < children.size(); ++i) {
        const double a = graph.node(children[i]).height;
        const double b = graph.node(children[i + 1]).height;
        const double c = graph.node(children[i + 2]).height;
        // Heights 50, 20 and 10 with spacing 15 give 50 >= 45: the two lower ones fit on top of
        // each other beside the first, so row packing is kept.
        if (a >= b + c + spacing || c >= a + b + spacing) return false;
    }
    return true;
}

Result box_layout(RuvGraph& graph, NodeId node, const std::vector<NodeId>& children) {
    const auto n = static_cast<std::int32_t>(children.size());
    for (std::int32_t i = 0; i < n; ++i) {
        // Priorities fall along the list, so three children get 3, 2 and 1. A priority set on them
        // before is overwritten.
        graph.node(children[static_cast<std::size_t>(i)]).properties.set(core_opt::PRIORITY, n - i);
    }
    return core::providers::BoxLayoutProvider{}.layout(graph, node);
}

// The node's minimum size: its size constraints' minimum, raised to what its own labels and ports
// need; stored as the minimum width and height.
Result store_minimum_size(RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    graph::KVector minimum{0.0, 0.0};
    if (props.get(core_opt::NODE_SIZE_CONSTRAINTS).contains(core_opt::SizeConstraint::MINIMUM_SIZE)) {
        minimum = props.get(core_opt::NODE_SIZE_MINIMUM);
        if (props.get(core_opt::NODE_SIZE_OPTIONS).contains(core_opt::SizeOptions::DEFAULT_MINIMUM_SIZE)) {
            // The negated test also catches NaN, which a plain <= 0.0 would let through.
            if (!(minimum.x > 0.0)) minimum.x = core::duvaved::DEFAULT_MINIMUM_SIZE;
            if (!(minimum.y > 0.0)) minimum.y = core::duvaved::DEFAULT_MINIMUM_SIZE;
        }
    }
    // The adapter is built on the parent, so a node without one keeps the minimum that its
    // constraints gave.
    if (const std::optional<NodeId> parent = graph.node(node).parent) {
        core::adapters::RuvGraphAdapter adapter(graph, *parent);
        auto needed = alg_common::nodespacing::process_node_size(adapter, node, false, true);
        if (!needed) return std::unexpected(std::move(needed.error()));
        minimum = {max_ignoring_nan(minimum.x, needed->x), max_ignoring_nan(minimum.y, needed->y)};
    }
    graph::PropertyMap& stored = graph.node(node).properties;
    stored.set(MIN_WIDTH, minimum.x);
    stored.set(MIN_HEIGHT, minimum.y);
    return {};
}

Result approximate_width(RuvGraph& graph, NodeId node, options::WidthApproximationStrategy strategy) {
    switch (strategy) {
        case options::WidthApproximationStrategy::TARGET_WIDTH:
            if (Result r = p1widthapproximation::target_width_width_approximator(graph, node); !r) return r;
            break;
        case options::WidthApproximationStrategy::GREEDY:
            p1widthapproximation::greedy_width_approximator(graph, node);
            break;
    }
    graph::PropertyMap& props = graph.node(node).properties;
    // Whatever the strategy found, the target is raised to the minimum width, which
    // store_minimum_size has to write beforehand.
    props.set(TARGET_WIDTH, max_ignoring_nan(props.get(TARGET_WIDTH), props.get(MIN_WIDTH)));
    return {};
}

std::optional<std::vector<util::RowId>> pack(util::PackArena& arena, RuvGraph& graph, NodeId node,
                                             options::PackingStrategy strategy) {
    switch (strategy) {
        case options::PackingStrategy::COMPACTION:
            return p2packing::compactor(arena, graph, node);
        case options::PackingStrategy::SIMPLE:
            return p2packing::simple_placement(arena, graph, node);
        case options::PackingStrategy::NONE:
            break;
    }
    // No result is not the same as an empty list of rows: both white-space eliminators answer it
    // with an error, so this packing strategy goes with the white-space strategy NONE.
    p2packing::no_placement(graph, node);
    return std::nullopt;
}

Result eliminate_white_space(util::PackArena& arena, RuvGraph& graph, NodeId node,
                             options::WhiteSpaceEliminationStrategy strategy,
                             const std::optional<std::vector<util::RowId>>& rows) {
    switch (strategy) {
        case options::WhiteSpaceEliminationStrategy::EQUAL_BETWEEN_STRUCTURES:
            return p3whitespaceelimination::equal_whitespace_eliminator(arena, graph, node, rows);
        case options::WhiteSpaceEliminationStrategy::TO_ASPECT_RATIO:
            return p3whitespaceelimination::to_aspectratio_node_expander(arena, graph, node, rows);
        case options::WhiteSpaceEliminationStrategy::NONE:
            break;
    }
    return {};
}

// Moves the children (and contained edges) within the drawing by the node's content alignment.
void align_content(RuvGraph& graph, NodeId node) {
    // The drawing size leaves the padding out, so this has to run before layout adds the padding
    // to the children. Afterwards the extent would reach further right and down, and the free room
    // would come out too small.
    const auto [right, bottom] = p2packing::children_extent(graph, node);
    graph::PropertyMap& props = graph.node(node).properties;
    const double width = props.get(DRAWING_WIDTH);
    const double height = props.get(DRAWING_HEIGHT);
    const graph::EnumSet<core_opt::ContentAlignment> alignment = props.get(core_opt::CONTENT_ALIGNMENT);
    using core_opt::ContentAlignment;
    double dx = 0.0;
    double dy = 0.0;
    if (width > right) {
        if (alignment.contains(ContentAlignment::H_CENTER)) {
            // Centring wins when both flags are set. In a drawing 200 wide whose content reaches
            // to 160, centring moves the content by 20 and right alignment by 40.
            dx = (width - right) / 2.0;
        } else if (alignment.contains(ContentAlignment::H_RIGHT)) {
            dx = width - right;
        }
    }
    if (height > bottom) {
        if (alignment.contains(ContentAlignment::V_CENTER)) {
            dy = (height - bottom) / 2.0;
        } else if (alignment.contains(ContentAlignment::V_BOTTOM)) {
            dy = height - bottom;
        }
    }
    core::duvaved::translate(graph, node, dx, dy);
}

}  // namespace

Result RectPackingLayoutProvider::layout(RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    const graph::Spacing padding = props.get(options::PADDING);
    const bool fixed_graph_size = props.get(core_opt::NODE_SIZE_FIXED_GRAPH_SIZE);
    const double spacing = props.get(options::SPACING_NODE_NODE);
    const bool try_box = props.get(options::TRYBOX);
    // This copy holds the order from before any sorting. Just the box hand-over uses it, and that
    // returns before the children are reordered.
    const std::vector<NodeId> children = graph.node(node).children;
    const bool micro_layout = !props.get(core_opt::OMIT_NODE_MICRO_LAYOUT);

    if (micro_layout) {
        if (Result r = alg_common::nodespacing::execute_node_micro_layout(graph, node); !r) return r;
    }
    // The packing steps work on the arena graph itself: everything up to the second sizing is theirs.
    std::optional<core::PhaseClock::Scope> phases;
    phases.emplace();
    // The box algorithm's answer is final here: ordering, padding, resizing and the second micro
    // layout below are all skipped.
    if (try_box && hand_over_to_box(graph, children, spacing)) return box_layout(graph, node, children);

    const graph::PropertyMap& settings = graph.node(node).properties;
    const auto width_strategy = settings.get(options::WIDTH_APPROXIMATION_STRATEGY);
    const auto packing_strategy = settings.get(options::PACKING_STRATEGY);
    const auto white_space_strategy = settings.get(options::WHITE_SPACE_ELIMINATION_STRATEGY);
    const bool by_size = settings.get(options::ORDER_BY_SIZE);
    const bool interactive = settings.get(core_opt::INTERACTIVE);
    if (by_size) order_by_size(graph, node);
    // The interactive order runs second, so it works on the list that sorting by size has left.
    if (interactive) interactive_order(graph, node);
    if (Result r = store_minimum_size(graph, node); !r) return r;

    if (Result r = approximate_width(graph, node, width_strategy); !r) return r;
    util::PackArena arena;
    // The row ids have a meaning only within this arena, which therefore has to outlive the
    // elimination step.
    const std::optional<std::vector<util::RowId>> rows = pack(arena, graph, node, packing_strategy);
    if (Result r = eliminate_white_space(arena, graph, node, white_space_strategy, rows); !r) return r;

    align_content(graph, node);
    // The steps above leave the padding out, so it is added to the positions here and to the size
    // below. A drawing 200 wide with a padding of 15 on both sides gives a node width of 230.
    for (NodeId c : graph.node(node).children) {
        graph.node(c).x += padding.left;
        graph.node(c).y += padding.top;
    }
    if (!fixed_graph_size) {
        const graph::PropertyMap& drawing = graph.node(node).properties;
        const double width = padding.left + padding.right + drawing.get(DRAWING_WIDTH);
        const double height = padding.top + padding.bottom + drawing.get(DRAWING_HEIGHT);
        core::duvaved::resize_node(graph, node, width, height, false, true);
    }
    // Ending the scope by hand keeps the second micro layout out of it; on the early returns
    // above, the optional's destructor ends it.
    phases.reset();
    if (micro_layout) return alg_common::nodespacing::execute_node_micro_layout(graph, node);
    return {};
}

}  // namespace morvik::alg_rectpacking
