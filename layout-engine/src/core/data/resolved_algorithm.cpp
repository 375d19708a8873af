/*
 * Writes a chosen algorithm's identifier as text, once behind a fixed label and once quoted inside
 * the type's name.
 */
#include "core/data/resolved_algorithm.hpp"

#include "core/util/quoted_text.hpp"

namespace morvik::core {

std::string java_text(const ResolvedAlgorithm& value) { return "Layout Algorithm: " + value.identifier; }

std::string debug_text(const ResolvedAlgorithm& value) {
    return "ResolvedAlgorithm(" + quoted_text(value.identifier) + ")";
}

}  // namespace morvik::core
