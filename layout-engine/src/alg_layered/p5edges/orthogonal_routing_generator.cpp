#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges::orthogonal_routing_generator {

using core::javacompat::wrap_add;
using core::javacompat::wrap_mul;
using core::javacompat::wrap_sub;
using core::options_gen::PortSide;
namespace dep = hyper_edge_segment_dependency;

void create_hyper_edge_segments(const OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                                std::span<const graph::LNodeId> nodes, PortSide side, SegmentStore& segments,
                                std::vector<SegmentId>& list, PortSegmentMap& port_map) {
    for (const graph::LNodeId node : nodes) {
        for (const graph::LPortId port : store.node(node).ports) {
            const graph::LPort& p = store.port(port);
            if (p.outgoing_edges.empty() || p.side != side) continue;
            if (port_map.contains(port)) continue;
            const SegmentId segment = segments.create_segment();
            list.push_back(segment);
            hyper_edge_segment::add_port_positions(segments, store, segment, port, port_map,
                                                   generator.strategy.direction);
        }
    }
}

double minimum_difference(std::vector<double> values) {
    // Sorting and deduplicating the total-order keys sorts and deduplicates the values by bit pattern.
    std::vector<std::int64_t> keys(values.size());
    std::ranges::transform(values, keys.begin(), core::adapters::total_order_key);
    std::ranges::sort(keys);
    const auto duplicates = std::ranges::unique(keys);
    keys.erase(duplicates.begin(), duplicates.end());
    if (keys.size() < 2) return DBL_MAX;
    std::vector<double> sorted(keys.size());
    std::ranges::transform(keys, sorted.begin(), [](std::int64_t key) {
        // The key map is its own inverse.
        return std::bit_cast<double>(core::adapters::total_order_key(std::bit_cast<double>(key)));
    });
    double minimum = DBL_MAX;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const double difference = sorted[i] - sorted[i - 1];
        if (difference < minimum) minimum = difference;
    }
    return minimum;
}

double minimum_horizontal_segment_distance(const SegmentStore& segments, std::span<const SegmentId> list) {
    std::vector<double> incoming;
    std::vector<double> outgoing;
    for (const SegmentId id : list) {
        const HyperEdgeSegment& segment = segments.segment(id);
        incoming.insert(incoming.end(), segment.incoming_coordinates.begin(), segment.incoming_coordinates.end());
        outgoing.insert(outgoing.end(), segment.outgoing_coordinates.begin(), segment.outgoing_coordinates.end());
    }
    return std::min(minimum_difference(std::move(incoming)), minimum_difference(std::move(outgoing)));
}

namespace {

// The conflicts between the pieces of two ascending lists, or that two of them are critically close.
struct Conflicts {
    std::int32_t count = 0;
    bool critical = false;
};

Conflicts count_conflicts(const std::vector<double>& a_values, const std::vector<double>& b_values,
                          double threshold, double critical_threshold) {
    Conflicts result;
    if (a_values.empty() || b_values.empty()) return result;
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        const double a = a_values[i];
        const double b = b_values[j];
        if (a > b - critical_threshold && a < b + critical_threshold) {
            result.critical = true;
            return result;
        }
        if (a > b - threshold && a < b + threshold) result.count = wrap_add(result.count, 1);
        if (a <= b && i + 1 < a_values.size()) {
            ++i;
        } else if (b <= a && j + 1 < b_values.size()) {
            ++j;
        } else {
            return result;
        }
    }
}

// How far a segment's pieces can reach for a conflict or a crossing: its extent widened by the larger
// threshold and by a margin for the single-precision rounding that lets a stored coordinate stray past
// the extent. NaN (never apart) when a threshold is NaN.
struct Window {
    double low;
    double high;
};

double larger_threshold(double threshold, double critical_threshold) {
    if (std::isnan(threshold) || std::isnan(critical_threshold)) return std::numeric_limits<double>::quiet_NaN();
    return std::max({threshold, critical_threshold, 0.0});
}

