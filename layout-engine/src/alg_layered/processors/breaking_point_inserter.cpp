// Multi-edge wrapping, first step (after layering): choose the cuts, moving each towards a position
// that few edges cross, and put a breaking point on every edge that crosses a cut - a start dummy
// in a new layer after the cut and an end dummy in a second new layer behind it. The fold itself
// happens after crossing minimisation, from the records written here.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/breaking_point_inserter.hpp"
#include "alg_layered/processors/wrapping_support.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::breaking_point_inserter {

namespace ip = internal_properties;
namespace ws = wrapping_support;
using core::javacompat::wrap_abs;
using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;
using core::options_gen::PortSide;
using ip::BPInfoId;
using ip::BPInfoStore;

namespace {

// The reference power: a NaN exponent, or a base of magnitude 1 with an infinite exponent, gives NaN
// (where the C library would give 1), so that such distances never score.
double java_pow(double base, double exponent) {
    if (std::isnan(exponent)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(base) == 1.0 && std::isinf(exponent)) return std::numeric_limits<double>::quiet_NaN();
    return std::pow(base, exponent);
}

// A proposed cut while the improvement places the cuts one by one.
struct Cut {
    std::int32_t index = 0;
    bool assigned = false;
    std::optional<std::size_t> prev;
    std::optional<std::size_t> next;
};

// The first unassigned cut at or after position i, following `next`.
std::optional<std::size_t> self_or_next(const std::vector<Cut>& cuts, std::optional<std::size_t> i) {
    while (i && cuts[*i].assigned) i = cuts[*i].next;
    return i;
}

// The edges open at the walk's position, in the order they were opened. Membership is a flag per
// edge; a closed edge's entry stays behind until the list is read, so closing is O(1).
class OpenEdges {
public:
    explicit OpenEdges(std::size_t edge_count) : stamp_(edge_count, 0), open_(edge_count, false) {}

    void open(LEdgeId edge) {
        const std::size_t e = graph::to_index(edge);
        if (e >= open_.size()) {
            open_.resize(e + 1, false);
            stamp_.resize(e + 1, 0);
        }
        if (open_[e]) return;
        open_[e] = true;
        ++stamp_[e];
        entries_.push_back({edge, stamp_[e]});
    }
    void close(LEdgeId edge) {
        const std::size_t e = graph::to_index(edge);
        if (e < open_.size()) open_[e] = false;
    }
    // The open edges in order; drops the entries of closed edges.
    std::vector<LEdgeId> snapshot() {
        std::erase_if(entries_, [&](const Entry& entry) {
            const std::size_t e = graph::to_index(entry.edge);
            return !open_[e] || stamp_[e] != entry.stamp;
        });
        std::vector<LEdgeId> out;
        out.reserve(entries_.size());
        for (const Entry& entry : entries_) out.push_back(entry.edge);
        return out;
    }

private:
    struct Entry {
        LEdgeId edge;
        std::uint32_t stamp;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> stamp_;
    std::vector<bool> open_;
};

LPortId new_port(LGraphArena& store, LNodeId node, PortSide side) {
    const LPortId port = store.create_port();
    store.port_set_side(port, side);
    store.port_set_node(port, node);
    return port;
}

struct BreakingPointDummy {
    LNodeId node;
    LPortId input;
    LPortId output;
};

BreakingPointDummy new_breaking_point(LGraphArena& store, LGraphId graph, LayerId layer) {
    const LNodeId node = store.create_node(graph);
    store.node(node).properties.set(core::options_gen::PORT_CONSTRAINTS, core::options_gen::PortConstraints::FIXED_SIDE);
    store.node_set_layer(node, layer);
    store.node(node).node_type = NodeType::BREAKING_POINT;
    const LPortId input = new_port(store, node, PortSide::WEST);
    const LPortId output = new_port(store, node, PortSide::EAST);
    return {node, input, output};
}

LEdgeId new_edge(LGraphArena& store, LPortId source, LPortId target, std::optional<std::int32_t> model_order) {
    const LEdgeId edge = store.create_edge();
    store.edge_set_source(edge, source);
    store.edge_set_target(edge, target);
    if (model_order) store.edge(edge).properties.set(ip::MODEL_ORDER, *model_order);
    return edge;
}

// Splits the open edge at a start dummy in `a` and an end dummy in `b`; the edge keeps its target
// and leaves the end dummy. The edge stays listed at its old source port until the caller drops
// the departed edges of `left_ports` in one pass, so that a port with many cut edges is not
// searched once per edge.
void insert_breaking_point(LGraphArena& store, LGraphId graph, LEdgeId edge, LayerId a, LayerId b,
                           BPInfoStore& records, std::vector<LPortId>& left_ports) {
    const BreakingPointDummy start = new_breaking_point(store, graph, a);
    const BreakingPointDummy end = new_breaking_point(store, graph, b);
    const std::optional<std::int32_t> model_order = store.edge(edge).properties.try_get(ip::MODEL_ORDER);
    const LPortId old_source = store.edge_source_port(edge);
    const LEdgeId node_start = new_edge(store, old_source, start.input, model_order);
    const LEdgeId start_end = new_edge(store, start.output, end.input, model_order);
    store.edge(edge).source = end.output;
    store.port(end.output).outgoing_edges.push_back(edge);
    left_ports.push_back(old_source);

    const BPInfoId id{records.infos.size()};
    records.infos.push_back({.start = start.node,
                             .end = end.node,
                             .node_start_edge = node_start,
                             .start_end_edge = start_end,
                             .original_edge = edge,
                             .start_in_layer_dummy = std::nullopt,
                             .start_in_layer_edge = std::nullopt,
                             .end_in_layer_dummy = std::nullopt,
                             .end_in_layer_edge = std::nullopt,
                             .prev = std::nullopt,
                             .next = std::nullopt});
    store.node(start.node).properties.set(ip::BREAKING_POINT_INFO, id);
    store.node(end.node).properties.set(ip::BREAKING_POINT_INFO, id);

    // An edge open at an earlier cut left that cut's end dummy: chain the two records.
    const LNodeId former_source = store.edge_source_node(node_start);
    if (store.node(former_source).node_type != NodeType::BREAKING_POINT) return;
    const std::optional<BPInfoId> p = store.node(former_source).properties.try_get(ip::BREAKING_POINT_INFO);
    if (!p) return;
    if (p->value >= id.value) fail("breaking point " + debug_text(former_source) + " names a record not yet made");
    records.infos[p->value].next = id;
    records.infos[id.value].prev = *p;
}

}  // namespace

std::vector<std::int32_t> crossing_counts(const LGraphArena& store, LGraphId graph) {
    const std::vector<LayerId>& layers = store.graph(graph).layers;
    std::vector<std::int32_t> crossings(layers.size() + 1, 0);
    std::vector<bool> open(store.edges.size(), false);
    std::int32_t count = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        crossings[i] = count;
        const std::vector<LNodeId>& nodes = store.layer(layers[i]).nodes;
        for (LNodeId node : nodes) {
            for (LPortId port : store.node(node).ports) {
                for (LEdgeId edge : store.port(port).outgoing_edges) {
                    if (open.at(graph::to_index(edge))) continue;
                    open[graph::to_index(edge)] = true;
                    ++count;
                }
            }
        }
        for (LNodeId node : nodes) {
            for (LPortId port : store.node(node).ports) {
                for (LEdgeId edge : store.port(port).incoming_edges) {
                    if (!open.at(graph::to_index(edge))) continue;
                    open[graph::to_index(edge)] = false;
                    --count;
                }
            }
        }
    }
    return crossings;
}

