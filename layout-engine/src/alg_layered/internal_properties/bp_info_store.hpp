// The breaking-point records of graph wrapping, kept on the graph; each breaking-point dummy names
// its record by a BPInfoId.
#pragma once

#include <string>
#include <vector>

#include "alg_layered/processors/bp_info.hpp"

namespace morvik::alg_layered::internal_properties {

struct BPInfoStore {
    std::vector<processors::BPInfo> infos;
    // Equal when the records are equal position by position.
    friend bool operator==(const BPInfoStore&, const BPInfoStore&) = default;
};

// "BPInfoStore { infos: [...] }" with the records' debug texts in list order; the text form is the same.
std::string debug_text(const BPInfoStore& store);
std::string java_text(const BPInfoStore& store);

}  // namespace morvik::alg_layered::internal_properties
