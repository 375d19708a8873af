// Bodies of the module functions, grouped by the file that implements them.
//
// Each body receives its arguments already converted (binder.hpp lists the C++ type of every
// argument kind) and returns its Python result, usually built with to_python(value). The
// parameter names, defaults and docstrings live in the table of lib.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "py_ref.hpp"

namespace morvik::pymod {

using PointArg = std::pair<double, double>;                          // (x, y)
using IndexedPointArg = std::tuple<std::int32_t, double, double>;    // (index, x, y)
using IndexPairArg = std::pair<std::int32_t, std::int32_t>;          // (other, template)
using BackboneAtomArg = std::tuple<double, double, std::optional<std::string>>;  // (x, y, label)
using BackboneBondArg = std::pair<std::size_t, std::size_t>;         // (i, j)

// functions_basic.cpp
PyRef multi_bond_offset(double length);
PyRef element_symbol(std::uint32_t z);
PyRef atomic_number(std::string symbol);
PyRef kabsch_2d(std::vector<PointArg> src, std::vector<PointArg> dst, bool allow_reflect);
PyRef rigid_align_coords(std::vector<IndexedPointArg> template_coords,
                         std::vector<IndexedPointArg> other, std::vector<IndexPairArg> mapping);
PyRef plotdot_rings(double z, std::size_t levels);
PyRef plotdot_disks(std::vector<double> zs, std::vector<PointArg> coords, std::size_t levels);
PyRef capsule_halo_path_d(double x1, double y1, double x2, double y2, double ink_radius,
                          double grow);
PyRef disk_halo_path_d(double cx, double cy, double ink_radius, double grow);

// functions_depict.cpp
PyRef centered_displacements(double order, double off);
PyRef depict_molecule(std::string molecule_json);

// functions_layout.cpp
PyRef ruv_layout_json(std::string_view graph_json);

// functions_text.cpp
PyRef face_metrics(std::string style);
PyRef glyph_metrics(std::string ch, std::string style);
PyRef outline_run_em(std::string text, std::string style);
PyRef compile_text_shapes(std::string text, double x, double y, double font_size,
                          std::string anchor, std::string style);
PyRef place_backbone(std::vector<BackboneAtomArg> atoms, std::vector<BackboneBondArg> bonds,
                     std::optional<double> font_size, std::optional<double> weight);
PyRef split_atom_label(std::string raw);
PyRef compose_atom_label(std::string center, std::string traveling, std::string side);
PyRef label_ink_shape(std::string raw, double origin_x, double y, double atom_x, double atom_y,
                      std::string side, std::optional<double> font_size);

}  // namespace morvik::pymod
