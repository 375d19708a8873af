// The end-label cells of one node, per port, gathered by the end-label preprocessor.
// Placeholder record: the end-label processors give it its fields.
#pragma once

namespace morvik::alg_layered::processors {

struct EndLabelCells {
    friend bool operator==(const EndLabelCells&, const EndLabelCells&) = default;
};

}  // namespace morvik::alg_layered::processors
