/*
 * Holds a component's particles as flat arrays that share one index, and moves positions between
 * them and the arena. Gathering comes first: it fixes the order nodes, labels, bend points and
 * builds the map from node id to particle index that the attraction lookups need. Loading and
 * clearing a forcee then bracket the work on it, so that connection_to_forcee describes one forcee
 * at a time. The attraction list gives the same weights for all forcees at once, keeping only
 * those above 0.
 */
#include <algorithm>
#include <utility>

#include "alg_force/force_options.hpp"
#include "alg_force/model/force_model.hpp"
#include "fail.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

void ParticleSet::gather(FArena& arena, const FGraph& component) {
    particles = component.particles();
    const std::size_t count = particles.size();
    x.assign(count, 0.0);
    y.assign(count, 0.0);
    size.resize(count);
    half_extent.resize(count);
    priority.resize(count);
    node_id.assign(count, -1);
    bend_edge.assign(count, BendEdge{});
    connection_to_forcee.assign(count, 0);
    term_x.assign(count, 0.0);
    term_y.assign(count, 0.0);
    // Index of the first bend point if there is one; scans for bend points start here instead of
    // at 0.
    first_bendpoint_ = component.nodes.size() + component.labels.size();

    // Nodes come first, in node-list order.
    particle_of_id_.assign(component.nodes.size(), 0);
    // Node ids index the map, so they must lie in 0 to n - 1; the sign is tested before the cast
    // to an unsigned type. Nodes with ids 2, 0, 1 in list order give the map {1, 2, 0}.
    for (std::size_t k = 0; k < component.nodes.size(); ++k) {
        const std::int32_t id = arena.node(component.nodes[k]).id;
        if (id < 0 || static_cast<std::size_t>(id) >= component.nodes.size()) fail("force node id outside its graph");
        particle_of_id_[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(k);
    }

    for (std::size_t p = 0; p < count; ++p) {
        const FParticle particle = particles[p];
        size[p] = arena.size(particle);
        // A box of 60 by 80 has a diagonal of 100 and so a half extent of 50.
        half_extent[p] = size[p].length() / 2.0;
        priority[p] = arena.properties(particle).get(options::PRIORITY);
        if (particle.kind == FParticle::Kind::Node) {
            node_id[p] = arena.node(FNodeId{particle.index}).id;
        } else if (particle.kind == FParticle::Kind::Bendpoint) {
            // The ends are kept as particle indexes, so edge_vector can read their live positions
            // from the set. This needs the id map filled above.
            const FEdgeId e = arena.bendpoint(FBendpointId{particle.index}).edge;
            FEdge& edge = arena.edge(e);
            bend_edge[p] = {particle_of_id_[static_cast<std::size_t>(arena.node(edge.source).id)],
                            particle_of_id_[static_cast<std::size_t>(arena.node(edge.target).id)], e,
                            edge.properties.get(options::PRIORITY)};
        }
    }
    load_positions(arena);
}

void ParticleSet::load_positions(const FArena& arena) {
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const FParticle particle = particles[p];
        KVector v;
        switch (particle.kind) {
            case FParticle::Kind::Node: v = arena.nodes[particle.index].position; break;
            case FParticle::Kind::Label: v = arena.labels[particle.index].position; break;
            case FParticle::Kind::Bendpoint: v = arena.bendpoints[particle.index].position; break;
        }
        x[p] = v.x;
        y[p] = v.y;
    }
}

// Labels and bend points are written back as well, so after the last iteration the arena holds
// their displaced positions too.
void ParticleSet::store_positions(FArena& arena) const {
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const FParticle particle = particles[p];
        const KVector v{x[p], y[p]};
        switch (particle.kind) {
            case FParticle::Kind::Node: arena.nodes[particle.index].position = v; break;
            case FParticle::Kind::Label: arena.labels[particle.index].position = v; break;
            case FParticle::Kind::Bendpoint: arena.bendpoints[particle.index].position = v; break;
        }
    }
}