std::vector<std::int32_t> improve_cuts(const std::vector<std::int32_t>& crossings,
                                       const std::vector<std::int32_t>& proposed, std::size_t layer_count,
                                       double penalty) {
    std::vector<std::int32_t> improved;
    const auto positions = static_cast<std::int32_t>(static_cast<std::uint32_t>(layer_count));
    if (positions <= 1 || proposed.empty()) return improved;
    if (crossings.size() < static_cast<std::size_t>(positions)) fail("crossing counts shorter than the layer list");

    // Distances are small integers: their powers are worked out once, not once per pass.
    std::vector<double> powers(static_cast<std::size_t>(positions) + 1);
    for (std::size_t d = 0; d < powers.size(); ++d) powers[d] = java_pow(static_cast<double>(d), penalty);
    const auto power = [&](std::int32_t d) {
        return d >= 0 && static_cast<std::size_t>(d) < powers.size() ? powers[static_cast<std::size_t>(d)]
                                                                     : java_pow(static_cast<double>(d), penalty);
    };

    std::vector<Cut> cuts(proposed.size());
    for (std::size_t k = 0; k < proposed.size(); ++k) {
        cuts[k].index = proposed[k];
        if (k > 0) cuts[k].prev = k - 1;
        if (k + 1 < proposed.size()) cuts[k].next = k + 1;
    }
    for (std::size_t pass = 0; pass < cuts.size(); ++pass) {
        double best_score = std::numeric_limits<double>::infinity();
        std::optional<std::size_t> best_cut;
        std::int32_t best_position = 0;
        std::optional<std::size_t> cur = self_or_next(cuts, 0);
        std::optional<std::size_t> prev;
        for (std::int32_t i = 1; i < positions; ++i) {
            std::int32_t d_cur = 0;
            std::int32_t d_prev = 0;
            if (cur) d_cur = wrap_abs(wrap_sub(cuts[*cur].index, i));
            if (prev) d_prev = wrap_abs(wrap_sub(i, cuts[*prev].index));
            if (!cur && !prev) fail("cut improvement without a current or a previous cut");
            if (!cur) d_cur = wrap_add(d_prev, 1);
            if (!prev) d_prev = wrap_add(d_cur, 1);
            // Ties go to the current cut; a distance that wrapped round never names a missing cut.
            std::optional<std::size_t> nearest = d_prev < d_cur ? prev : cur;
            if (!nearest) nearest = prev ? prev : cur;
            const double score = power(std::min(d_prev, d_cur)) + static_cast<double>(crossings[static_cast<std::size_t>(i)]);
            if (score < best_score) {
                best_score = score;
                best_position = i;
                best_cut = nearest;
            }
            if (cur && i == cuts[*cur].index) {
                prev = cur;
                cur = cuts[*cur].next ? self_or_next(cuts, cuts[*cur].next) : std::nullopt;
            }
        }
        if (!best_cut) continue;
        Cut& best = cuts[*best_cut];
        best.assigned = true;
        improved.push_back(best_position);
        const std::int32_t shift = wrap_sub(best_position, best.index);
        best.index = best_position;
        for (std::optional<std::size_t> k = best.prev; k && !cuts[*k].assigned; k = cuts[*k].prev) {
            cuts[*k].index = wrap_add(cuts[*k].index, shift);
        }
        for (std::optional<std::size_t> k = best.next; k && !cuts[*k].assigned; k = cuts[*k].next) {
            cuts[*k].index = wrap_add(cuts[*k].index, shift);
        }
    }
    std::sort(improved.begin(), improved.end());
    return improved;
}

