#include "alg_force/stress/stress_majorization.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/adapters/total_order.hpp"
#include "core/javacompat/java_priority_queue.hpp"
#include "fail.hpp"

namespace morvik::alg_force::stress {

using graph::KVector;

namespace {

constexpr double UNREACHABLE = 2147483647.0;

// Equal coordinates, bit for bit, where NaN equals NaN whatever its sign or payload: from such
// positions every later sweep computes the same numbers (and NaN where it did).
bool same_positions(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool both_nan = std::isnan(a[i]) && std::isnan(b[i]);
        if (!both_nan && std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
    }
    return true;
}

// A desired length that gives finite, non-zero weights 1 / length^2 (so neither 0, nor so small or
// so large that its square leaves the range of finite non-zero numbers, nor a NaN).
bool usable_length(double length) {
    const double squared = length * length;
    return std::isfinite(squared) && std::isfinite(1.0 / squared);
}

struct QueueEntry {
    FNodeId node;
    std::int32_t id;
};

// The loops below run over one row of the distance matrix: four pairs at a time are computed as
// one vector while the previous four are added, in pair order, to the sums.
#if defined(__x86_64__) && defined(__GNUC__)
#define MORVIK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORVIK_VECTOR_CLONES
#endif

using Doubles4 = double __attribute__((vector_size(32)));

struct Pull {
    double w, x, y;
};

// The sums of node i's sweep over every other node j: W of the weights 1 / d^2, X and Y of the
// weighted positions w (x_j + d dx / e), which a node at i's own place leaves out. Adding 0.0
// leaves each sum as it is (none of them is ever -0.0), so such a pair adds 0.0 instead.
MORVIK_VECTOR_CLONES Pull sweep_row(const double* row, const double* x, const double* y, std::size_t n, std::size_t i) {
    const double ux = x[i];
    const double uy = y[i];
    Pull sum{0.0, 0.0, 0.0};
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        Doubles4 delta, vx, vy;
        std::memcpy(&delta, row + j, sizeof delta);
        std::memcpy(&vx, x + j, sizeof vx);
        std::memcpy(&vy, y + j, sizeof vy);
        const Doubles4 w = 1.0 / (delta * delta);
        const Doubles4 dx = ux - vx;
        const Doubles4 dy = uy - vy;
        const Doubles4 squared = dx * dx + dy * dy;
        const Doubles4 e = {std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]), std::sqrt(squared[3])};
        const Doubles4 px = w * (vx + delta * dx / e);
        const Doubles4 py = w * (vy + delta * dy / e);
        const Doubles4 tx = e > 0.0 ? px : Doubles4{};
        const Doubles4 ty = e > 0.0 ? py : Doubles4{};
        for (std::size_t k = 0; k < 4; ++k) {
            if (j + k == i) continue;
            sum.w += w[k];
            sum.x += tx[k];
            sum.y += ty[k];
        }
    }
    for (; j < n; ++j) {
        if (j == i) continue;
        const double delta = row[j];
        const double w = 1.0 / (delta * delta);
        const double dx = ux - x[j];
        const double dy = uy - y[j];
        const double e = std::sqrt(dx * dx + dy * dy);
        sum.w += w;
        if (e > 0.0) {
            sum.x += w * (x[j] + delta * dx / e);
            sum.y += w * (y[j] + delta * dy / e);
        }
    }
    return sum;
}

