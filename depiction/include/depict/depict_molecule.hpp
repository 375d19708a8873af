// Painting one molecule into a scene.
#pragma once

#include "scene/molecule_in.hpp"
#include "scene/scene.hpp"

namespace morvik::depict {

// Moves the molecule into a box with 20 px margins, places the atom labels, strokes the bonds
// (double bonds in rings drawn towards the ring's inside), outlines the label glyphs, adds
// shading disks from the atom and bond scores, marks round chosen atoms and bonds and one white
// halo round all ink, and scales the result by the molecule's scale. The layers are "shading",
// "bonds", "labels" and "marks", each present only when it has primitives.
//
// Aborts when the weight is not finite or lies below 2/3 (less 1e-12). Bonds, scores and marks
// that name no atom are skipped; otherwise every molecule gives a scene.
scene::Scene depict_molecule(const scene::MoleculeIn& molecule);

}  // namespace morvik::depict