Window window(const HyperEdgeSegment& s, double reach) {
    return {s.start_coordinate - (1e-6 * std::abs(s.start_coordinate) + 1e-6),
            s.end_coordinate + (1e-6 * std::abs(s.end_coordinate) + 1e-6) + reach};
}

// Whether two segments can add no dependency: one's window ends before the other's begins.
bool apart(const Window& a, const Window& b) { return a.high < b.low || b.high < a.low; }

}  // namespace

std::int32_t create_dependency_if_necessary(SegmentStore& segments, SegmentId first, SegmentId second,
                                            double conflict_threshold, double critical_conflict_threshold) {
    const HyperEdgeSegment& s1 = segments.segment(first);
    const HyperEdgeSegment& s2 = segments.segment(second);
    if (hyper_edge_segment::is_straight(s1) || hyper_edge_segment::is_straight(s2)) return 0;
    const double reach = larger_threshold(conflict_threshold, critical_conflict_threshold);
    if (apart(window(s1, reach), window(s2, reach))) return 0;
    const Conflicts conflicts1 =
        count_conflicts(s1.outgoing_coordinates, s2.incoming_coordinates, conflict_threshold, critical_conflict_threshold);
    const Conflicts conflicts2 =
        count_conflicts(s2.outgoing_coordinates, s1.incoming_coordinates, conflict_threshold, critical_conflict_threshold);
    if (conflicts1.critical || conflicts2.critical) {
        std::int32_t added = 0;
        if (conflicts1.critical) {
            dep::create_and_add_critical(segments, second, first);
            ++added;
        }
        if (conflicts2.critical) {
            dep::create_and_add_critical(segments, first, second);
            ++added;
        }
        return added;
    }
    using hyper_edge_segment::count_within;
    const std::int32_t crossings1 =
        wrap_add(count_within(s1.outgoing_coordinates, s2.start_coordinate, s2.end_coordinate),
                 count_within(s2.incoming_coordinates, s1.start_coordinate, s1.end_coordinate));
    const std::int32_t crossings2 =
        wrap_add(count_within(s2.outgoing_coordinates, s1.start_coordinate, s1.end_coordinate),
                 count_within(s1.incoming_coordinates, s2.start_coordinate, s2.end_coordinate));
    const std::int32_t value1 = wrap_add(conflicts1.count, wrap_mul(16, crossings1));
    const std::int32_t value2 = wrap_add(conflicts2.count, wrap_mul(16, crossings2));
    if (value1 < value2) {
        dep::create_and_add_regular(segments, first, second, wrap_sub(value2, value1));
    } else if (value1 > value2) {
        dep::create_and_add_regular(segments, second, first, wrap_sub(value1, value2));
    } else if (value1 > 0) {
        dep::create_and_add_regular(segments, first, second, 0);
        dep::create_and_add_regular(segments, second, first, 0);
    }
    return 0;
}

GapSegments create_segment_list(OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                                std::span<const graph::LNodeId> source_nodes,
                                std::span<const graph::LNodeId> target_nodes) {
    GapSegments gap;
    PortSegmentMap port_map;
    const RoutingDirection direction = generator.strategy.direction;
    create_hyper_edge_segments(generator, store, source_nodes, source_side(direction), gap.store, gap.list, port_map);
    create_hyper_edge_segments(generator, store, target_nodes, target_side(direction), gap.store, gap.list, port_map);
    generator.critical_conflict_threshold = 0.2 * minimum_horizontal_segment_distance(gap.store, gap.list);
    return gap;
}

GapSegments create_segments(OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                            std::span<const graph::LNodeId> source_nodes,
                            std::span<const graph::LNodeId> target_nodes) {
    GapSegments gap = create_segment_list(generator, store, source_nodes, target_nodes);
    create_dependencies(generator, gap);
    return gap;
}

