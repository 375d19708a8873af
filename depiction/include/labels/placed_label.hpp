// Placing one atom label: its text, baseline, outline and clearance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "face/chem_glyph.hpp"
#include "face/face_style.hpp"
#include "geom/ops/shape.hpp"
#include "labels/label_parts.hpp"

namespace morvik::labels {

// One placed label, in drawing coordinates (y down).
struct PlacedLabel {
    std::string text;       // display text (compose_label)
    double origin_x = 0.0;  // start of the glyph run for east and west labels
    double y = 0.0;         // baseline
    double atom_x = 0.0;
    double atom_y = 0.0;
    AtomLabelSide side = AtomLabelSide::EAST;
    double clearance = 0.0;  // radius round the atom that the label occupies
    std::string path_d;      // SVG path of the outline; empty without ink
    std::string raw;         // the label without the white space around it

    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// The central symbol measured for placement: its advance and its ink box relative to the atom
// when it is centred on the atom with the capitals centred vertically.
struct CenterInk {
    double advance_px = 0.0;
    bool has_ink = false;
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
};

// Extra room round labels for the molecule's stroke weight: 0 at weight 2/3, 0.419925 at 1.
double weight_allowance(double weight);

// Aborts unless the weight is finite and at least 2/3 (less 1e-12).
void check_weight(double weight);

// Advance of a glyph run at font_size pixels per em.
double advance_glyphs_px(const font::GlyphList& glyphs, font::FaceStyle style, double font_size);

CenterInk center_glyph_ink_rel(const LabelParts& parts, AtomLabelSide side, font::FaceStyle style,
                               double font_size);

// The label's outline in drawing coordinates: east and west labels as one run from origin_x on
// the baseline y; north and south labels with the symbol centred on atom_x and the hydrogens
// and charge centred above or below it. Absent without ink.
std::optional<geom::ops::Shape> outline_placed(const LabelParts& parts, AtomLabelSide side,
                                               font::FaceStyle style, double origin_x, double y,
                                               double atom_x, double font_size);

PlacedLabel place_label_weighted(std::string_view raw, AtomLabelSide side, font::FaceStyle style,
                                 double atom_x, double atom_y, double font_size, double weight);

// place_label_weighted for a label already split and measured (parts = split_label(raw),
// ink = center_glyph_ink_rel(parts, side, style, font_size)).
PlacedLabel place_measured_label(std::string_view raw, const LabelParts& parts,
                                 const CenterInk& ink, AtomLabelSide side, font::FaceStyle style,
                                 double atom_x, double atom_y, double font_size, double weight);

// place_measured_label without drawing the outline: path_d is left empty. For callers that draw
// the outline themselves (outline_placed with the label's side and position).
PlacedLabel place_measured_label_without_outline(std::string_view raw, const LabelParts& parts,
                                                 const CenterInk& ink, AtomLabelSide side,
                                                 font::FaceStyle style, double atom_x,
                                                 double atom_y, double font_size, double weight);

// The outline of a placed label again, from its raw text, side and position.
std::optional<geom::ops::Shape> label_ink_shape(const PlacedLabel& placed, font::FaceStyle style,
                                                double font_size);

}  // namespace morvik::labels
