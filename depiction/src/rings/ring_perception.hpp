// Small rings of a molecule and the side of each ring bond on which its ring lies.
//
// The ring set is not a minimum cycle basis: every bond contributes its own shortest ring
// (up to a maximum size), and a greedy pass over those rings, smallest first, keeps each ring
// that covers a bond no kept ring covers yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geom/geom.hpp"
#include "scene/molecule_in.hpp"

namespace morvik::rings {

// The atom index values of one ring in ring order. A ring found for the bond s -> t starts at
// s, runs along the ring away from the bond and ends at t; it closes with t -> s.
using Ring = std::vector<std::int32_t>;

// An unordered atom pair as (smaller index, larger index).
using BondKey = std::pair<std::int32_t, std::int32_t>;
inline BondKey bond_key(std::int32_t a, std::int32_t b) { return a < b ? BondKey{a, b} : BondKey{b, a}; }

// Neighbour lists by atom. Every atom of the molecule and every atom named by a bond has an
// entry; each bond adds its two ends to each other's lists, in bond order (a bond given twice
// is entered twice).
struct Adjacency {
    std::vector<std::int32_t> atoms;                     // atom index of each entry
    std::vector<std::vector<std::uint32_t>> neighbours;  // entries adjacent to each entry
    std::unordered_map<std::int32_t, std::uint32_t> entry_of;

    // The entry of an atom index, or `atoms.size()` when the atom has none.
    std::uint32_t find(std::int32_t atom) const;
};

Adjacency adjacency(const scene::MoleculeIn& molecule);

// The kept rings, smallest first and then by their atom lists; rings have 3 to max_ring_size atoms.
std::vector<Ring> find_sssr(const scene::MoleculeIn& molecule, std::size_t max_ring_size);

using PositionMap = std::unordered_map<std::int32_t, geom::Point>;
using NormalMap = std::map<BondKey, geom::Point>;

// One normal per ring bond, pointing to the side of the centroid of the smallest ring that
// contains the bond (the left normal of a -> b, in ring order, when the centroid lies on the
// bond's line). Normals have length 1 unless the bond's atoms are closer than 1e-9. Rings with
// an atom that has no position contribute nothing.
NormalMap bond_interior_normals(const std::vector<Ring>& rings, const PositionMap& positions);

}  // namespace morvik::rings
