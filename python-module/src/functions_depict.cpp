// Module functions over bond strokes and molecule depiction.
#include <expected>
#include <string>
#include <vector>

#include "binder.hpp"
#include "bonds/bond_strokes.hpp"
#include "depict/depict_molecule.hpp"
#include "functions.hpp"
#include "scene/molecule_in.hpp"
#include "scene/scene.hpp"

namespace morvik::pymod {

PyRef centered_displacements(double order, double off) {
    return to_python(bonds::centered_displacements(order, off));
}

PyRef depict_molecule(std::string molecule_json) {
    std::expected<scene::MoleculeIn, std::string> molecule =
        scene::MoleculeIn::from_json(molecule_json);
    if (!molecule) raise_runtime_error("MoleculeIn JSON: " + molecule.error());
    // Writing a scene cannot fail (non-finite numbers are written as null), so there is no
    // "Scene JSON: " error to report; running out of memory ends in the abort exception.
    return to_python(depict::depict_molecule(*molecule).to_json());
}

}  // namespace morvik::pymod
