// Module functions over bond strokes and molecule depiction.
#include "binder.hpp"
#include "functions.hpp"
#include "not_implemented.hpp"

namespace morvik::pymod {

PyRef centered_displacements(double order, double off) { raise_not_implemented(); }

PyRef depict_molecule(std::string molecule_json) { raise_not_implemented(); }

}  // namespace morvik::pymod
