// Per-element spacing overrides: a property map of spacing options.
#pragma once

#include <string>

#include "graph/property_map.hpp"

namespace morvik::graph {

struct IndividualSpacings {
    PropertyMap properties;

    friend bool operator==(const IndividualSpacings& a, const IndividualSpacings& b) {
        return a.properties == b.properties;
    }
};

// "IndividualSpacings(id=value, ...)" in the map's insertion order.
std::string java_text(const IndividualSpacings& s);
std::string debug_text(const IndividualSpacings& s);

}  // namespace morvik::graph
