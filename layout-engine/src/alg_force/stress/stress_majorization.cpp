#include "alg_force/stress/stress_majorization.hpp"

#include <cmath>
#include <optional>

#include "core/adapters/total_order.hpp"
#include "core/javacompat/java_priority_queue.hpp"
#include "fail.hpp"

namespace morvik::alg_force::stress {

using graph::KVector;

namespace {

constexpr double UNREACHABLE = 2147483647.0;

// A desired length that gives finite, non-zero weights.
bool usable_length(double length) { return length != 0.0 && std::isfinite(length); }

struct QueueEntry {
    FNodeId node;
    std::int32_t id;
};

// The loops below run over one row of the distance matrix as vector code; their terms are added
// in pair order by the callers.
#if defined(__x86_64__) && defined(__GNUC__)
#define MORVIK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORVIK_VECTOR_CLONES
#endif

// For node u at (ux, uy): per other node j its weight 1 / d^2 and the weighted position it asks
// for, w (x_j + d dx / e); 0 for a node at u's own place.
MORVIK_VECTOR_CLONES void sweep_terms(const double* __restrict row, const double* __restrict x,
                                      const double* __restrict y, std::size_t n, double ux, double uy,
                                      double* __restrict tw, double* __restrict tx, double* __restrict ty) {
    for (std::size_t j = 0; j < n; ++j) {
        const double delta = row[j];
        const double w = 1.0 / (delta * delta);
        const double vx = x[j];
        const double vy = y[j];
        const double dx = ux - vx;
        const double dy = uy - vy;
        const double e = std::sqrt(dx * dx + dy * dy);
        const double px = w * (vx + delta * dx / e);
        const double py = w * (vy + delta * dy / e);
        tw[j] = w;
        tx[j] = e > 0.0 ? px : 0.0;
        ty[j] = e > 0.0 ? py : 0.0;
    }
}

// For node i at (ux, uy): per later node j the term w (|p_i - p_j| - d)^2 of the stress.
MORVIK_VECTOR_CLONES void stress_terms(const double* __restrict row, const double* __restrict x,
                                       const double* __restrict y, std::size_t begin, std::size_t n, double ux,
                                       double uy, double* __restrict term) {
    for (std::size_t j = begin; j < n; ++j) {
        const double delta = row[j];
        const double dx = ux - x[j];
        const double dy = uy - y[j];
        const double diff = std::sqrt(dx * dx + dy * dy) - delta;
        term[j] = 1.0 / (delta * delta) * (diff * diff);
    }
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
    // A NaN epsilon would never stop the sweeps.
    if (std::isnan(epsilon_)) epsilon_ = options::EPSILON.make_default();
    desired_edge_length_ = props.get(options::DESIRED_EDGE_LENGTH);
    // A length of 0 or one that is not finite makes the weights infinite or zero.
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
        incidence_[static_cast<std::size_t>(arena.node(edge.source).id)].push_back(e);
        incidence_[static_cast<std::size_t>(arena.node(edge.target).id)].push_back(e);
    }
    edge_length_.assign(arena.edges.size(), desired_edge_length_);
    for (FEdgeId e : component.edges) {
        const std::optional<double> own = arena.edge(e).properties.try_get(options::DESIRED_EDGE_LENGTH);
        if (own && usable_length(*own)) edge_length_[graph::to_index(e)] = *own;
    }

    distances_.assign(n_ * n_, 0.0);
    by_id_.assign(n_, 0.0);
    for (std::size_t k = 0; k < n_; ++k) shortest_paths_from(arena, component, k);
    term_w_.assign(n_, 0.0);
    term_x_.assign(n_, 0.0);
    term_y_.assign(n_, 0.0);
}

// Dijkstra's search from the node at list position `source`, with a queue whose heap layout (and
// so the order in which equal distances are settled) is that of java.util.PriorityQueue.
void StressMajorization::shortest_paths_from(FArena& arena, const FGraph& component, std::size_t source) {
    double* dist = by_id_.data();
    std::vector<char> settled(n_, 0);
    std::vector<std::size_t> heap_index(n_, 0);
    auto compare = [dist](const QueueEntry& a, const QueueEntry& b) {
        const auto order = core::adapters::total_order_cmp(dist[a.id], dist[b.id]);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    auto track = [&heap_index](const QueueEntry& e, std::size_t index) { heap_index[static_cast<std::size_t>(e.id)] = index; };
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
        settled[h] = 1;
        for (FEdgeId e : incidence_[h]) {
            const FEdge& edge = arena.edge(e);
            const FNodeId other = arena.node(edge.source).id == polled->id ? edge.target : edge.source;
            const auto o = static_cast<std::size_t>(arena.node(other).id);
            if (settled[o]) continue;
            const double d = edge_length_[graph::to_index(e)] + dist[h];
            if (dist[o] > d) {
                dist[o] = d;
                const std::size_t at = heap_index[o];
                if (at >= queue.size() || static_cast<std::size_t>(queue.elements()[at].id) != o) {
                    fail("unsettled node missing from the queue");
                }
                queue.remove_at(at);
                queue.offer({other, static_cast<std::int32_t>(o)});
            }
        }
    }
    double* row = distances_.data() + source * n_;
    for (std::size_t k = 0; k < n_; ++k) row[k] = dist[arena.node(component.nodes[k]).id];
}

// The terms of each row are computed in one vectorisable loop and then added in pair order.
double StressMajorization::stress_of(const double* x, const double* y) const {
    double stress = 0.0;
    double* term = term_w_.data();
    for (std::size_t i = 0; i + 1 < n_; ++i) {
        stress_terms(distances_.data() + i * n_, x, y, i + 1, n_, x[i], y[i], term);
        for (std::size_t j = i + 1; j < n_; ++j) stress += term[j];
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

    double* tw = term_w_.data();
    double* tx = term_x_.data();
    double* ty = term_y_.data();
    double previous = stress_of(x.data(), y.data());
    std::int32_t count = 0;
    while (true) {
        for (std::size_t i = 0; i < n_; ++i) {
            if (fixed[i]) continue;
            sweep_terms(distances_.data() + i * n_, x.data(), y.data(), n_, x[i], y[i], tw, tx, ty);
            // Adding 0.0 leaves every sum as it is (none of them is ever -0.0), so the node's own
            // slot is skipped and the rest are added in node-list order.
            double w_sum = 0.0;
            double x_sum = 0.0;
            double y_sum = 0.0;
            for (std::size_t j = 0; j < n_; ++j) {
                if (j == i) continue;
                w_sum += tw[j];
                x_sum += tx[j];
                y_sum += ty[j];
            }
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
        if (previous == 0.0 || epsilon_ > (previous - current) / previous || !(count < iteration_limit_)) break;
        ++count;
        previous = current;
    }
    for (std::size_t i = 0; i < n_; ++i) arena.node(component.nodes[i]).position = {x[i], y[i]};
    return std::int64_t{count} + 1;
}

}  // namespace morvik::alg_force::stress