void create_dependencies(const OrthogonalRoutingGenerator& generator, GapSegments& gap) {
    // Every pair in list order; a pair with a straight segment or with windows apart adds nothing, which
    // the flat arrays tell without visiting the segments.
    const std::size_t n = gap.list.size();
    const double reach = larger_threshold(generator.conflict_threshold, generator.critical_conflict_threshold);
    std::vector<Window> windows(n);
    std::vector<char> straight(n);
    for (std::size_t i = 0; i < n; ++i) {
        const HyperEdgeSegment& segment = gap.store.segment(gap.list[i]);
        windows[i] = window(segment, reach);
        straight[i] = hyper_edge_segment::is_straight(segment);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (straight[i]) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (straight[j] || apart(windows[i], windows[j])) continue;
            gap.critical_dependencies = wrap_add(
                gap.critical_dependencies,
                create_dependency_if_necessary(gap.store, gap.list[i], gap.list[j], generator.conflict_threshold,
                                               generator.critical_conflict_threshold));
        }
    }
}

namespace {

// One segment that is not straight, with one coordinate on each side.
struct Simple {
    double in;   // source side
    double out;  // target side
    std::size_t at;  // place in the gap's list
};

// The largest slot in ranges of places, filled in any order (-1 where none is set).
class RangeMaximum {
public:
    explicit RangeMaximum(std::size_t n) : size_(n), tree_(2 * n, -1) {}
    void set(std::size_t at, std::int32_t value) {
        for (at += size_; at > 0; at /= 2) tree_[at] = std::max(tree_[at], value);
    }
    // Over [from, to).
    std::int32_t maximum(std::size_t from, std::size_t to) const {
        std::int32_t result = -1;
        for (from += size_, to += size_; from < to; from /= 2, to /= 2) {
            if (from & 1) result = std::max(result, tree_[from++]);
            if (to & 1) result = std::max(result, tree_[--to]);
        }
        return result;
    }

private:
    std::size_t size_;
    std::vector<std::int32_t> tree_;
};

bool ascending_in_both_ends(const std::vector<Simple>& segments) {
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (!(segments[i - 1].in < segments[i].in && segments[i - 1].out < segments[i].out)) return false;
    }
    return true;
}

}  // namespace