// Adds to `stress`, for node i at (ux, uy) and every later node j in order, the term
// w (|p_i - p_j| - d)^2.
MORVIK_VECTOR_CLONES double stress_row(const double* row, const double* x, const double* y, std::size_t begin,
                                       std::size_t n, double ux, double uy, double stress) {
    std::size_t j = begin;
    for (; j + 4 <= n; j += 4) {
        Doubles4 delta, vx, vy;
        std::memcpy(&delta, row + j, sizeof delta);
        std::memcpy(&vx, x + j, sizeof vx);
        std::memcpy(&vy, y + j, sizeof vy);
        const Doubles4 dx = ux - vx;
        const Doubles4 dy = uy - vy;
        const Doubles4 squared = dx * dx + dy * dy;
        const Doubles4 e = {std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]), std::sqrt(squared[3])};
        const Doubles4 diff = e - delta;
        const Doubles4 term = 1.0 / (delta * delta) * (diff * diff);
        for (std::size_t k = 0; k < 4; ++k) stress += term[k];
    }
    for (; j < n; ++j) {
        const double delta = row[j];
        const double dx = ux - x[j];
        const double dy = uy - y[j];
        const double diff = std::sqrt(dx * dx + dy * dy) - delta;
        stress += 1.0 / (delta * delta) * (diff * diff);
    }
    return stress;
}

}  // namespace

void StressMajorization::initialize(FArena& arena, FGraph& component) {
    n_ = component.nodes.size();
    distances_.clear();
    if (n_ < 2) return;

    graph::PropertyMap& props = component.properties;
    dimension_ = props.get(options::DIMENSION);
    iteration_limit_ = props.get(options::ITERATION_LIMIT);
    epsilon_ = props.get(options::EPSILON);
    // An epsilon that is NaN or minus infinity would never stop the sweeps.
    if (std::isnan(epsilon_) || epsilon_ == -std::numeric_limits<double>::infinity()) {
        epsilon_ = options::EPSILON.make_default();
    }
    desired_edge_length_ = props.get(options::DESIRED_EDGE_LENGTH);
    // A length whose weight would be infinite, zero or no number reads as the default.
    if (!usable_length(desired_edge_length_)) desired_edge_length_ = options::DESIRED_EDGE_LENGTH.make_default();

    position_of_id_.assign(n_, 0);
    for (std::size_t k = 0; k < n_; ++k) {
        const std::int32_t id = arena.node(component.nodes[k]).id;
        if (id < 0 || static_cast<std::size_t>(id) >= n_) fail("force node id outside its graph");
        position_of_id_[static_cast<std::size_t>(id)] = k;
    }
    incidence_.assign(n_, {});
    for (FEdgeId e : component.edges) {
        const FEdge& edge = arena.edge(e);
        // A per-edge length counts only when the edge stores one itself.
        const std::optional<double> own = edge.properties.try_get(options::DESIRED_EDGE_LENGTH);
        const double length = own && usable_length(*own) ? *own : desired_edge_length_;
        const std::int32_t source = arena.node(edge.source).id;
        const std::int32_t target = arena.node(edge.target).id;
        if (source < 0 || target < 0 || static_cast<std::size_t>(source) >= n_ || static_cast<std::size_t>(target) >= n_) {
            fail("force node id outside its graph");
        }
        incidence_[static_cast<std::size_t>(source)].push_back({edge.target, target, length});
        incidence_[static_cast<std::size_t>(target)].push_back({edge.source, source, length});
    }
    settled_.assign(n_, 0);
    heap_index_.assign(n_, 0);

    distances_.assign(n_ * n_, 0.0);
    by_id_.assign(n_, 0.0);
    for (std::size_t k = 0; k < n_; ++k) shortest_paths_from(arena, component, k);
}

