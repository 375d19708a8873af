// Font-wide metrics of an embedded face.
#pragma once

#include "face/face_style.hpp"

namespace morvik::font {

// All in font units except stem_em, a fraction of the em.
struct FaceMetrics {
    double upem = 0.0;
    double ascent = 0.0;
    double descent = 0.0;  // negative below the baseline
    double line_gap = 0.0;
    double cap_height = 0.0;
    double x_height = 0.0;
    double stem_em = 0.0;  // width of the left vertical stem of 'H' per em

    friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

// Measured once per face and process on first use; later calls return the stored values.
const FaceMetrics& face_metrics(FaceStyle style);

// The measurement itself, without the stored values.
FaceMetrics measure_face_metrics(FaceStyle style);

}  // namespace morvik::font