bool assign_slots_by_order(const OrthogonalRoutingGenerator& generator, GapSegments& gap) {
    const double threshold = generator.conflict_threshold;
    const double critical = generator.critical_conflict_threshold;
    if (!std::isfinite(threshold) || !std::isfinite(critical)) return false;
    const double reach = std::max(threshold, critical);
    // Segments running towards lower coordinates (up) and towards higher ones (down).
    std::vector<Simple> up;
    std::vector<Simple> down;
    for (std::size_t i = 0; i < gap.list.size(); ++i) {
        const HyperEdgeSegment& segment = gap.store.segment(gap.list[i]);
        if (hyper_edge_segment::is_straight(segment)) continue;
        if (segment.incoming_coordinates.size() != 1 || segment.outgoing_coordinates.size() != 1) return false;
        const double in = segment.incoming_coordinates.front();
        const double out = segment.outgoing_coordinates.front();
        if (!std::isfinite(in) || !std::isfinite(out)) return false;
        // The extent is exactly the two ends, so that the crossing counts below are those of the pairs.
        if (out < in && segment.start_coordinate == out && segment.end_coordinate == in) {
            up.push_back({in, out, i});
        } else if (in < out && segment.start_coordinate == in && segment.end_coordinate == out) {
            down.push_back({in, out, i});
        } else {
            return false;
        }
    }
    const auto by_in = [](const Simple& x, const Simple& y) { return x.in < y.in; };
    std::ranges::sort(up, by_in);
    std::ranges::sort(down, by_in);
    if (!ascending_in_both_ends(up) || !ascending_in_both_ends(down)) return false;
    if (!up.empty() && !down.empty() && !(up.back().in < down.front().in)) return false;
    // No conflicts: no target-side coordinate of a segment is near the source-side coordinate of
    // another. The source-side coordinates that one lies near form a run of the ascending list
    // (both bounds rise with the coordinate); the run starts at the first whose upper bound exceeds
    // it, and the segment's own coordinate may stand at its start.
    std::vector<Simple> all;
    all.reserve(up.size() + down.size());
    all.insert(all.end(), up.begin(), up.end());
    all.insert(all.end(), down.begin(), down.end());
    for (const Simple& s : all) {
        auto it = std::ranges::partition_point(all, [&](const Simple& t) { return !(s.out < t.in + reach); });
        for (int k = 0; k < 2 && it != all.end(); ++k, ++it) {
            if (!(s.out > it->in - reach && s.out < it->in + reach)) break;
            if (it->at != s.at) return false;
        }
    }
    // Up: a segment depends on each earlier one whose source-side coordinate it reaches
    // (at least its target-side coordinate); slot 0 without any.
    RangeMaximum up_slots(up.size());
    for (std::size_t i = 0; i < up.size(); ++i) {
        const auto from = std::ranges::lower_bound(up.begin(), up.begin() + static_cast<std::ptrdiff_t>(i), up[i].out,
                                                   std::less<>{}, &Simple::in);
        const std::int32_t before = up_slots.maximum(static_cast<std::size_t>(from - up.begin()), i);
        const std::int32_t slot = before < 0 ? 0 : wrap_add(before, 1);
        up_slots.set(i, slot);
        gap.store.segment(gap.list[up[i].at]).routing_slot = slot;
    }
    // Down, from the last: a segment depends on each later one whose source-side coordinate it
    // reaches (at most its target-side coordinate).
    RangeMaximum down_slots(down.size());
    for (std::size_t i = down.size(); i-- > 0;) {
        const auto to = std::ranges::upper_bound(down.begin() + static_cast<std::ptrdiff_t>(i) + 1, down.end(),
                                                 down[i].out, std::less<>{}, &Simple::in);
        const std::int32_t before = down_slots.maximum(i + 1, static_cast<std::size_t>(to - down.begin()));
        const std::int32_t slot = before < 0 ? 0 : wrap_add(before, 1);
        down_slots.set(i, slot);
        gap.store.segment(gap.list[down[i].at]).routing_slot = slot;
    }
    return true;
}

void remove_or_reverse(SegmentStore& segments, std::span<const DependencyId> dependencies) {
    if (dependencies.empty()) return;
    // The same lists as removing or reversing one dependency after the other, in one pass per list:
    // each dependency stands in one outgoing and one incoming list and is handled once, so every list
    // ends as its old entries without the handled ones, followed by the entries that the reversals
    // append, in their order.
    std::vector<char> handled(segments.dependencies.size(), 0);
    std::vector<SegmentId> touched;
    for (const DependencyId d : dependencies) {
        const HyperEdgeSegmentDependency& dependency = segments.dependency(d);
        if (handled[to_index(d)]) fail(debug_text(d) + " is listed twice");
        handled[to_index(d)] = 1;
        if (dependency.source) touched.push_back(*dependency.source);
        if (dependency.target) touched.push_back(*dependency.target);
    }
    std::vector<char> filtered(segments.segments.size(), 0);
    auto is_handled = [&](DependencyId d) { return handled[to_index(d)] != 0; };
    for (const SegmentId id : touched) {
        HyperEdgeSegment& segment = segments.segment(id);
        if (filtered[to_index(id)]) continue;
        filtered[to_index(id)] = 1;
        std::erase_if(segment.outgoing_dependencies, is_handled);
        std::erase_if(segment.incoming_dependencies, is_handled);
    }
    for (const DependencyId d : dependencies) {
        HyperEdgeSegmentDependency& dependency = segments.dependency(d);
        const OptionalSegmentId old_source = dependency.source;
        const OptionalSegmentId old_target = dependency.target;
        if (dependency.weight == 0) {
            dependency.source.reset();
            dependency.target.reset();
            continue;
        }
        dependency.source = old_target;
        dependency.target = old_source;
        if (old_target) segments.segment(*old_target).outgoing_dependencies.push_back(d);
        if (old_source) segments.segment(*old_source).incoming_dependencies.push_back(d);
    }
}

