#include "alg_force/stress/stress_majorization.hpp"

#include <cmath>

#include "core/adapters/total_order.hpp"
#include "core/javacompat/java_priority_queue.hpp"
#include "fail.hpp"

namespace morvik::alg_force::stress {

using graph::KVector;

namespace {

constexpr double UNREACHABLE = 2147483647.0;

// A desired length that gives finite, positive-definite weights.
bool usable_length(double length) { return length != 0.0 && std::isfinite(length); }

struct QueueEntry {
    FNodeId node;
    std::int32_t id;
};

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
    // A length of 0 or one that is not finite makes every weight infinite or zero.
    if (!usable_length(desired_edge_length_)) desired_edge_length_ = options::DESIRED_EDGE_LENGTH.make_default();

    incidence_.assign(n_, {});
    for (FEdgeId e : component.edges) {
        const FEdge& edge = arena.edge(e);
        for (FNodeId end : {edge.source, edge.target}) {
            const std::int32_t id = arena.node(end).id;
            if (id < 0 || static_cast<std::size_t>(id) >= n_) fail("force node id outside its graph");
            incidence_[static_cast<std::size_t>(id)].push_back(e);
        }
    }
    edge_length_.assign(arena.edges.size(), desired_edge_length_);
    for (FEdgeId e : component.edges) {
        const std::optional<double> own = arena.edge(e).properties.try_get(options::DESIRED_EDGE_LENGTH);
        if (own && usable_length(*own)) edge_length_[graph::to_index(e)] = *own;
    }

    distances_.assign(n_ * n_, 0.0);
    for (FNodeId u : component.nodes) shortest_paths_from(arena, component, u);
}

// Dijkstra's search from u over the component, with a queue whose heap layout (and so the order
// in which equal distances are settled) is that of java.util.PriorityQueue.
void StressMajorization::shortest_paths_from(FArena& arena, const FGraph& component, FNodeId u) {
    const auto source = static_cast<std::size_t>(arena.node(u).id);
    double* dist = distances_.data() + source * n_;
    std::vector<char> settled(n_, 0);
    std::vector<std::size_t> heap_index(n_, 0);
    auto compare = [dist](const QueueEntry& a, const QueueEntry& b) {
        const auto order = core::adapters::total_order_cmp(dist[a.id], dist[b.id]);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    auto track = [&heap_index](const QueueEntry& e, std::size_t index) { heap_index[static_cast<std::size_t>(e.id)] = index; };
    core::javacompat::JavaPriorityQueue<QueueEntry, decltype(compare), decltype(track)> queue(compare, track);

    dist[source] = 0.0;
    for (FNodeId v : component.nodes) {
        const std::int32_t id = arena.node(v).id;
        if (static_cast<std::size_t>(id) != source) dist[id] = UNREACHABLE;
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
}

double StressMajorization::sweep_stress(const std::vector<KVector>& position, const std::vector<std::size_t>& id) const {
    double stress = 0.0;
    for (std::size_t i = 0; i < position.size(); ++i) {
        for (std::size_t j = i + 1; j < position.size(); ++j) {
            const double delta = distance(id[i], id[j]);
            const double diff = position[i].distance(position[j]) - delta;
            stress += weight(id[i], id[j]) * (diff * diff);
        }
    }
    return stress;
}

double StressMajorization::compute_stress(const FArena& arena, const FGraph& component) const {
    if (n_ < 2) return 0.0;
    std::vector<KVector> position;
    std::vector<std::size_t> id;
    for (FNodeId v : component.nodes) {
        position.push_back(arena.node(v).position);
        id.push_back(static_cast<std::size_t>(arena.node(v).id));
    }
    return sweep_stress(position, id);
}

std::int64_t StressMajorization::execute(FArena& arena, FGraph& component) {
    if (n_ < 2 || component.nodes.size() != n_) return 0;
    std::vector<KVector> position;
    std::vector<std::size_t> id;
    std::vector<char> fixed;
    for (FNodeId v : component.nodes) {
        FNode& node = arena.node(v);
        position.push_back(node.position);
        id.push_back(static_cast<std::size_t>(node.id));
        fixed.push_back(node.properties.get(options::FIXED) ? 1 : 0);
    }

    double previous = sweep_stress(position, id);
    std::int32_t count = 0;
    while (true) {
        for (std::size_t i = 0; i < n_; ++i) {
            if (fixed[i]) continue;
            const KVector u = position[i];
            double w_sum = 0.0;
            double x_sum = 0.0;
            double y_sum = 0.0;
            for (std::size_t j = 0; j < n_; ++j) {
                if (j == i) continue;
                const double delta = distance(id[i], id[j]);
                const double w = 1.0 / (delta * delta);
                const KVector& v = position[j];
                const double dx = u.x - v.x;
                const double dy = u.y - v.y;
                const double e = std::sqrt(dx * dx + dy * dy);
                w_sum += w;
                if (e > 0.0) {
                    x_sum += w * (v.x + delta * dx / e);
                    y_sum += w * (v.y + delta * dy / e);
                }
            }
            switch (dimension_) {
                case options::Dimension::XY: position[i] = {x_sum / w_sum, y_sum / w_sum}; break;
                case options::Dimension::X: position[i].x = x_sum / w_sum; break;
                case options::Dimension::Y: position[i].y = y_sum / w_sum; break;
            }
        }
        const double current = sweep_stress(position, id);
        if (previous == 0.0 || epsilon_ > (previous - current) / previous || !(count < iteration_limit_)) break;
        ++count;
        previous = current;
    }
    for (std::size_t i = 0; i < n_; ++i) arena.node(component.nodes[i]).position = position[i];
    return std::int64_t{count} + 1;
}

}  // namespace morvik::alg_force::stress
