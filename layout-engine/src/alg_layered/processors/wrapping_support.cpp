// Statistics, cut strategies, validations and wrap dummies of graph wrapping.
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "alg_layered/processors/wrapping_support.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/individual_spacings.hpp"

namespace morvik::alg_layered::processors::wrapping_support {

namespace ip = internal_properties;
using core::options_gen::Direction;
using core::options_gen::PortSide;

namespace {

// Start value of the running maxima, so that the first ordinary number replaces it.
constexpr double NEG_INF = -std::numeric_limits<double>::infinity();

// Maximum and minimum where a NaN operand gives way to the other one.
double max_of(double a, double b) noexcept {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b > a ? b : a;
}
double min_of(double a, double b) noexcept {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}

// A single connection: at most one node of the layer has incoming edges, all from one node.
bool single_connection(const LGraphArena& store, LayerId layer) {
    // Both stay empty until the first incoming edge, so a layer without incoming edges passes too.
    // Parallel edges from A to X also pass, while edges from A to X and from A to Y do not.
    std::optional<LNodeId> receiver;
    std::optional<LNodeId> sender;
    for (LNodeId node : store.layer(layer).nodes) {
        for (LPortId port : store.node(node).ports) {
            for (LEdgeId edge : store.port(port).incoming_edges) {
                if (receiver && *receiver != node) return false;
                receiver = node;
                const LNodeId from = store.edge_source_node(edge);
                if (sender && *sender != from) return false;
                sender = from;
            }
        }
    }
    return true;
}

}  // namespace

// Rounds halves upwards and then keeps the low 32 bits: 2.5 gives 3 and -2.5 gives -2. NaN gives
// 0. Values outside the 64-bit range are clamped first, since casting them directly would be
// undefined, so positive infinity ends as -1 rather than as the largest int.
std::int32_t round_to_int(double x) noexcept {
    const double v = std::floor(x + 0.5);
    std::int64_t wide = 0;
    if (std::isnan(v)) {
        wide = 0;
    } else if (v >= 9223372036854775808.0) {
        wide = std::numeric_limits<std::int64_t>::max();
    } else if (v < -9223372036854775808.0) {
        wide = std::numeric_limits<std::int64_t>::min();
    } else {
        wide = static_cast<std::int64_t>(v);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// With r rows the drawing is about sum_width / r wide and r * max_height high; setting width over
// height to the desired ratio and solving for r gives the square root. A width sum of 1600, a
// maximum height of 100 and a ratio of 1 give 4 rows. The result never exceeds the layer count and
// can be 0 for a short, tall graph.
std::int32_t row_estimate(const GraphStats& stats) noexcept {
    const std::int32_t rows = round_to_int(std::sqrt(stats.sum_width / (stats.desired_aspect_ratio * stats.max_height)));
    const auto layers = static_cast<std::int32_t>(static_cast<std::uint32_t>(stats.layer_count));
    return std::min(rows, layers);
}

// Adds up the nodes with their margins and one spacing each, so the last node's spacing counts as
// well. in_layer_spacing must already be set in stats, as it is when create calls this.
double GraphStats::determine_layer_height(const GraphStats& stats, const LGraphArena& store, LayerId layer) {
    double height = 0.0;
    for (LNodeId node : store.layer(layer).nodes) {
        const graph::LNode& n = store.node(node);
        height += n.size.y + n.margin.bottom + n.margin.top + stats.in_layer_spacing;
        for (LPortId port : n.ports) {
            for (LEdgeId edge : store.port(port).incoming_edges) {
                const graph::LNode& source = store.node(store.edge_source_node(edge));
                // For an incoming edge from a north/south port dummy, the height of the dummy's
                // origin node is added without spacing. Two such edges add it twice; an origin
                // that is not a node adds nothing.
                if (source.node_type != NodeType::NORTH_SOUTH_PORT) continue;
                const std::optional<ip::Origin> origin = source.properties.try_get(ip::ORIGIN);
                if (!origin) continue;
                if (const std::optional<LNodeId> o = origin->as_lnode()) {
                    const graph::LNode& on = store.node(*o);
                    height += on.size.y + on.margin.bottom + on.margin.top;
                }
            }
        }
    }
    return height;
}

// Takes a snapshot whose vectors are indexed by layer position, so it no longer fits once layers
// are added, removed or reordered. The spacings are read first because the layer widths and
// heights below include them.
GraphStats GraphStats::create(LGraphArena& store, LGraphId graph) {
    GraphStats stats;
    graph::PropertyMap& options = store.graph(graph).properties;
    const Direction direction = options.get(options_gen::DIRECTION);
    const double a = options.get(options_gen::ASPECT_RATIO);
    const double f = options.get(options_gen::WRAPPING_CORRECTION_FACTOR);
    const bool vertical = direction == Direction::DOWN || direction == Direction::UP;
    // Widths are measured along the layer sequence and heights across it. For DOWN and UP the
    // sequence runs vertically in the drawing, so the ratio is inverted: 1.6 with a factor of 1
    // becomes 0.625.
    stats.desired_aspect_ratio = vertical ? 1.0 / (a * f) : a * f;
    stats.between_layer_spacing = options.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS);
    stats.in_layer_spacing = options.get(core::options_gen::SPACING_NODE_NODE);
    const std::vector<LayerId> layers = store.graph(graph).layers;
    stats.layer_count = layers.size();

    stats.widths.reserve(layers.size());
    stats.heights.reserve(layers.size());
    for (LayerId layer : layers) {
        double width = 0.0;
        for (LNodeId node : store.layer(layer).nodes) {
            const graph::LNode& n = store.node(node);
            width = max_of(width, n.size.x + n.margin.right + n.margin.left + stats.between_layer_spacing);
        }
        stats.widths.push_back(width);
        stats.heights.push_back(determine_layer_height(stats, store, layer));
    }
    stats.max_width = NEG_INF;
    stats.sum_width = 0.0;
    for (double w : stats.widths) {
        stats.max_width = max_of(stats.max_width, w);
        stats.sum_width += w;
    }
    stats.max_height = NEG_INF;
    for (double h : stats.heights) stats.max_height = max_of(stats.max_height, h);

    // Entry i says whether layer i may start a new row. Entry 0 stays false in both branches, as
    // there is nothing before layer 0 to cut off.
    stats.cut_allowed.assign(layers.size(), false);
    // A list of forbidden indexes replaces the single-connection test altogether: all indexes but
    // 0 are allowed, less the listed ones. With 5 layers and the list 2, 9 the allowed cuts are 1,
    // 3 and 4; the 9 is out of range and ignored.
    if (options.has(options_gen::WRAPPING_VALIDIFY_FORBIDDEN_INDICES)) {
        for (std::size_t i = 1; i < layers.size(); ++i) stats.cut_allowed[i] = true;
        const std::vector<std::int32_t> forbidden =
            options.try_get(options_gen::WRAPPING_VALIDIFY_FORBIDDEN_INDICES).value_or(std::vector<std::int32_t>{});
        for (std::int32_t v : forbidden) {
            if (v > 0 && static_cast<std::size_t>(v) < layers.size()) stats.cut_allowed[static_cast<std::size_t>(v)] = false;
        }
    } else {
        for (std::size_t i = 1; i < layers.size(); ++i) stats.cut_allowed[i] = single_connection(store, layers[i]);
    }
    return stats;
}

std::vector<std::int32_t> ArdCutIndexHeuristic::get_cut_indexes(LGraphArena&, LGraphId, const GraphStats& stats) const {
    const std::int32_t rows = row_estimate(stats);
    std::vector<std::int32_t> cuts;
    if (rows < 2) return cuts;
    // Spreads the cuts evenly by number of layers, whatever their widths: 10 layers in 3 rows give
    // a step of 3.33 and cuts at 3 and 7. As rows is at most the layer count, the step is at least
    // 1 and no cut repeats.
    const double step = static_cast<double>(stats.layer_count) / static_cast<double>(rows);
    for (std::int32_t i = 1; i < rows; ++i) cuts.push_back(round_to_int(static_cast<double>(i) * step));
    return cuts;
}

std::vector<std::int32_t> MsdCutIndexHeuristic::get_cut_indexes(LGraphArena& store, LGraphId graph,
                                                                 const GraphStats& stats) const {
    const std::size_t n = stats.layer_count;
    // Without layers, or with statistics that do not match the layer count, there are no cuts; the
    // code below reads heights[0] and indexes both vectors up to n.
    if (n == 0 || stats.widths.size() != n || stats.heights.size() != n) return {};
    std::vector<double> cumulative(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        total += stats.widths[i];
        cumulative[i] = total;
    }
    const std::int64_t rows = row_estimate(stats);
    const std::int64_t freedom = store.graph(graph).properties.get(options_gen::WRAPPING_CUTTING_MSD_FREEDOM);
    // The loop counts cuts, which are one fewer than rows. An estimate of 4 rows with a freedom of
    // 1 tries 2, 3 and 4 cuts, and n - 1 is the most that n layers can take. If the range is
    // empty, the result is no cuts.
    const std::int64_t from = std::max<std::int64_t>(0, rows - 1 - freedom);
    const std::int64_t to = std::min<std::int64_t>(rows - 1 + freedom, static_cast<std::int64_t>(n) - 1);

    double best_score = NEG_INF;
    std::vector<std::int32_t> best;
    for (std::int64_t c = from; c <= to; ++c) {
        std::vector<std::int32_t> candidate;
        double score = 0.0;
        if (c == 0) {
            // The score is the scale at which a drawing fits a box of width 1 and height 1 /
            // ratio, so a higher score means a better use of the box. Here all layers form a
            // single row.
            score = min_of(1.0 / total, (1.0 / stats.desired_aspect_ratio) / stats.max_height);
        } else {
            const double threshold = total / static_cast<double>(c + 1);
            double consumed = 0.0;
            double last_cut_width = 0.0;
            double height_sum = 0.0;
            double row_height = stats.heights[0];
            double widest_row = NEG_INF;
            for (std::size_t i = 1; i < n; ++i) {
                // A row closes once its width reaches the threshold, an even share of the total.
                // Widths 4, 4, 4, 4 with c = 1 have a threshold of 8 and are cut at 2. Rows that
                // overshoot leave less for the others, so fewer than c cuts can result.
                if (cumulative[i - 1] - consumed >= threshold) {
                    candidate.push_back(static_cast<std::int32_t>(i));
                    widest_row = max_of(widest_row, cumulative[i - 1] - last_cut_width);
                    last_cut_width = cumulative[i - 1];
                    consumed = consumed + (cumulative[i - 1] - consumed);
                    height_sum = height_sum + row_height;
                    row_height = stats.heights[i];
                }
                row_height = max_of(row_height, stats.heights[i]);
            }
            height_sum = height_sum + row_height;
            score = min_of(1.0 / widest_row, (1.0 / stats.desired_aspect_ratio) / height_sum);
        }
        // The comparison is strict, so on a tie the candidate with the smaller c, tried earlier,
        // stays. A NaN score never wins.
        if (score > best_score) {
            best_score = score;
            best = std::move(candidate);
        }
    }
    return best;
}

std::vector<std::int32_t> ManualCutIndexCalculator::get_cut_indexes(LGraphArena& store, LGraphId graph,
                                                                    const GraphStats&) const {
    // The configured cuts are returned in their given order and unchecked; if none are set, the
    // list is empty.
    return store.graph(graph).properties.try_get(options_gen::WRAPPING_CUTTING_CUTS).value_or(std::vector<std::int32_t>{});
}

const CutIndexCalculator& cut_index_calculator(options_gen::CuttingStrategy strategy) {
    static const ArdCutIndexHeuristic ard;
    static const MsdCutIndexHeuristic msd;
    static const ManualCutIndexCalculator manual;
    // Indexed by the enum value, so the order here must match that of CuttingStrategy. The
    // calculators are static because callers receive a reference to them.
    static const std::array<const CutIndexCalculator*, 3> table{&ard, &msd, &manual};
    const auto ordinal = static_cast<std::size_t>(strategy);
    if (ordinal >= table.size()) fail("unknown cutting strategy");
    return *table[ordinal];
}

// Moves each cut forward to the next allowed index and shifts all later cuts by the same distance.
// If 3 is forbidden while 4 and 7 are allowed, the cuts 3 and 6 become 4 and 7. The first cut that
// finds no place ends the search and drops the rest, so the cuts should be ascending.
std::vector<std::int32_t> validify_indexes_greedily(const GraphStats& stats, const std::vector<std::int32_t>& cuts) {
    std::vector<std::int32_t> result;
    const auto n = static_cast<std::int64_t>(std::min(stats.layer_count, stats.cut_allowed.size()));
    std::int64_t shift = 0;
    for (std::int32_t c : cuts) {
        const std::int64_t i = c + shift;
        if (i >= n) break;
        // A shifted index below 0 names no layer: the search starts at 0, which is never allowed.
        std::int64_t j = std::max<std::int64_t>(i, 0);
        while (j < n && !stats.cut_allowed[static_cast<std::size_t>(j)]) ++j;
        if (j >= n) break;
        result.push_back(static_cast<std::int32_t>(j));
        shift += j - i;
    }
    return result;
}

// Moves each cut to a near allowed index on either side and shifts the later cuts by the same
// amount. With 2, 5 and 9 allowed, the cuts 4 and 7 become 5 and 9: 4 is closer to 5 than to 2,
// the shift of 1 turns 7 into 8, and 9 is the only candidate left.
std::vector<std::int32_t> validify_indexes_looking_back(const GraphStats& stats,
                                                        const std::vector<std::int32_t>& cuts) {
    std::vector<std::int32_t> result;
    const std::size_t n = std::min(stats.layer_count, stats.cut_allowed.size());
    if (cuts.empty() || n < 2) return result;
    // Candidates between the two bounds: position 0 is the lower bound, size() + 1 the upper one.
    std::vector<std::int64_t> allowed;
    for (std::size_t i = 1; i < n; ++i) {
        if (stats.cut_allowed[i]) allowed.push_back(static_cast<std::int64_t>(i));
    }
    if (allowed.empty()) return result;
    const std::size_t upper_pos = allowed.size() + 1;
    const auto candidate = [&](std::size_t q) { return allowed[q - 1]; };

    std::int64_t shift = 0;
    std::size_t p = 0;
    std::size_t k = 0;
    while (true) {
        const std::int64_t current = cuts[k] + shift;
        // The walk starts at p, past the last chosen candidate, and stops at the last candidate
        // below the current cut, or at p if there is none.
        std::size_t q = p;
        // The upper bound lies above every index, so the walk stops at upper_pos - 1 at the latest.
        while (q + 1 < upper_pos && candidate(q + 1) < current) ++q;
        std::size_t chosen_pos = 0;
        // Position 0 holds no candidate, so the first one is taken. At the last candidate there is
        // none above to compare with. Otherwise the nearer neighbour wins and a tie goes to the
        // lower one: 4 between 2 and 6 becomes 2.
        if (q == 0) {
            chosen_pos = q + 1;
        } else if (q + 1 == upper_pos) {
            chosen_pos = q;
        } else {
            chosen_pos = (current - candidate(q)) > (candidate(q + 1) - current) ? q + 1 : q;
        }
        const std::int64_t chosen = candidate(chosen_pos);
        result.push_back(static_cast<std::int32_t>(chosen));
        shift += chosen - current;
        // Later cuts that, even after the shift, do not lie beyond the chosen index are skipped,
        // and p moves past the chosen candidate. Together these keep the result strictly rising.
        ++k;
        while (k < cuts.size() && cuts[k] + shift <= chosen) ++k;
        if (k == cuts.size()) break;
        if (chosen_pos == allowed.size()) break;
        p = chosen_pos + 1;
    }
    return result;
}

// Sets each layer's id to its position in the graph's list, which layer_position uses as a
// shortcut.
void number_layers(LGraphArena& store, LGraphId graph) {
    const std::vector<LayerId>& layers = store.graph(graph).layers;
    for (std::size_t i = 0; i < layers.size(); ++i) store.layer(layers[i]).id = static_cast<std::int32_t>(i);
}

namespace {

std::size_t layer_position(const LGraphArena& store, LGraphId graph, LNodeId node) {
    const std::optional<LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " lies in no layer");
    const std::vector<LayerId>& layers = store.graph(graph).layers;
    const std::int32_t id = store.layer(*layer).id;
    // The id counts only if the list holds this very layer at that position. A stale id fails the
    // comparison and leads to the linear search instead of a wrong position.
    if (id >= 0 && static_cast<std::size_t>(id) < layers.size() && layers[static_cast<std::size_t>(id)] == *layer) {
        return static_cast<std::size_t>(id);
    }
    const auto it = std::find(layers.begin(), layers.end(), *layer);
    if (it == layers.end()) fail(debug_text(node) + " lies in a layer outside the graph's layer list");
    return static_cast<std::size_t>(it - layers.begin());
}

}  // namespace

// Splits the edge with one long-edge dummy in every layer from the source's to the target's, both
// included, and returns the new pieces in order. The given edge keeps its source and ends at the
// first dummy. From layer 1 to layer 3 this makes 3 dummies and returns 3 edges. If the source's
// layer comes after the target's, nothing changes and the result is empty.
std::vector<LEdgeId> insert_dummies(LGraphArena& store, LGraphId graph, LEdgeId edge, std::size_t offset) {
    graph::PropertyMap& options = store.graph(graph).properties;
    graph::IndividualSpacings spacing;
    spacing.properties.set(core::options_gen::SPACING_EDGE_NODE,
                           options.get(core::options_gen::SPACING_EDGE_NODE) +
                               options.get(options_gen::WRAPPING_ADDITIONAL_EDGE_SPACING));
    if (!store.edge(edge).source) fail(debug_text(edge) + " has no source port");
    // Kept from before the loop, because each pass redirects the current piece to a dummy's port.
    const std::optional<LPortId> target = store.edge(edge).target;
    if (!target) fail(debug_text(edge) + " has no target port");
    const std::size_t s = layer_position(store, graph, store.edge_source_node(edge));
    const std::size_t t = layer_position(store, graph, store.edge_target_node(edge));
    std::vector<LEdgeId> result;
    if (s > t) return result;

    // e is the piece that still reaches the target; each pass splits it and goes on with the
    // second half.
    LEdgeId e = edge;
    for (std::size_t i = s; i <= t; ++i) {
        const LayerId layer = store.graph(graph).layers[i];
        const LNodeId dummy = store.create_node(graph);
        {
            graph::LNode& d = store.node(dummy);
            d.node_type = NodeType::LONG_EDGE;
            d.properties.set(ip::ORIGIN, ip::Origin::ledge(e));
            d.properties.set(core::options_gen::PORT_CONSTRAINTS, core::options_gen::PortConstraints::FIXED_POS);
            d.properties.set(core::options_gen::SPACING_INDIVIDUAL, spacing);
        }
        // Only the first layer uses the offset, counted from the end of its list: with 5 nodes and
        // an offset of 1 the dummy gets index 4, before the last node.
        if (i == s) {
            const std::size_t count = store.layer(layer).nodes.size();
            if (offset > count) fail("wrap dummy offset beyond the size of " + debug_text(layer));
            store.node_set_layer_at(dummy, layer, count - offset);
        } else {
            store.node_set_layer(dummy, layer);
        }
        const auto [in, out] = long_edge_splitter::add_dummy_ports(store, e, dummy);

        store.edge_set_target(e, in);
        const LEdgeId e2 = long_edge_splitter::copy_edge(store, e);
        store.edge_set_source(e2, out);
        store.edge_set_target(e2, *target);

        const LNodeId source_node = store.edge_source_node(e);
        // The ends of the whole connection are handed from dummy to dummy. The first dummy records
        // the edge's source and target ports, and each later one copies them from the dummy before
        // it. If the edge itself starts at a long-edge dummy, that dummy's values are carried on,
        // so a chain that is split again keeps its recorded ends.
        if (store.node(source_node).node_type == NodeType::LONG_EDGE) {
            const graph::PropertyMap& from = store.node(source_node).properties;
            const std::optional<LPortId> long_source = from.try_get(ip::LONG_EDGE_SOURCE);
            const std::optional<LPortId> long_target = from.try_get(ip::LONG_EDGE_TARGET);
            if (long_source) store.node(dummy).properties.set(ip::LONG_EDGE_SOURCE, *long_source);
            if (long_target) store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, *long_target);
        } else {
            store.node(dummy).properties.set(ip::LONG_EDGE_SOURCE, *store.edge(e).source);
            store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, *target);
        }
        result.push_back(e2);
        e = e2;
    }
    return result;
}

}  // namespace morvik::alg_layered::processors::wrapping_support
