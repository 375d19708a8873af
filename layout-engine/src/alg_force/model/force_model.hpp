// The force models that move the particles of a component (nodes, edge labels, bend points), the
// particle data they read, the collision guard and the per-component simulation loop.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_force/graph/f_graph.hpp"
#include "graph/kvector.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_force::model {

using core::javacompat::JavaRandom;

// The particles of one component with everything the pair loop reads, gathered once per
// component so that no option map is read while pairs are computed. Positions are the live ones
// during an iteration (the collision guard moves them); the arena is synchronised around the loop.
struct ParticleSet {
    std::vector<FParticle> particles;  // nodes, labels, bend points
    std::vector<double> x, y;          // positions
    std::vector<graph::KVector> size;
    std::vector<double> half_extent;     // the length of the size vector, halved
    std::vector<std::int32_t> priority;  // each particle's own priority
    std::vector<std::int32_t> node_id;   // the graph id of a node particle, -1 for the others
    // For bend points: the particle indexes of the edge's end nodes, the edge and its priority.
    struct BendEdge {
        std::uint32_t source = 0;
        std::uint32_t target = 0;
        FEdgeId edge;
        std::int32_t priority = 0;
    };
    std::vector<BendEdge> bend_edge;  // one entry per particle, used for bend points only
    // The attraction weights of every particle and the current forcee (0 between forcees), and
    // the particles whose weight with the current forcee is set.
    std::vector<std::int32_t> connection_to_forcee;
    std::vector<std::uint32_t> attracted;
    // Per forcer displacement terms of the current forcee, summed in forcer order afterwards.
    std::vector<double> term_x, term_y;

    // Gathers the component's particles (its adjacency must be current).
    void gather(FArena& arena, const FGraph& component);
    // Positions from the arena into the set, and back.
    void load_positions(const FArena& arena);
    void store_positions(FArena& arena) const;
    // Fills (or clears) connection_to_forcee for the given forcee.
    void load_forcee(const FGraph& component, std::size_t forcee);
    void clear_forcee(const FGraph& component, std::size_t forcee);

    std::size_t count() const noexcept { return particles.size(); }
    graph::KVector position(std::size_t p) const noexcept { return {x[p], y[p]}; }
    bool is_bendpoint(std::size_t p) const noexcept { return particles[p].kind == FParticle::Kind::Bendpoint; }
    // Whether two particles share one position exactly (their difference is (0, 0)).
    bool together(std::size_t u, std::size_t v) const noexcept { return x[u] - x[v] == 0.0 && y[u] - y[v] == 0.0; }
    // The attraction weight of a forcer and the forcee whose weights are loaded.
    std::int32_t connection(std::size_t forcer) const noexcept { return connection_to_forcee[forcer]; }
    // For a bend point: its edge's clipped target point minus its clipped source point.
    graph::KVector edge_vector(std::size_t bendpoint) const;

    // Every attraction weight above 0: the forcee, the forcer and their weight, by forcee.
    struct Attraction {
        std::uint32_t forcee;
        std::uint32_t forcer;
        std::int32_t weight;
    };
    std::vector<Attraction> attractions(const FGraph& component) const;

private:
    std::vector<std::uint32_t> particle_of_id_;  // node id -> particle index
    std::size_t first_bendpoint_ = 0;
};

// Moves the forcer u and the forcee v apart while they share one position: bend points along
// their edges' normals, everything else by random wiggles of at most +-0.5 per coordinate. False
// when wiggles cannot separate them (coordinates too large for a step of 0.5 to change them).
bool avoid_same_position(ParticleSet& set, JavaRandom& random, std::size_t u, std::size_t v);

class ForceModel {
public:
    virtual ~ForceModel() = default;

    // Reads the model's settings from the component's options and node sizes.
    virtual void initialize(FArena& arena, FGraph& component) = 0;
    // Whether iteration number `count` (from 0) runs.
    virtual bool more_iterations(std::int32_t count) const = 0;
    // The displacement of the forcee by the forcer (after the collision guard, which may move
    // both); the forcee's connection weights must be loaded.
    virtual graph::KVector calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer,
                                             std::size_t forcee) = 0;
    // Called once at the start of every iteration.
    virtual void iteration_done() = 0;
    // The sum, in forcer order, of the displacements of the forcee by every other particle.
    virtual graph::KVector displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee);
};

class EadesModel final : public ForceModel {
public:
    double spring_length = 80.0;
    double repulsion_factor = 5.0;
    std::int32_t maximal_iterations = 300;

    void initialize(FArena& arena, FGraph& component) override;
    bool more_iterations(std::int32_t count) const override { return count < maximal_iterations; }
    graph::KVector calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer,
                                     std::size_t forcee) override;
    void iteration_done() override {}
    graph::KVector displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee) override;
};

class FruchtermanReingoldModel final : public ForceModel {
public:
    double temperature = 0.001;
    double temperature_step = 0.0;
    double k = 0.0;  // the ideal distance

    void initialize(FArena& arena, FGraph& component) override;
    bool more_iterations(std::int32_t) const override { return temperature > 0.0; }
    graph::KVector calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer,
                                     std::size_t forcee) override;
    void iteration_done() override { temperature -= temperature_step; }
    graph::KVector displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee) override;
};

// Lays out one component in place: random start positions (unless interactive), repulsive bend
// points, then the model's iterations over all ordered particle pairs with bounded displacements.
void layout(ForceModel& model, FArena& arena, FGraph& component, JavaRandom& random);

}  // namespace morvik::alg_force::model
