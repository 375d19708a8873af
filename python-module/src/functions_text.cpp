// Module functions over font metrics, glyph outlines, text shapes and atom labels.
#include "binder.hpp"
#include "functions.hpp"
#include "not_implemented.hpp"

namespace morvik::pymod {

PyRef face_metrics(std::string style) { raise_not_implemented(); }

PyRef glyph_metrics(std::string ch, std::string style) { raise_not_implemented(); }

PyRef outline_run_em(std::string text, std::string style) { raise_not_implemented(); }

PyRef compile_text_shapes(std::string text, double x, double y, double font_size,
                          std::string anchor, std::string style) {
    raise_not_implemented();
}

PyRef place_backbone(std::vector<BackboneAtomArg> atoms, std::vector<BackboneBondArg> bonds,
                     std::optional<double> font_size, std::optional<double> weight) {
    raise_not_implemented();
}

PyRef split_atom_label(std::string raw) { raise_not_implemented(); }

PyRef compose_atom_label(std::string center, std::string traveling, std::string side) {
    raise_not_implemented();
}

PyRef label_ink_shape(std::string raw, double origin_x, double y, double atom_x, double atom_y,
                      std::string side, std::optional<double> font_size) {
    raise_not_implemented();
}

}  // namespace morvik::pymod
