/*
 * Writes spacing overrides as text, from the entries of the underlying property map.
 */
#include "graph/individual_spacings.hpp"

namespace morvik::graph {

std::string java_text(const IndividualSpacings& s) {
    std::string out = "IndividualSpacings(";
    bool first = true;
    // Entries hold interned keys, so key_text is needed to get the option id back.
    for (const PropertyMap::Entry& e : s.properties.raw_entries()) {
        if (!first) out += ", ";
        first = false;
        out += key_text(e.key);
        out += "=";
        out += e.value.to_java_string();
    }
    out += ")";
    return out;
}

std::string debug_text(const IndividualSpacings& s) {
    return "IndividualSpacings { properties: " + s.properties.debug_text() + " }";
}

}  // namespace morvik::graph