namespace {

// Calls set(particle, weight) for every particle attracted to the forcee: a node's neighbours
// with their adjacency weights, a bend point's fellow bend points with their edge's priority.
template <class Set>
void for_each_attracted(const ParticleSet& set, const FGraph& component, std::size_t forcee, std::size_t first_bend,
                        const std::vector<std::uint32_t>& particle_of_id, Set&& assign) {
    // A node's neighbours lie in the adjacency arrays from row_start[row] up to, but not
    // including, row_start[row + 1]; they are node ids and have to be mapped to particle indexes.
    // A label matches neither branch and is attracted to nothing.
    if (set.node_id[forcee] >= 0) {
        const FAdjacency& a = component.adjacency;
        const auto row = static_cast<std::size_t>(set.node_id[forcee]);
        for (std::uint32_t i = a.row_start[row]; i < a.row_start[row + 1]; ++i) {
            assign(particle_of_id[static_cast<std::size_t>(a.neighbour[i])], a.weight[i]);
        }
    } else if (set.is_bendpoint(forcee)) {
        const ParticleSet::BendEdge& own = set.bend_edge[forcee];
        for (std::size_t p = first_bend; p < set.count(); ++p) {
            if (p != forcee && set.bend_edge[p].edge == own.edge) assign(p, own.priority);
        }
    }
}

}  // namespace

// Expects all weights to be 0 already: emptying the list does not reset the weights it named, so
// clear_forcee must run between two forcees.
void ParticleSet::load_forcee(const FGraph& component, std::size_t forcee) {
    attracted.clear();
    for_each_attracted(*this, component, forcee, first_bendpoint_, particle_of_id_, [this](std::size_t p, std::int32_t w) {
        connection_to_forcee[p] = w;
        attracted.push_back(static_cast<std::uint32_t>(p));
    });
}

// Resets only the entries that load_forcee recorded, so the cost follows the number of attracted
// particles, not the size of the set.
void ParticleSet::clear_forcee(const FGraph& component, std::size_t forcee) {
    for (std::uint32_t p : attracted) connection_to_forcee[p] = 0;
    attracted.clear();
}

std::vector<ParticleSet::Attraction> ParticleSet::attractions(const FGraph& component) const {
    std::vector<Attraction> result;
    auto add = [&](std::size_t v, std::size_t p, std::int32_t w) {
        // The models treat only a weight above 0 as attraction, so other weights can be dropped
        // without changing a displacement.
        if (w > 0 && p != v) result.push_back({static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(p), w});
    };
    // Nodes: their adjacency rows, as load_forcee reads them.
    for (std::size_t v = 0; v < first_bendpoint_ && v < count(); ++v) {
        if (node_id[v] < 0) continue;
        for_each_attracted(*this, component, v, first_bendpoint_, particle_of_id_,
                           [&](std::size_t p, std::int32_t w) { add(v, p, w); });
    }
    // Bend points: each attracts the other bend points of its edge, found by grouping them by edge.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_edge;  // (edge, particle)
    for (std::size_t p = first_bendpoint_; p < count(); ++p) {
        if (is_bendpoint(p)) by_edge.emplace_back(bend_edge[p].edge.value, static_cast<std::uint32_t>(p));
    }
    // Sorting the pairs puts the bend points of an edge next to each other, in rising particle
    // order. Pairs (3, 7), (3, 9), (5, 8) form the groups {7, 9} and {8}: 7 and 9 attract each
    // other if their edge's priority is above 0, and 8 gets no entry.
    std::sort(by_edge.begin(), by_edge.end());
    for (std::size_t first = 0; first < by_edge.size();) {
        std::size_t last = first;
        while (last < by_edge.size() && by_edge[last].first == by_edge[first].first) ++last;
        for (std::size_t k = first; k < last; ++k) {
            const std::size_t v = by_edge[k].second;
            for (std::size_t q = first; q < last; ++q) add(v, by_edge[q].second, bend_edge[v].priority);
        }
        first = last;
    }
    return result;
}

// Each end is clipped towards the other, using half the node's width and height. The positions
// come from the set, not the arena, so moves made during the iteration count. The result is not
// normalized and can be zero, which the collision guard tests before it divides by the length.
KVector ParticleSet::edge_vector(std::size_t bendpoint) const {
    const BendEdge& e = bend_edge[bendpoint];
    const KVector s = position(e.source);
    const KVector t = position(e.target);
    const KVector source = clipped_end_point(s, {size[e.source].x / 2.0, size[e.source].y / 2.0}, t - s);
    const KVector target = clipped_end_point(t, {size[e.target].x / 2.0, size[e.target].y / 2.0}, s - t);
    return target - source;
}

}  // namespace morvik::alg_force::model
