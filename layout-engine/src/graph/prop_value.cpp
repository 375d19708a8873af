/*
 * Gives the basic option value types their text forms. The debug forms forward to java_text,
 * except for strings, which gain quotes.
 */
#include "graph/prop_value.hpp"

#include "core/util/java_text.hpp"

namespace morvik::graph {

// Among these overloads a string literal would select bool, because pointer to bool is a standard
// conversion and std::string needs a user-defined one.
std::string java_text(bool v) { return v ? "true" : "false"; }
std::string java_text(std::int32_t v) { return core::util::int_text(v); }
std::string java_text(double v) { return core::util::double_text(v); }
std::string java_text(const std::string& v) { return v; }
std::string java_text(const std::vector<std::int32_t>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        out += core::util::int_text(v[i]);
    }
    out += "]";
    return out;
}

std::string debug_text(bool v) { return java_text(v); }
std::string debug_text(std::int32_t v) { return java_text(v); }
std::string debug_text(double v) { return java_text(v); }
std::string debug_text(const std::string& v) { return "\"" + v + "\""; }
std::string debug_text(const std::vector<std::int32_t>& v) { return java_text(v); }

}  // namespace morvik::graph
