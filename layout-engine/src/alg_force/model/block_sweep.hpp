// The displacements of one iteration computed by blocks of four particles, with 4-wide double
// vectors, giving the same bits as the particle-by-particle loop.
//
// Particles are cut into blocks of four. For each pair of blocks (a, b), a < b, the sixteen pairs
// are computed together: the four particles of a are the lanes, each particle of b in turn the
// forcer, so every lane adds its terms in forcer order. The square root of a pair serves both of
// its directions; when the eight particles share one half extent and one priority the scale
// factor does too, so the terms of b's particles forced by a's come from the same divisions (else
// they get their own). Taking the blocks a in order, and for each a the blocks b from a on, every
// particle receives its terms in forcer order: those of lower blocks while those blocks were a,
// then its own block's, then those of higher blocks. The factor of a pair whose particles attract
// each other is the model's scalar one, put in place of the vector's; a block's pairs with itself
// and the pairs with the last, partial block are computed one by one.
//
// This is only valid while no position changes during the iteration, that is while no two
// particles share a position (the collision guard moves particles then); such an iteration runs
// the particle-by-particle loop instead.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_force/model/force_model.hpp"

namespace morvik::alg_force::model {

// Whether iterations may run by blocks: where the processor has 4-wide double vectors (AVX2),
// unless the environment variable MORVIK_FORCE_SCALAR is set or a caller switched it off.
bool block_sweep_enabled();
// Switches the block sweep on (where the processor allows it) or off, for every later layout.
void enable_block_sweep(bool on);

class BlockSweep {
public:
    // Takes the component's attraction weights; the set must be gathered.
    void prepare(const ParticleSet& set, const FGraph& component);
    // The displacement of every particle by all others, as the models' displacement_of gives it,
    // unless two particles share a position or a position is not finite: then false, and the
    // iteration must run particle by particle.
    bool run(const EadesModel& model, const ParticleSet& set, std::vector<graph::KVector>& displacement);
    bool run(const FruchtermanReingoldModel& model, const ParticleSet& set, std::vector<graph::KVector>& displacement);

    // The attraction weights of the pair (forcee i of block a, forcer j of block b) and, for
    // a < b, of the pair the other way round (forcee j of b, forcer i of a); 0 where none.
    struct Link {
        std::uint32_t a, b;
        std::uint8_t i, j;
        std::int32_t forward, reverse;
    };

    // The particles' data padded to whole blocks, and the sums being built.
    struct Blocks {
        std::size_t count = 0;   // particles
        std::size_t blocks = 0;  // count / 4 rounded up
        std::vector<double> x, y, half, priority, sum_x, sum_y;
        std::vector<std::int32_t> group;  // per block: the group of its particles' half extent and
                                          // priority when all four share one, else -1
        std::vector<Link> links;          // sorted by block pair, then i, j
        std::vector<std::uint32_t> first_link;  // per block a: its first link (blocks + 1 entries)
    };

private:
    bool load(const ParticleSet& set);

    Blocks blocks_;
    std::vector<std::uint32_t> slots_;  // the hash table of positions
};

}  // namespace morvik::alg_force::model
