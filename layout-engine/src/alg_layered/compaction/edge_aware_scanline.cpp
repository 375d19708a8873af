/*
 * Derives compaction constraints by temporarily resizing CNode hitboxes, sweeping a scanline over
 * them and undoing the resize, so that elements closer than their spacing also meet in the sweep.
 * Orthogonal routing takes three sweeps: segments alone, nodes alone, then everything with whole
 * groups adjusted. Spline routing takes two: segments alone, then everything with widened nodes.
 * The spacing and type tables are indexed by a node's arena index and the direction flags by a
 * segment's origin value, so CNode origins must match the tables given at construction.
 */
#include "alg_layered/compaction/edge_aware_scanline.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "alg_common/compaction/scanline_constraint_calculator.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::compaction {

namespace ac = alg_common::compaction;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// These two predicates also serve as the sweeps' filters, choosing which CNodes take part.
bool is_node(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::LAYERED_NODE; }
bool is_segment(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::VERTICAL_SEGMENT; }

}  // namespace

// Each of two neighbours takes slightly less than half the spacing: 10 gives 4.5, so boxes exactly
// 10 apart still have a gap of 1 once both are stretched. Spacings of 1 or less, and NaN, give 0.
double half_spacing(double x) noexcept {
    if (std::isnan(x)) return 0.0;
    const double h = x * 0.5 - 0.5;
    return h > 0.0 ? h : 0.0;
}

EdgeAwareScanlineConstraintCalculation::EdgeAwareScanlineConstraintCalculation(
    std::vector<DirectionFlags> node_sides, std::vector<double> node_spacings, std::vector<double> node_edge_spacings,
    std::vector<graph::NodeType> node_types, double edge_spacing, EdgeRouting edge_routing)
    : node_sides_(std::move(node_sides)),
      node_spacings_(std::move(node_spacings)),
      node_edge_spacings_(std::move(node_edge_spacings)),
      node_types_(std::move(node_types)),
      edge_spacing_(edge_spacing),
      edge_routing_(edge_routing) {}

EdgeAwareScanlineConstraintCalculation EdgeAwareScanlineConstraintCalculation::from_graph(
    const graph::LGraphArena& arena, graph::LGraphId graph, std::vector<DirectionFlags> node_sides) {
    namespace copt = core::options_gen;
    // Only the graph's own nodes become CNodes; the entries of other graphs' nodes stay unread.
    std::vector<double> node_spacings(arena.nodes.size(), 0.0);
    std::vector<double> node_edge_spacings(arena.nodes.size(), 0.0);
    std::vector<graph::NodeType> node_types(arena.nodes.size(), graph::NodeType::NORMAL);
    for (const graph::LayerId l : arena.graph(graph).layers) {
        for (const graph::LNodeId n : arena.layer(l).nodes) {
            const std::size_t i = graph::to_index(n);
            node_spacings[i] = spacings::get_individual_or_default(arena, n, copt::SPACING_NODE_NODE).value_or(0.0);
            node_edge_spacings[i] = spacings::get_individual_or_default(arena, n, copt::SPACING_EDGE_EDGE).value_or(0.0);
            node_types[i] = arena.node(n).node_type;
        }
    }
    const auto& options = arena.graph(graph).properties;
    return EdgeAwareScanlineConstraintCalculation(std::move(node_sides), std::move(node_spacings),
                                                  std::move(node_edge_spacings), std::move(node_types),
                                                  options.get_opt(copt::SPACING_EDGE_EDGE).value_or(0.0),
                                                  options.get(options_gen::EDGE_ROUTING));
}

// Checks the index against all three per-node tables, so a caller may read any of them with the
// result.
std::size_t EdgeAwareScanlineConstraintCalculation::node_index(const ac::CNode& node) const {
    const std::size_t i = node.origin.value;
    if (i >= node_spacings_.size() || i >= node_edge_spacings_.size() || i >= node_types_.size()) {
        fail("CNode origin " + std::to_string(i) + " is not a node of the layered graph.");
    }
    return i;
}

const DirectionFlags& EdgeAwareScanlineConstraintCalculation::sides_of(const ac::CNode& node) const {
    const std::size_t i = node.origin.value;
    if (i >= node_sides_.size()) fail("CNode origin " + std::to_string(i) + " is not a vertical segment.");
    return node_sides_[i];
}

// A node grows by v at the top and at the bottom, a segment by v + 0.01 at one end only: the top
// if UP is not set, otherwise the bottom if DOWN is not set. With both flags set it stays as it
// is. For example, a segment without UP at y 10, height 20, stretched by 4.5 becomes y 5.49,
// height 24.51; stretching by -4.5 then gives y 9.98, height 20.02.
void EdgeAwareScanlineConstraintCalculation::stretch(ac::CNode& node, double v) const {
    if (is_node(node)) {
        node.hitbox.y -= v;
        node.hitbox.height += 2.0 * v;
    } else if (is_segment(node)) {
        const DirectionFlags& sides = sides_of(node);
        const double t = 0.01 + v;
        if (!sides.get(Direction::UP)) {
            node.hitbox.y -= t;
            node.hitbox.height += t;
        } else if (!sides.get(Direction::DOWN)) {
            node.hitbox.height += t;
        }
    }
}

