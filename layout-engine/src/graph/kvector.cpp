/*
 * Reads and writes vectors and vector chains as text. Both parsers cut the input into pieces, trim
 * them and hand them to parse_float, returning its error text on failure. A single vector must
 * have exactly two pieces, while a chain pairs up however many numbers it finds.
 */
#include "graph/kvector.hpp"

#include "core/util/java_text.hpp"

namespace morvik::graph {

namespace {

using core::util::append_double_text;
using core::util::parse_float;
using core::util::trim_white_space;

bool is_kvector_bracket(char c) noexcept {
    switch (c) {
        case '(': case '[': case '{': case '"': case '\'': case ' ': case '\t': case '\r': case '\n':
        case ')': case ']': case '}':
            return true;
        default:
            return false;
    }
}

bool is_chain_separator(char c) noexcept {
    switch (c) {
        case ',': case ';': case '(': case ')': case '[': case ']': case '{': case '}': case ' ': case '\t':
        case '\n':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::expected<KVector, std::string> KVector::parse(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && is_kvector_bracket(text[b])) ++b;
    while (e > b && is_kvector_bracket(text[e - 1])) --e;
    std::string_view rest = text.substr(b, e - b);

    std::string_view pieces[2];
    std::size_t count = 0;
    std::size_t start = 0;
    // The end position counts as a separator and closes the last piece, so empty text yields one
    // piece, not zero. Pieces past the second are only counted, for the message: "1,2,3" reports
    // 3.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ',' || rest[i] == ';' || rest[i] == '\r' || rest[i] == '\n') {
            if (count < 2) pieces[count] = rest.substr(start, i - start);
            ++count;
            start = i + 1;
        }
    }
    if (count != 2) {
        return std::unexpected("Exactly two numbers are expected, " + std::to_string(count) + " were found.");
    }
    // Trimming is needed because parse_float accepts nothing but the number: "(1, 2)" leaves " 2"
    // as its second piece.
    auto x = parse_float(trim_white_space(pieces[0]));
    if (!x) return std::unexpected(x.error());
    auto y = parse_float(trim_white_space(pieces[1]));
    if (!y) return std::unexpected(y.error());
    return KVector{*x, *y};
}

std::string java_text(const KVector& v) {
    std::string out = "(";
    append_double_text(out, v.x);
    out += ",";
    append_double_text(out, v.y);
    out += ")";
    return out;
}

std::string debug_text(const KVector& v) { return java_text(v); }

std::expected<KVectorChain, std::string> KVectorChain::parse(std::string_view text) {
    KVectorChain chain;
    bool have_x = false;
    double x = 0.0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // A carriage return is no separator here, but trimming removes it beside a line feed, so
        // "1\r\n2" still gives two numbers.
        if (i < text.size() && !is_chain_separator(text[i])) continue;
        std::string_view piece = trim_white_space(text.substr(start, i - start));
        start = i + 1;
        // Neighbouring separators, as in "; (", enclose empty pieces, which are skipped and not
        // treated as errors.
        if (piece.empty()) continue;
        auto v = parse_float(piece);
        if (!v) {
            return std::unexpected("The given string does not match the expected format for vectors. " + v.error());
        }
        // have_x tells whether x waits for its y. Points form by position alone, whatever the
        // separators: "1;2,3;4" gives (1,2) and (3,4).
        if (have_x) {
            chain.points.push_back({x, *v});
            have_x = false;
        } else {
            x = *v;
            have_x = true;
        }
    }
    // A last number without a partner adds no point: "1,2,3" returns only (1,2).
    return chain;
}

// Every character written between the numbers is a chain separator, so KVectorChain::parse can
// read "(1.0,2.0; 3.0,4.0)" back.
std::string java_text(const KVectorChain& c) {
    std::string out = "(";
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        if (i) out += "; ";
        append_double_text(out, c.points[i].x);
        out += ",";
        append_double_text(out, c.points[i].y);
    }
    out += ")";
    return out;
}

std::string debug_text(const KVectorChain& c) {
    std::string out = "KVectorChain { points: [";
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        if (i) out += ", ";
        out += java_text(c.points[i]);
    }
    out += "] }";
    return out;
}

}  // namespace morvik::graph
