/*
 * Arranges the children of a node as boxes in left-to-right rows and then resizes the node around
 * them. In SIMPLE mode the layout method sorts the children and fills the rows itself. In the
 * other modes each child becomes a leaf in Groups, a merge step bundles smaller boxes into
 * composites, and place_inner_boxes packs every composite and finally the outermost group. A
 * composite has to be packed before it is placed in another, because packing yields its size and
 * the lists of members that later absorb extra width and height. Leaf positions accumulate from
 * level to level, so they must start at zero.
 */
#include "core/providers/box_layout_provider.hpp"

#include <cmath>

#include "core/adapters/total_order.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/java_priority_queue.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options/box_options.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::core::providers {

using adapters::total_order_key;
using duvaved::max_ignoring_nan;
using graph::NodeId;
using options_gen::ContentAlignment;

namespace {

// Uses the size the node has at the moment of the call: layout calls it once before resizing, for
// the sort key, and again afterwards, for the row limit.
double node_area(const graph::RuvNode& n) { return n.width * n.height; }

// The row limit shared by both packings: the larger of the widest box and the width of a block of
// the boxes' area (enlarged by their spread) at the aspect ratio.
struct AreaSpread {
    double total = 0.0;
    // Sample standard deviation of the areas, meaning the squared distances are divided by n - 1.
    double deviation = 0.0;
};

// For areas 100, 200 and 300 the total is 600, the mean 200 and the deviation sqrt(20000 / 2) =
// 100. A single area gives 0 / 0, so the deviation is NaN; both users therefore combine the limit
// built from it with the widest box through max_ignoring_nan.
AreaSpread area_spread(const std::vector<double>& areas) {
    AreaSpread s;
    for (double a : areas) s.total += a;
    const double n = static_cast<double>(areas.size());
    const double mean = s.total / n;
    double sum = 0.0;
    for (double a : areas) sum += (a - mean) * (a - mean);
    s.deviation = std::sqrt(sum / (n - 1.0));
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Groups

std::size_t Groups::push(std::optional<NodeId> kind, std::vector<std::size_t> group_members) {
    // The five vectors grow in step, so the returned index is valid in each of them. A leaf has a
    // kind and no members; a composite has no kind, and its size stays 0 by 0 until someone stores
    // the packed size. Growing the vectors may move their contents, so references into them should
    // not be held across this call.
    kinds.push_back(kind);
    members.push_back(std::move(group_members));
    sizes.push_back({0.0, 0.0});
    height_dependents.emplace_back();
    width_dependents.emplace_back();
    return kinds.size() - 1;
}

// A leaf answers with the node's current width, including any resizing done so far, while a
// composite answers with its stored size, which stretching does not update.
double Groups::width(const graph::RuvGraph& graph, std::size_t group) const {
    return kinds[group] ? graph.node(*kinds[group]).width : sizes[group].x;
}

double Groups::height(const graph::RuvGraph& graph, std::size_t group) const {
    return kinds[group] ? graph.node(*kinds[group]).height : sizes[group].y;
}

// For a composite this is the area of its bounding box, gaps included, so it can exceed the sum of
// its members' areas.
double Groups::area(const graph::RuvGraph& graph, std::size_t group) const {
    return width(graph, group) * height(graph, group);
}

// Adds the offset to every leaf below the group; composites store no position. Offsets from
// successive packings add up: a leaf put at (10, 0) in a composite that later lands at (50, 20)
// ends at (60, 20).
void Groups::translate(graph::RuvGraph& graph, std::size_t group, double dx, double dy) const {
    std::vector<std::size_t> stack{group};
    while (!stack.empty()) {
        const std::size_t g = stack.back();
        stack.pop_back();
        if (kinds[g]) {
            graph::RuvNode& n = graph.node(*kinds[g]);
            n.x += dx;
            n.y += dy;
        } else {
            // Pushed in reverse so that the first member is popped first and leaves are visited in
            // member order.
            stack.insert(stack.end(), members[g].rbegin(), members[g].rend());
        }
    }
}

// A leaf takes the height directly. A composite passes the difference to its height dependents,
// which are the boxes of its bottom row when packed with expand. Packed at 40 and asked for 50, it
// makes a bottom leaf of height 15 grow to 25. The stored size stays as it is, so a nested
// composite is asked for its size plus d and gets back the same d, and repeated stretches add up
// in the leaves.
void Groups::set_height(graph::RuvGraph& graph, std::size_t group, double height_value) const {
    std::vector<std::pair<std::size_t, double>> stack{{group, height_value}};
    while (!stack.empty()) {
        const auto [g, h] = stack.back();
        stack.pop_back();
        if (kinds[g]) {
            graph.node(*kinds[g]).height = h;
            continue;
        }
        const double d = h - sizes[g].y;
        const std::vector<std::size_t>& deps = height_dependents[g];
        for (auto it = deps.rbegin(); it != deps.rend(); ++it) stack.push_back({*it, height(graph, *it) + d});
    }
}

// Works like set_height, but the dependents are the last box of each row when packed with expand,
// so every row's right edge moves together. A composite packed at 100 and asked for 130 widens
// each of those boxes by 30 and leaves the others alone.
void Groups::set_width(graph::RuvGraph& graph, std::size_t group, double width_value) const {
    std::vector<std::pair<std::size_t, double>> stack{{group, width_value}};
    while (!stack.empty()) {
        const auto [g, w] = stack.back();
        stack.pop_back();
        if (kinds[g]) {
            graph.node(*kinds[g]).width = w;
            continue;
        }
        const double d = w - sizes[g].x;
        const std::vector<std::size_t>& deps = width_dependents[g];
        for (auto it = deps.rbegin(); it != deps.rend(); ++it) stack.push_back({*it, width(graph, *it) + d});
    }
}

// Unlike translate, this leaves the leaf's own x to duvaved::translate and only passes the shift
// on. Each leaf below the group receives the full dx, whichever row it is in.
void Groups::translate_inner_nodes(graph::RuvGraph& graph, std::size_t group, double dx) const {
    std::vector<std::size_t> stack{group};
    while (!stack.empty()) {
        const std::size_t g = stack.back();
        stack.pop_back();
        if (kinds[g]) {
            duvaved::translate(graph, *kinds[g], dx, 0.0);
        } else {
            stack.insert(stack.end(), members[g].rbegin(), members[g].rend());
        }
    }
}

// Packs one group's members into rows and returns the outer size with padding, leaving it to the
// caller to store it. Composite members must already be packed and have their sizes stored. Call
// it once per group, because it appends to the dependents lists and moves leaves by adding
// offsets.
std::pair<double, double> place_inner_boxes(graph::RuvGraph& graph, Groups& groups, std::size_t group,
                                            const graph::Spacing& padding, bool expand, double spacing,
                                            double min_width, double min_height, double aspect_ratio) {
    const std::vector<std::size_t> members = groups.members[group];
    const std::size_t n = members.size();

    double max_width = 0.0;
    std::vector<double> areas;
    areas.reserve(n);
    for (std::size_t m : members) {
        // Only leaves are resized, and this must happen before the width and area are read, since
        // the call may change both.
        if (groups.kinds[m]) duvaved::resize_node_constraints(graph, *groups.kinds[m]);
        max_width = max_ignoring_nan(max_width, groups.width(graph, m));
        areas.push_back(groups.area(graph, m));
    }
    const AreaSpread spread = area_spread(areas);
    // Starting from the widest box guarantees that any box fits in a row by itself. With areas
    // 100, 200 and 300 and an aspect ratio of 1, the block width is sqrt(100 * 3 + 600) = 30. Gaps
    // are not part of the estimate, yet they use up row space.
    const double row_limit =
        max_ignoring_nan(max_width, std::sqrt(aspect_ratio * (spread.deviation * static_cast<double>(n) + spread.total))) +
        padding.left;

    double x = padding.left;
    double y = padding.top;
    double row_height = 0.0;
    double widest = padding.left + padding.right;
    std::vector<std::size_t> current_row;
    std::vector<std::size_t> row_starts{0};
    std::vector<double> row_heights;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = members[i];
        const double w = groups.width(graph, m);
        const double h = groups.height(graph, m);
        // With a limit of 30, no padding, a spacing of 5 and boxes 10, 20 and 30 wide, all 10
        // high, the second box would end at 15 + 20 = 35 and wraps to y = 15. The third would end
        // at 55 and wraps to y = 30, giving a block of 30 by 40.
        if (x + w > row_limit) {
            // Row boundaries are recorded only for the stretching pass below. The test on i keeps
            // an empty first row from being recorded. The box before the break closes its row, so
            // it is the one that must absorb extra width later.
            if (expand && i > 0) {
                row_heights.push_back(row_height);
                row_starts.push_back(i);
                groups.width_dependents[group].push_back(members[i - 1]);
                current_row.clear();
            }
            widest = max_ignoring_nan(widest, (padding.left + padding.right) + w);
            y = y + (row_height + spacing);
            row_height = 0.0;
            x = padding.left;
        }
        current_row.push_back(m);
        groups.translate(graph, m, x, y);
        widest = max_ignoring_nan(widest, (w + x) + padding.right);
        row_height = max_ignoring_nan(row_height, h);
        x = x + (w + spacing);
    }
    // With expand, current_row now holds just the bottom row, the only one that can grow downwards
    // without running into another. Its last box joins the width dependents here because no later
    // wrap will record it.
    std::vector<std::size_t>& height_deps = groups.height_dependents[group];
    height_deps.insert(height_deps.end(), current_row.begin(), current_row.end());
    if (!current_row.empty()) groups.width_dependents[group].push_back(current_row.back());

    const double total_width = max_ignoring_nan(widest, min_width);
    const double total_height = (y + row_height) + padding.bottom;
    // Missing height goes to the last row, so the rows above keep their place: a total of 40
    // against a minimum of 50 raises a last row of 10 to 20. The total itself is left alone and
    // corrected in the return value.
    if (total_height < min_height) row_height = (min_height - total_height) + row_height;

    if (expand) {
        // The extra start index acts as an end marker, so row_starts[row + 1] can be read for the
        // last row too.
        row_starts.push_back(n);
        row_heights.push_back(row_height);
        std::size_t row = 0;
        double current_height = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t m = members[i];
            if (i == row_starts[row]) {
                current_height = row_heights[row];
                x = padding.left;
            }
            groups.set_height(graph, m, current_height);
            const bool last_of_row = i + 1 == row_starts[row + 1];
            if (last_of_row) {
                const double old_width = groups.width(graph, m);
                // The last box takes all the space left up to the right padding. With a total of
                // 100, a right padding of 5 and the box at x = 60, it becomes 35 wide.
                const double new_width = (total_width - x) - padding.right;
                groups.set_width(graph, m, new_width);
                // Half of the gained width keeps the contents centred: growing from 20 to 35
                // shifts them by 7.5.
                groups.translate_inner_nodes(graph, m, (new_width - old_width) * 0.5);
            }
            // Retraces the x values of the placement pass, which works because only the last box
            // of a row changes its width.
            x = x + (groups.width(graph, m) + spacing);
            if (last_of_row) ++row;
        }
    }
    return {total_width, min_height > total_height ? min_height : total_height};
}