double EdgeAwareScanlineConstraintCalculation::half_spacing_of(const ac::CNode& node) const {
    if (is_node(node)) {
        const std::size_t i = node_index(node);
        // Infinity is the neutral value for the minimum taken in min_half_spacing, so external
        // ports and CNodes of other origins never lower it.
        if (node_types_[i] == graph::NodeType::EXTERNAL_PORT) return INF;
        return half_spacing(node_spacings_[i]);
    }
    if (is_segment(node)) return half_spacing(edge_spacing_);
    return INF;
}

// The joint sweep uses one amount for all, and the smallest keeps every element within its own
// half spacing: 4.5, 2 and infinity give 2.
double EdgeAwareScanlineConstraintCalculation::min_half_spacing(const ac::CGraph& cgraph) const {
    double m = INF;
    for (const ac::CNode& n : cgraph.cnodes) {
        const double h = half_spacing_of(n);
        if (!std::isnan(h) && h < m) m = h;
    }
    // No CNode, or only ones without a spacing of their own: no extra room.
    return std::isfinite(m) ? m : 0.0;
}

// Stretches one member of the group and pulls in the flagged ends of its other segments; other
// nodes in the group keep their hitboxes. Call it with sign 1 before the sweep and -1 after it,
// with the same amount.
void EdgeAwareScanlineConstraintCalculation::alter_grouped_hitbox_orthogonal(ac::OneDimensionalCompactor& compactor,
                                                                             std::size_t group, double amount,
                                                                             double sign) const {
    ac::CGraph& g = compactor.cgraph;
    const ac::CGroup& cgroup = g.group(group);
    const double v = amount * sign;
    std::size_t representative = 0;
    // The group's main node is preferred; without one, the first member stands in, so both calls
    // of a pair pick the same member.
    if (cgroup.main_node) {
        representative = *cgroup.main_node;
    } else if (!cgroup.cnodes.empty()) {
        representative = cgroup.cnodes.front();
    } else {
        fail("CGroup without members.");
    }
    stretch(g.node(representative), v);
    if (cgroup.cnodes.size() < 2) return;
    // The 0.01 is added after the sign is applied, so it does not cancel: with amount 2 a flagged
    // segment loses 2.01 and regains 1.99, ending 0.02 shorter.
    const double e = v + 0.01;
    for (const std::size_t member : cgroup.cnodes) {
        if (member == representative) continue;
        ac::CNode& n = g.node(member);
        if (!is_segment(n)) continue;
        const DirectionFlags& sides = sides_of(n);
        if (sides.get(Direction::UP)) {
            n.hitbox.y += e;
            n.hitbox.height -= e;
        } else if (sides.get(Direction::DOWN)) {
            n.hitbox.height -= e;
        }
    }
}

std::expected<void, std::string> EdgeAwareScanlineConstraintCalculation::calculate_constraints(
    ac::OneDimensionalCompactor& compactor) {
    ac::CGraph& g = compactor.cgraph;
    const auto all = [](const ac::CNode&) { return true; };
    // Every stretch-and-restore pair below leaves a segment 0.02 taller: 0.01 is added both ways.
    // The drift is kept; the graph size read after compaction depends on it.
    if (edge_routing_ == EdgeRouting::ORTHOGONAL) {
        // Segments are first swept among themselves, with the edge spacing as their extra room.
        const double s = half_spacing(edge_spacing_);
        for (ac::CNode& n : g.cnodes) {
            if (is_segment(n)) stretch(n, s);
        }
        if (auto r = ac::scanline::sweep(compactor, is_segment); !r) return r;
        for (ac::CNode& n : g.cnodes) {
            if (is_segment(n)) stretch(n, -s);
        }

        // Each node has its own amount here, so it is remembered by index to be taken back exactly
        // as applied.
        std::vector<std::pair<std::size_t, double>> stretched;
        for (std::size_t i = 0; i < g.cnodes.size(); ++i) {
            ac::CNode& n = g.cnodes[i];
            if (!is_node(n)) continue;
            const double r = half_spacing(node_edge_spacings_[node_index(n)]);
            stretch(n, r);
            stretched.emplace_back(i, r);
        }
        if (auto r = ac::scanline::sweep(compactor, is_node); !r) return r;
        for (const auto& [i, r] : stretched) stretch(g.cnodes[i], -r);

        // Taken only after both earlier stretches are undone; the same m must serve both group
        // passes around the sweep.
        const double m = min_half_spacing(g);
        for (std::size_t k = 0; k < g.cgroups.size(); ++k) alter_grouped_hitbox_orthogonal(compactor, k, m, 1.0);
        if (auto r = ac::scanline::sweep(compactor, all); !r) return r;
        for (std::size_t k = 0; k < g.cgroups.size(); ++k) alter_grouped_hitbox_orthogonal(compactor, k, m, -1.0);
        return {};
    }
    if (edge_routing_ == EdgeRouting::SPLINES) {
        if (auto r = ac::scanline::sweep(compactor, is_segment); !r) return r;
        const double m = min_half_spacing(g);
        // Segments keep their size in this sweep, though their edge spacing still counts towards
        // m.
        for (ac::CNode& n : g.cnodes) {
            if (is_node(n)) stretch(n, m);
        }
        if (auto r = ac::scanline::sweep(compactor, all); !r) return r;
        for (ac::CNode& n : g.cnodes) {
            if (is_node(n)) stretch(n, -m);
        }
        return {};
    }
    // Any routing other than ORTHOGONAL or SPLINES ends here, before a hitbox has been touched.
    fail("Unsupported configuration.");
}

}  // namespace morvik::alg_layered::compaction
