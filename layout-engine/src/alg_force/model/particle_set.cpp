#include "alg_force/force_options.hpp"
#include "alg_force/model/force_model.hpp"
#include "fail.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

void ParticleSet::gather(FArena& arena, const FGraph& component) {
    particles = component.particles();
    const std::size_t count = particles.size();
    position.assign(count, KVector{});
    size.resize(count);
    displacement.assign(count, KVector{});
    half_extent.resize(count);
    priority.resize(count);
    node_id.assign(count, -1);
    bend_edge.assign(count, BendEdge{});
    forcee_row.assign(component.nodes.size(), 0);

    // Particle index of each node id (nodes come first, in node-list order).
    std::vector<std::uint32_t> particle_of_id(component.nodes.size(), 0);
    for (std::size_t k = 0; k < component.nodes.size(); ++k) {
        const std::int32_t id = arena.node(component.nodes[k]).id;
        if (id < 0 || static_cast<std::size_t>(id) >= component.nodes.size()) fail("force node id outside its graph");
        particle_of_id[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(k);
    }

    for (std::size_t p = 0; p < count; ++p) {
        const FParticle particle = particles[p];
        size[p] = arena.size(particle);
        half_extent[p] = size[p].length() / 2.0;
        priority[p] = arena.properties(particle).get(options::PRIORITY);
        if (particle.kind == FParticle::Kind::Node) {
            node_id[p] = arena.node(FNodeId{particle.index}).id;
        } else if (particle.kind == FParticle::Kind::Bendpoint) {
            const FEdgeId e = arena.bendpoint(FBendpointId{particle.index}).edge;
            FEdge& edge = arena.edge(e);
            bend_edge[p] = {particle_of_id[static_cast<std::size_t>(arena.node(edge.source).id)],
                            particle_of_id[static_cast<std::size_t>(arena.node(edge.target).id)], e,
                            edge.properties.get(options::PRIORITY)};
        }
    }
    load_positions(arena);
}

void ParticleSet::load_positions(const FArena& arena) {
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const FParticle particle = particles[p];
        switch (particle.kind) {
            case FParticle::Kind::Node: position[p] = arena.nodes[particle.index].position; break;
            case FParticle::Kind::Label: position[p] = arena.labels[particle.index].position; break;
            case FParticle::Kind::Bendpoint: position[p] = arena.bendpoints[particle.index].position; break;
        }
    }
}

void ParticleSet::store_positions(FArena& arena) const {
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const FParticle particle = particles[p];
        switch (particle.kind) {
            case FParticle::Kind::Node: arena.nodes[particle.index].position = position[p]; break;
            case FParticle::Kind::Label: arena.labels[particle.index].position = position[p]; break;
            case FParticle::Kind::Bendpoint: arena.bendpoints[particle.index].position = position[p]; break;
        }
    }
}

void ParticleSet::load_forcee(const FGraph& component, std::size_t forcee) {
    const std::int32_t id = node_id[forcee];
    if (id < 0) return;
    const FAdjacency& a = component.adjacency;
    const auto row = static_cast<std::size_t>(id);
    for (std::uint32_t i = a.row_start[row]; i < a.row_start[row + 1]; ++i) {
        forcee_row[static_cast<std::size_t>(a.neighbour[i])] = a.weight[i];
    }
}

void ParticleSet::clear_forcee(const FGraph& component, std::size_t forcee) {
    const std::int32_t id = node_id[forcee];
    if (id < 0) return;
    const FAdjacency& a = component.adjacency;
    const auto row = static_cast<std::size_t>(id);
    for (std::uint32_t i = a.row_start[row]; i < a.row_start[row + 1]; ++i) {
        forcee_row[static_cast<std::size_t>(a.neighbour[i])] = 0;
    }
}

std::int32_t ParticleSet::connection(std::size_t forcer, std::size_t forcee) const noexcept {
    const std::int32_t a = node_id[forcer];
    if (a >= 0) return node_id[forcee] >= 0 ? forcee_row[static_cast<std::size_t>(a)] : 0;
    if (is_bendpoint(forcer) && is_bendpoint(forcee) && bend_edge[forcer].edge == bend_edge[forcee].edge) {
        return bend_edge[forcer].priority;
    }
    return 0;
}

KVector ParticleSet::edge_vector(std::size_t bendpoint) const {
    const BendEdge& e = bend_edge[bendpoint];
    const KVector& s = position[e.source];
    const KVector& t = position[e.target];
    const KVector source = clipped_end_point(s, {size[e.source].x / 2.0, size[e.source].y / 2.0}, t - s);
    const KVector target = clipped_end_point(t, {size[e.target].x / 2.0, size[e.target].y / 2.0}, s - t);
    return target - source;
}

}  // namespace morvik::alg_force::model