// Dijkstra's search from the node at list position `source`, with a queue whose heap layout (and
// so the order in which equal distances are settled) is that of java.util.PriorityQueue.
void StressMajorization::shortest_paths_from(FArena& arena, const FGraph& component, std::size_t source) {
    double* dist = by_id_.data();
    std::fill(settled_.begin(), settled_.end(), char{0});
    auto compare = [dist](const QueueEntry& a, const QueueEntry& b) {
        const auto order = core::adapters::total_order_cmp(dist[a.id], dist[b.id]);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    std::size_t* heap_index = heap_index_.data();
    auto track = [heap_index](const QueueEntry& e, std::size_t index) { heap_index[e.id] = index; };
    core::javacompat::JavaPriorityQueue<QueueEntry, decltype(compare), decltype(track)> queue(compare, track);

    const std::int32_t u = arena.node(component.nodes[source]).id;
    dist[u] = 0.0;
    for (FNodeId v : component.nodes) {
        const std::int32_t id = arena.node(v).id;
        if (id != u) dist[id] = UNREACHABLE;
        queue.offer({v, id});
    }
    while (std::optional<QueueEntry> polled = queue.poll()) {
        const auto h = static_cast<std::size_t>(polled->id);
        settled_[h] = 1;
        for (const Neighbour& other : incidence_[h]) {
            const auto o = static_cast<std::size_t>(other.id);
            if (settled_[o]) continue;
            const double d = other.length + dist[h];
            if (dist[o] > d) {
                dist[o] = d;
                const std::size_t at = heap_index[o];
                if (at >= queue.size() || queue.elements()[at].id != other.id) fail("unsettled node missing from the queue");
                queue.remove_at(at);
                queue.offer({other.node, other.id});
            }
        }
    }
    double* row = distances_.data() + source * n_;
    for (std::size_t k = 0; k < n_; ++k) row[k] = dist[arena.node(component.nodes[k]).id];
}

double StressMajorization::stress_of(const double* x, const double* y) const {
    double stress = 0.0;
    for (std::size_t i = 0; i + 1 < n_; ++i) {
        stress = stress_row(distances_.data() + i * n_, x, y, i + 1, n_, x[i], y[i], stress);
    }
    return stress;
}

double StressMajorization::compute_stress(const FArena& arena, const FGraph& component) const {
    if (n_ < 2 || component.nodes.size() != n_) return 0.0;
    std::vector<double> x;
    std::vector<double> y;
    for (FNodeId v : component.nodes) {
        x.push_back(arena.node(v).position.x);
        y.push_back(arena.node(v).position.y);
    }
    return stress_of(x.data(), y.data());
}

std::int64_t StressMajorization::execute(FArena& arena, FGraph& component) {
    if (n_ < 2 || component.nodes.size() != n_) return 0;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<char> fixed;
    for (FNodeId v : component.nodes) {
        FNode& node = arena.node(v);
        x.push_back(node.position.x);
        y.push_back(node.position.y);
        fixed.push_back(node.properties.get(options::FIXED) ? 1 : 0);
    }

    double previous = stress_of(x.data(), y.data());
    std::int32_t count = 0;
    std::vector<double> x_before;
    std::vector<double> y_before;
    while (true) {
        x_before = x;
        y_before = y;
        for (std::size_t i = 0; i < n_; ++i) {
            if (fixed[i]) continue;
            const Pull sum = sweep_row(distances_.data() + i * n_, x.data(), y.data(), n_, i);
            const double w_sum = sum.w;
            const double x_sum = sum.x;
            const double y_sum = sum.y;
            switch (dimension_) {
                case options::Dimension::XY:
                    x[i] = x_sum / w_sum;
                    y[i] = y_sum / w_sum;
                    break;
                case options::Dimension::X: x[i] = x_sum / w_sum; break;
                case options::Dimension::Y: y[i] = y_sum / w_sum; break;
            }
        }
        const double current = stress_of(x.data(), y.data());
        // A stress that is no number (positions that are not finite) can never show progress: the
        // sweeps end as when it stops falling.
        if (previous == 0.0 || !((previous - current) / previous >= epsilon_) || !(count < iteration_limit_)) break;
        // A sweep that moved no node leaves the stress as it was, and so does every later one: the
        // stop rule, which has just let it go on, would let the sweeps run to the iteration limit
        // without a change. End them here with that count.
        if (same_positions(x, x_before) && same_positions(y, y_before)) {
            count = iteration_limit_;
            break;
        }
        ++count;
        previous = current;
    }
    for (std::size_t i = 0; i < n_; ++i) arena.node(component.nodes[i]).position = {x[i], y[i]};
    return std::int64_t{count} + 1;
}

}  // namespace morvik::alg_force::stress