// ---------------------------------------------------------------------------------------------
// Merges of the group modes

namespace {

// Settings shared by every composite of one layout call. The minimum size already has the node's
// padding taken off, and it applies to each composite that is packed.
struct PackSettings {
    bool expand;
    double spacing;
    double min_width;
    double min_height;
};

// A composite of the given groups, packed at once without padding.
std::size_t pack_composite(graph::RuvGraph& graph, Groups& groups, std::vector<std::size_t> group_members,
                           double aspect_ratio, const PackSettings& s) {
    const std::size_t composite = groups.push(std::nullopt, std::move(group_members));
    const auto [w, h] = place_inner_boxes(graph, groups, composite, graph::Spacing{}, s.expand, s.spacing, s.min_width,
                                          s.min_height, aspect_ratio);
    // Must follow the packing and precede any use of the composite, because the merge loops read
    // its area and proportions straight away and would otherwise see zero.
    groups.sizes[composite] = {w, h};
    return composite;
}

// Goes from the largest area down and compares each group with the last one kept. More than half
// of that area stays separate; smaller ones wait until at least two together exceed half, or the
// input ends, and become a composite that is the next reference. Areas 100, 60, 25, 20 and 10 keep
// 100 and 60, merge 25 with 20, and leave 10 by itself. The list must not be empty, which layout
// ensures.
std::vector<std::size_t> merge_and_place_dec(graph::RuvGraph& graph, Groups& groups, std::vector<std::size_t> start,
                                             const PackSettings& s) {
    javacompat::stable_sort(start, [&](std::size_t a, std::size_t b) {
        return total_order_key(groups.area(graph, b)) < total_order_key(groups.area(graph, a));
    });
    std::vector<std::size_t> chosen{start.front()};
    std::size_t reference = start.front();
    std::vector<std::size_t> pending;
    double pending_area = 0.0;
    for (std::size_t i = 1; i < start.size(); ++i) {
        const std::size_t c = start[i];
        if (groups.area(graph, c) > groups.area(graph, reference) * 0.5) {
            chosen.push_back(c);
            reference = c;
            continue;
        }
        pending.push_back(c);
        pending_area += groups.area(graph, c);
        const bool last = i + 1 == start.size();
        if (pending.size() >= 2 && (last || pending_area > groups.area(graph, reference) * 0.5)) {
            const double aspect = groups.width(graph, reference) / groups.height(graph, reference);
            const std::size_t composite = pack_composite(graph, groups, std::move(pending), aspect, s);
            chosen.push_back(composite);
            reference = composite;
            // The vector was moved from, so clearing it gives it a known empty state before it is
            // filled again.
            pending.clear();
            pending_area = 0.0;
        }
    }
    chosen.insert(chosen.end(), pending.begin(), pending.end());
    return chosen;
}

// Goes from the smallest area up and collects groups until one is more than twice the sum so far.
// Everything collected then becomes one composite, and collecting resumes with it and the larger
// group. Areas 1, 2 and 5 stay together, since 5 is not above 6, and a following 20 exceeds 16 and
// triggers the merge. A composite may therefore hold a single member.
std::vector<std::size_t> merge_and_place_inc(graph::RuvGraph& graph, Groups& groups, std::vector<std::size_t> start,
                                             const PackSettings& s) {
    javacompat::stable_sort(start, [&](std::size_t a, std::size_t b) {
        return total_order_key(groups.area(graph, a)) < total_order_key(groups.area(graph, b));
    });
    std::vector<std::size_t> current;
    double current_area = 0.0;
    for (std::size_t c : start) {
        const double area = groups.area(graph, c);
        if (current.empty() || !(area > current_area + current_area)) {
            current.push_back(c);
            current_area += area;
            continue;
        }
        const double aspect = groups.width(graph, c) / groups.height(graph, c);
        const std::size_t composite = pack_composite(graph, groups, std::move(current), aspect, s);
        current = {composite, c};
        // Counts the composite by its packed area and not by the old sum, so the gaps inside it
        // weigh in the next comparison.
        current_area = groups.area(graph, composite) + area;
    }
    return current;
}

// Takes groups from a queue ordered by area and keeps running sums of those taken. Once half of
// the next area exceeds the first taken one, the shortest run of taken groups reaching that half,
// or all of them, is merged. The composite and the leftovers go back into the queue. Each merge
// joins at least two groups, so the count shrinks and the loop ends.
std::vector<std::size_t> merge_and_place_mixed(graph::RuvGraph& graph, Groups& groups,
                                               const std::vector<std::size_t>& start, const PackSettings& s) {
    using Entry = std::pair<double, std::size_t>;
    auto compare = [](const Entry& a, const Entry& b) {
        const std::int64_t ka = total_order_key(a.first);
        const std::int64_t kb = total_order_key(b.first);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    };
    javacompat::JavaPriorityQueue<Entry, decltype(compare)> queue(compare);
    for (std::size_t b : start) queue.offer({groups.area(graph, b), b});

    std::vector<std::size_t> taken;
    std::vector<double> sums(start.size(), 0.0);
    while (!queue.empty()) {
        const Entry head = *queue.peek();
        const double half = head.first * 0.5;
        if (taken.size() >= 2 && half > sums[0]) {
            std::size_t k = taken.size();
            // With 10, 15 and 18 taken and a head of 50, half is 25 and the sums are 10, 25 and
            // 43. The first two already reach 25, so k is 2 and the 18 returns to the queue.
            for (std::size_t j = 1; j < taken.size(); ++j) {
                if (!(sums[j - 1] < half)) {
                    k = j;
                    break;
                }
            }
            const double aspect = groups.width(graph, head.second) / groups.height(graph, head.second);
            std::vector<std::size_t> merged(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(k));
            const std::size_t composite = pack_composite(graph, groups, std::move(merged), aspect, s);
            queue.offer({groups.area(graph, composite), composite});
            for (std::size_t j = k; j < taken.size(); ++j) queue.offer({groups.area(graph, taken[j]), taken[j]});
            std::fill(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(taken.size()), 0.0);
            taken.clear();
        } else {
            const Entry polled = *queue.poll();
            const std::size_t at = taken.size();
            if (at >= sums.size()) sums.resize(at + 1, 0.0);
            sums[at] = (at == 0 ? 0.0 : sums[at - 1]) + polled.first;
            taken.push_back(polled.second);
        }
    }
    return taken;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The provider

std::expected<void, std::string> BoxLayoutProvider::layout(graph::RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    const double spacing = duvaved::rounded_to_float(props.get(options::boxl::SPACING_NODE_NODE));
    const graph::Spacing padding = *props.get_opt(options::boxl::PADDING);
    const bool expand = props.get(options_gen::EXPAND_NODES);
    const bool interactive = props.get(options_gen::INTERACTIVE);
    const options_gen::PackingMode mode = props.get(options_gen::BOX_PACKING_MODE);
    const double requested_aspect = props.get(options::boxl::ASPECT_RATIO);
    // Zero and negative ratios fall back to 1.3, while NaN is passed on unchanged.
    const double aspect = (requested_aspect > 0.0 || std::isnan(requested_aspect)) ? requested_aspect : 1.3;

    if (mode != options_gen::PackingMode::SIMPLE) {
        // The group modes: leaves for the children, merged by the mode, then packed as one
        // outermost composite inside the node's padding.
        const graph::KVector minimum = props.get(options_gen::NODE_SIZE_MINIMUM);
        // The minimum describes the whole node, so the padding is taken off: 100 with 10 on each
        // side leaves 80, and a negative remainder becomes 0.
        const double min_width = max_ignoring_nan((minimum.x - padding.left) - padding.right, 0.0);
        const double min_height = max_ignoring_nan((minimum.y - padding.top) - padding.bottom, 0.0);
        const std::vector<NodeId> children = graph.node(node).children;
        // Without children the node keeps its size in these modes, and the merge functions can
        // rely on a first element.
        if (children.empty()) return {};
        Groups groups;
        std::vector<std::size_t> start;
        for (NodeId child : children) {
            // Placement adds offsets to the leaves, so an old position left here would end up in
            // the result.
            graph.node(child).x = 0.0;
            graph.node(child).y = 0.0;
            start.push_back(groups.push(child, {}));
        }
        const PackSettings settings{expand, spacing, min_width, min_height};
        std::vector<std::size_t> final_list;
        switch (mode) {
            case options_gen::PackingMode::GROUP_DEC: final_list = merge_and_place_dec(graph, groups, start, settings); break;
            case options_gen::PackingMode::GROUP_INC: final_list = merge_and_place_inc(graph, groups, start, settings); break;
            default: final_list = merge_and_place_mixed(graph, groups, start, settings); break;
        }
        // Only this outermost group gets the node's padding. Its size is never stored in groups,
        // because it goes straight to the node.
        const std::size_t outer = groups.push(std::nullopt, std::move(final_list));
        const auto [w, h] = place_inner_boxes(graph, groups, outer, padding, expand, spacing, min_width, min_height, aspect);
        duvaved::resize_node(graph, node, w, h, false, true);
        return {};
    }

    // SIMPLE: boxes sorted by priority (higher first), with interactive by position, then by area
    // (smaller first), using their sizes before any resizing.
    const std::vector<NodeId>& children = graph.node(node).children;
    struct Key {
        std::int32_t priority;
        std::int64_t y, x, area;
    };
    // Captured per child before any resizing, so the comparison works on fixed values. Sorting
    // indices with a stable sort leaves children with equal keys in their original order.
    std::vector<Key> keys;
    keys.reserve(children.size());
    for (NodeId b : children) {
        const graph::RuvNode& n = graph.node(b);
        keys.push_back({*n.properties.get_opt(options::boxl::PRIORITY), total_order_key(n.y), total_order_key(n.x),
                        total_order_key(node_area(n))});
    }
    std::vector<std::size_t> order(children.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    javacompat::stable_sort(order, [&](std::size_t a, std::size_t b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (ka.priority != kb.priority) return ka.priority > kb.priority;
        if (interactive) {
            if (ka.y != kb.y) return ka.y < kb.y;
            if (ka.x != kb.x) return ka.x < kb.x;
        }
        return ka.area < kb.area;
    });
    std::vector<NodeId> boxes;
    boxes.reserve(order.size());
    for (std::size_t i : order) boxes.push_back(children[i]);

    double min_width = 0.0;
    double min_height = 0.0;
    {
        graph::PropertyMap& node_props = graph.node(node).properties;
        if (node_props.get(options_gen::NODE_SIZE_CONSTRAINTS).contains(options_gen::SizeConstraint::MINIMUM_SIZE)) {
            const graph::KVector minimum = node_props.get(options_gen::NODE_SIZE_MINIMUM);
            min_width = minimum.x;
            min_height = minimum.y;
            if (node_props.get(options_gen::NODE_SIZE_OPTIONS).contains(options_gen::SizeOptions::DEFAULT_MINIMUM_SIZE)) {
                // The default replaces only the side that is zero or negative, so a minimum of (0,
                // 50) keeps its 50.
                if (min_width <= 0.0) min_width = duvaved::DEFAULT_MINIMUM_SIZE;
                if (min_height <= 0.0) min_height = duvaved::DEFAULT_MINIMUM_SIZE;
            }
        }
    }

    double max_width = 0.0;
    std::vector<double> areas;
    areas.reserve(boxes.size());
    for (NodeId b : boxes) {
        // Comes after the sort keys were taken and before the size is read, so the order follows
        // the old sizes and the rows the new ones.
        duvaved::resize_node_constraints(graph, b);
        const graph::RuvNode& n = graph.node(b);
        max_width = max_ignoring_nan(max_width, n.width);
        areas.push_back(node_area(n));
    }
    const std::size_t count = boxes.size();
    double row_limit = 0.0;
    {
        const AreaSpread spread = area_spread(areas);
        const double a = spread.deviation * static_cast<double>(count) + spread.total;
        // Unlike the group packing, this estimate also makes room for padding. With a = 900,
        // vertical padding of 20 and right padding of 10, b is 1500 and c about 1887; at a ratio
        // of 1.3 the width is about 49.5, before the left padding is added.
        const double b = a + (padding.top + padding.bottom) * std::sqrt(a);
        const double c = b + padding.right * std::sqrt(b);
        row_limit = max_ignoring_nan(max_width, std::sqrt(c * aspect)) + padding.left;
    }

    double x = padding.left;
    double y = padding.top;
    double row_height = 0.0;
    double widest = padding.left + padding.right;
    std::vector<std::size_t> row_starts{0};
    std::vector<double> row_heights;
    for (std::size_t i = 0; i < count; ++i) {
        graph::RuvNode& box = graph.node(boxes[i]);
        const double w = box.width;
        const double h = box.height;
        if (x + w > row_limit) {
            if (expand && i > 0) {
                row_heights.push_back(row_height);
                row_starts.push_back(i);
            }
            widest = max_ignoring_nan(widest, (padding.left + padding.right) + w);
            y = y + (row_height + spacing);
            row_height = 0.0;
            x = padding.left;
        }
        // Positions are assigned, not added as in the group modes, so the children's earlier
        // coordinates matter only to the interactive sort.
        box.x = x;
        box.y = y;
        widest = max_ignoring_nan(widest, (w + x) + padding.right);
        row_height = max_ignoring_nan(row_height, h);
        x = x + (w + spacing);
    }

    const double total_width = max_ignoring_nan(widest, min_width);
    const double total_height = padding.bottom + (y + row_height);
    if (total_height < min_height) row_height = (min_height - total_height) + row_height;

    if (expand && count > 0) {
        row_starts.push_back(count);
        row_heights.push_back(row_height);
        std::size_t row = 0;
        double current_height = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const NodeId b = boxes[i];
            if (i == row_starts[row]) {
                current_height = row_heights[row];
                x = padding.left;
            }
            const double old_height = graph.node(b).height;
            graph.node(b).height = current_height;
            const bool last_of_row = i + 1 == row_starts[row + 1];
            if (last_of_row) {
                const double old_width = graph.node(b).width;
                const double new_width = (total_width - x) - padding.right;
                graph.node(b).width = new_width;
                const graph::EnumSet<ContentAlignment> alignment = graph.node(b).properties.get(options_gen::CONTENT_ALIGNMENT);
                double dx = 0.0;
                // Contents move only if the box gained width. Growing from 40 to 60 gives 10 for
                // H_CENTER and 20 for H_RIGHT; centring wins when both are set, and with neither
                // the contents stay at the left.
                if (new_width > old_width) {
                    if (alignment.contains(ContentAlignment::H_CENTER)) {
                        dx = (new_width - old_width) * 0.5;
                    } else if (alignment.contains(ContentAlignment::H_RIGHT)) {
                        dx = new_width - old_width;
                    }
                }
                double dy = 0.0;
                if (current_height > old_height) {
                    if (alignment.contains(ContentAlignment::V_CENTER)) {
                        dy = (current_height - old_height) * 0.5;
                    } else if (alignment.contains(ContentAlignment::V_BOTTOM)) {
                        dy = current_height - old_height;
                    }
                }
                duvaved::translate(graph, b, dx, dy);
            }
            x = x + (graph.node(b).width + spacing);
            if (last_of_row) ++row;
        }
    }

    // The totals already include the padding, and this runs even for a node without children,
    // which then shrinks or grows to its padding or minimum size.
    duvaved::resize_node(graph, node, total_width, min_height > total_height ? min_height : total_height, false, true);
    return {};
}

}  // namespace morvik::core::providers