BPInfoStore apply_cuts(LGraphArena& store, LGraphId graph, const std::vector<std::int32_t>& cuts) {
    BPInfoStore records;
    if (cuts.empty()) return records;
    const std::vector<LayerId> layers = store.graph(graph).layers;
    // The layer list as it grows: the layers walked so far with the new pairs of layers among them.
    std::vector<LayerId> result;
    result.reserve(layers.size() + 2 * cuts.size());
    OpenEdges open(store.edges.size());
    std::size_t next = 0;
    std::int64_t passed = 0;
    bool cut_any = false;
    std::size_t r = 0;
    for (; r < layers.size(); ++r) {
        result.push_back(layers[r]);
        const std::vector<LNodeId> nodes = store.layer(layers[r]).nodes;
        for (LNodeId node : nodes) {
            for (LPortId port : store.node(node).ports) {
                for (LEdgeId edge : store.port(port).outgoing_edges) open.open(edge);
            }
            for (LPortId port : store.node(node).ports) {
                for (LEdgeId edge : store.port(port).incoming_edges) open.close(edge);
            }
        }
        ++passed;
        if (passed != cuts[next]) continue;
        const LayerId a = store.create_layer(graph);
        const LayerId b = store.create_layer(graph);
        result.push_back(a);
        result.push_back(b);
        cut_any = true;
        std::vector<LPortId> left_ports;
        for (LEdgeId edge : open.snapshot()) insert_breaking_point(store, graph, edge, a, b, records, left_ports);
        std::sort(left_ports.begin(), left_ports.end());
        left_ports.erase(std::unique(left_ports.begin(), left_ports.end()), left_ports.end());
        for (LPortId port : left_ports) {
            std::erase_if(store.port(port).outgoing_edges, [&](LEdgeId e) { return store.edge(e).source != port; });
        }
        if (++next == cuts.size()) {
            ++r;
            break;
        }
    }
    if (cut_any) {
        result.insert(result.end(), layers.begin() + static_cast<std::ptrdiff_t>(r), layers.end());
        store.graph(graph).layers = std::move(result);
    }
    return records;
}

StepResult process(LGraphArena& store, LGraphId graph) {
    // Runs after layering; a graph without layers has nothing to cut.
    if (store.graph(graph).layers.empty()) return {};
    const ws::GraphStats stats = ws::GraphStats::create(store, graph);
    graph::PropertyMap& options = store.graph(graph).properties;
    const ws::CutIndexCalculator& calculator =
        ws::cut_index_calculator(options.get(options_gen::WRAPPING_CUTTING_STRATEGY));
    std::vector<std::int32_t> cuts = calculator.get_cut_indexes(store, graph, stats);
    if (options.get(options_gen::WRAPPING_MULTI_EDGE_IMPROVE_CUTS)) {
        cuts = improve_cuts(crossing_counts(store, graph), cuts, stats.layer_count,
                            options.get(options_gen::WRAPPING_MULTI_EDGE_DISTANCE_PENALTY));
    }
    // Validated only when a strategy is stored; the default does not apply here.
    if (!calculator.guarantee_valid() && options.has(options_gen::WRAPPING_VALIDIFY_STRATEGY)) {
        switch (options.get(options_gen::WRAPPING_VALIDIFY_STRATEGY)) {
            case options_gen::ValidifyStrategy::NO: break;
            case options_gen::ValidifyStrategy::LOOK_BACK: cuts = ws::validify_indexes_looking_back(stats, cuts); break;
            default: cuts = ws::validify_indexes_greedily(stats, cuts); break;
        }
    }
    if (cuts.empty()) return {};
    BPInfoStore records = apply_cuts(store, graph, cuts);
    store.graph(graph).properties.set(ip::BP_INFO_STORE, std::move(records));
    return {};
}

}  // namespace morvik::alg_layered::processors::breaking_point_inserter
