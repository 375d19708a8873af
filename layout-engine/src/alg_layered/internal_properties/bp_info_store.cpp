/*
 * Renders a graph's breaking-point records as text by handing the whole list to the generic debug
 * printer; both text forms agree.
 */
#include "alg_layered/internal_properties/bp_info_store.hpp"

#include "graph/prop_value.hpp"

namespace morvik::alg_layered::internal_properties {

std::string debug_text(const BPInfoStore& store) {
    return "BPInfoStore { infos: " + morvik::graph::debug_text(store.infos) + " }";
}

std::string java_text(const BPInfoStore& store) { return debug_text(store); }

}  // namespace morvik::alg_layered::internal_properties