namespace {

SegmentId end_of(std::optional<SegmentId> end, DependencyId d) {
    if (!end) fail(debug_text(d) + " lacks an end");
    return *end;
}

// Step 6: the topological numbering; returns the highest slot (-1 when no dependency was followed)
// and leaves the rightward queue.
std::int32_t number_slots(SegmentStore& segments, std::span<const SegmentId> list, std::vector<SegmentId>& rightward) {
    std::vector<SegmentId> sources;
    for (const SegmentId id : list) {
        HyperEdgeSegment& segment = segments.segment(id);
        segment.in_weight = static_cast<std::int32_t>(segment.incoming_dependencies.size());
        segment.out_weight = static_cast<std::int32_t>(segment.outgoing_dependencies.size());
    }
    for (const SegmentId id : list) {
        const HyperEdgeSegment& segment = segments.segment(id);
        if (segment.in_weight == 0) sources.push_back(id);
        if (segment.out_weight == 0 && segment.incoming_coordinates.empty()) rightward.push_back(id);
    }
    std::int32_t highest = -1;
    for (std::size_t head = 0; head < sources.size(); ++head) {
        const HyperEdgeSegment& source = segments.segment(sources[head]);
        const std::int32_t next_slot = wrap_add(source.routing_slot, 1);
        for (const DependencyId d : source.outgoing_dependencies) {
            const SegmentId target_id = end_of(segments.dependency(d).target, d);
            HyperEdgeSegment& target = segments.segment(target_id);
            target.routing_slot = std::max(target.routing_slot, next_slot);
            highest = std::max(highest, target.routing_slot);
            target.in_weight = wrap_sub(target.in_weight, 1);
            if (target.in_weight == 0) sources.push_back(target_id);
        }
    }
    return highest;
}

// Step 7: segments whose pieces all lead to the target side move as near to it as their
// dependencies allow.
void pull_rightward(SegmentStore& segments, std::vector<SegmentId>& rightward, std::int32_t highest) {
    for (const SegmentId id : rightward) segments.segment(id).routing_slot = highest;
    for (std::size_t head = 0; head < rightward.size(); ++head) {
        const HyperEdgeSegment& segment = segments.segment(rightward[head]);
        const std::int32_t before = wrap_sub(segment.routing_slot, 1);
        for (const DependencyId d : segment.incoming_dependencies) {
            const SegmentId source_id = end_of(segments.dependency(d).source, d);
            HyperEdgeSegment& source = segments.segment(source_id);
            if (!source.incoming_coordinates.empty()) continue;
            source.routing_slot = std::min(source.routing_slot, before);
            source.out_weight = wrap_sub(source.out_weight, 1);
            if (source.out_weight == 0) rightward.push_back(source_id);
        }
    }
}

}  // namespace

std::int32_t assign_slots_and_write_bend_points(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store,
                                                GapSegments& gap, double start_position) {
    std::vector<SegmentId> rightward;
    const std::int32_t highest = number_slots(gap.store, gap.list, rightward);
    if (highest >= 0) pull_rightward(gap.store, rightward, highest);
    return write_bend_points(generator, store, gap, start_position);
}

std::int32_t write_bend_points(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store, GapSegments& gap,
                               double start_position) {
    std::optional<std::int32_t> largest;
    for (const SegmentId id : gap.list) {
        const HyperEdgeSegment& segment = gap.store.segment(id);
        if (hyper_edge_segment::is_straight(segment)) continue;
        generator.strategy.calculate_bend_points(store, gap.store, id, start_position, generator.edge_spacing);
        largest = std::max(largest.value_or(segment.routing_slot), segment.routing_slot);
    }
    generator.strategy.clear_junction_points();
    return largest ? wrap_add(*largest, 1) : 0;
}

}  // namespace morvik::alg_layered::p5edges::orthogonal_routing_generator
