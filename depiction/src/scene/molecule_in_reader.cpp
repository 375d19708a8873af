// Reading MoleculeIn JSON straight from the token reader, so that the first fault in text order
// is the one reported, with its position.
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "json/number_text.hpp"
#include "json/parse.hpp"
#include "json/reader.hpp"
#include "scene/molecule_in.hpp"

namespace morvik::scene {
namespace {

using json::Result;

// How a value that has the wrong type is named in messages.
std::string debug_quoted(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        // Unsigned, so the bytes of a multi-byte character lie above 0x7F and are copied as they
        // are; as signed values they would be negative and get escaped.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u{";
                    if (c >= 0x10) out += HEX[c >> 4];
                    out += HEX[c & 0xF];
                    out += '}';
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// A float as quoted in messages: the output form, with the exponent's plus sign dropped.
std::string float_in_message(double value) {
    std::string text = json::double_text(value);
    // 1e+30 becomes 1e30; a negative exponent has no plus sign and stays.
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

// A float is written anew from its double value, whereas an integer is quoted as it stands in the
// text, so digits that a double cannot hold still show.
std::string describe_number(const json::NumberToken& token) {
    if (token.number_class == json::NumberClass::FLOAT) {
        return "floating point `" + float_in_message(json::number_to_double(token.text)) + "`";
    }
    return "integer `" + std::string(token.text) + "`";
}

// Wraps the token reader in typed reads. A field's read looks at the next character, then either
// consumes a value of its kind or returns a message, and callers pass the first message up
// unchanged. After a failure the parser must not be used further, since enter() and leave() are
// then out of balance.
class Parser {
public:
    explicit Parser(std::string_view text) : r_(text) {}

    json::Reader& reader() { return r_; }
    // Holds a member name that had to be decoded (escapes or non-ASCII bytes).
    std::string& key_scratch() { return key_scratch_; }

    // The wrong kind of value where `expected` was wanted: read the value as far as needed to
    // name it, then fail at the position after it.
    std::string invalid_type(std::string_view expected) {
        std::string found;
        const int c = r_.peek_ws();
        if (c == 'n') {
            // A malformed value is reported as such: its own error takes the place of the type
            // message.
            if (Result<void> v = r_.read_null(); !v) return v.error();
            found = "null";
        } else if (c == 't' || c == 'f') {
            Result<bool> v = r_.read_bool();
            if (!v) return v.error();
            found = *v ? "boolean `true`" : "boolean `false`";
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            Result<Number> v = number();
            if (!v) return v.error();
            found = describe_number(v->token);
        } else if (c == '"') {
            Result<std::string> v = r_.read_string();
            if (!v) return v.error();
            found = "string " + debug_quoted(*v);
        } else if (c == '[') {
            // Arrays and objects are named by their first character alone and not read, so a fault
            // inside them goes unreported here.
            found = "sequence";
        } else if (c == '{') {
            found = "map";
        } else {
            return r_.peek_error(json::message::EXPECTED_VALUE);
        }
        return r_.error("invalid type: " + found + ", expected " + std::string(expected));
    }

    // A number token with its value; floats beyond the double range fail.
    struct Number {
        json::NumberToken token;
        double value = 0.0;  // exact for integers within 32 bits
    };

    Result<Number> number() {
        Result<json::NumberToken> token = r_.read_number();
        if (!token) return std::unexpected(std::move(token.error()));
        const double value = json::number_to_double(token->text);
        // A float such as 1e999 follows the JSON grammar but exceeds every finite double, so it is
        // refused rather than stored as infinity.
        if (token->number_class == json::NumberClass::FLOAT && std::isinf(value)) {
            return std::unexpected(r_.error(json::message::NUMBER_OUT_OF_RANGE));
        }
        return Number{*token, value};
    }

    // A number value for an integer or float field; other values fail as invalid types.
    Result<Number> number_value(std::string_view expected) {
        const int c = r_.peek_ws();
        // A negative peek means the text has ended. It is tested before the type because
        // invalid_type would have no value to name.
        if (c < 0) return std::unexpected(r_.peek_error(json::message::EOF_VALUE));
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        return std::unexpected(invalid_type(expected));
    }

    Result<std::int32_t> i32() {
        Result<Number> number = number_value("i32");
        if (!number) return std::unexpected(std::move(number.error()));
        // The token class decides, not the value: a FLOAT token is refused even if its value is
        // whole.
        if (number->token.number_class == json::NumberClass::FLOAT) {
            return std::unexpected(r_.error("invalid type: " + describe_number(number->token) + ", expected i32"));
        }
        const double value = number->value;
        // Compared as doubles, which hold both limits exactly, because converting an out-of-range
        // double to an integer is undefined. 2147483647 passes and 2147483648 does not.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return std::unexpected(r_.error("invalid value: " + describe_number(number->token) + ", expected i32"));
        }
        return static_cast<std::int32_t>(value);
    }

    Result<std::uint32_t> u32() {
        Result<Number> number = number_value("u32");
        if (!number) return std::unexpected(std::move(number.error()));
        if (number->token.number_class == json::NumberClass::FLOAT) {
            return std::unexpected(r_.error("invalid type: " + describe_number(number->token) + ", expected u32"));
        }
        const double value = number->value;
        // The same test before the cast: 4294967295 passes, while -1 and 4294967296 are invalid
        // values, not invalid types.
        if (value < 0.0 || value > std::numeric_limits<std::uint32_t>::max()) {
            return std::unexpected(r_.error("invalid value: " + describe_number(number->token) + ", expected u32"));
        }
        return static_cast<std::uint32_t>(value);
    }

    // Takes both number classes, so a bond order may be written as 2 or 1.5.
    Result<double> f64() {
        Result<Number> number = number_value("f64");
        if (!number) return std::unexpected(std::move(number.error()));
        return number->value;
    }

    Result<std::string> string() {
        const int c = r_.peek_ws();
        if (c < 0) return std::unexpected(r_.peek_error(json::message::EOF_VALUE));
        if (c == '"') return r_.read_string();
        return std::unexpected(invalid_type("a string"));
    }

    // null means absent; anything else must read as the value.
    template <class F>
    auto optional(F read) -> Result<std::optional<typename std::invoke_result_t<F>::value_type>> {
        if (r_.peek_ws() == 'n') {
            if (Result<void> v = r_.read_null(); !v) return std::unexpected(v.error());
            return std::nullopt;
        }
        auto value = read();
        if (!value) return std::unexpected(value.error());
        return std::optional(std::move(*value));
    }

    // Reads a JSON array of any length, calling read_element for one value at a time. The first
    // bad element ends the read and drops those gathered so far; an empty array gives an empty
    // vector.
    template <class F>
    auto sequence(F read_element) -> Result<std::vector<typename std::invoke_result_t<F>::value_type>> {
        using T = typename std::invoke_result_t<F>::value_type;
        const int c = r_.peek_ws();
        if (c < 0) return std::unexpected(r_.peek_error(json::message::EOF_VALUE));
        if (c != '[') return std::unexpected(invalid_type("a sequence"));
        if (Result<void> v = r_.enter(); !v) return std::unexpected(v.error());
        std::vector<T> values;
        bool first = true;
        for (;;) {
            Result<bool> more = r_.next_element(first);
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            Result<T> value = read_element();
            if (!value) return std::unexpected(value.error());
            values.push_back(std::move(*value));
        }
        if (Result<void> v = r_.end_array(); !v) return std::unexpected(v.error());
        r_.leave();
        return values;
    }

    // A JSON array of exactly two values.
    template <class F>
    auto pair(F read_element) -> Result<std::pair<typename std::invoke_result_t<F>::value_type,
                                                  typename std::invoke_result_t<F>::value_type>> {
        using T = typename std::invoke_result_t<F>::value_type;
        static constexpr std::string_view EXPECTED = "a tuple of size 2";
        const int c = r_.peek_ws();
        if (c < 0) return std::unexpected(r_.peek_error(json::message::EOF_VALUE));
        if (c != '[') return std::unexpected(invalid_type(EXPECTED));
        if (Result<void> v = r_.enter(); !v) return std::unexpected(v.error());
        std::array<T, 2> values{};
        bool first = true;
        for (std::size_t k = 0; k < 2; ++k) {
            Result<bool> more = r_.next_element(first);
            if (!more) return std::unexpected(more.error());
            if (!*more) {
                // k is the number of values found, so [1.5] reports invalid length 1.
                return std::unexpected(r_.error("invalid length " + std::to_string(k) + ", expected " +
                                                std::string(EXPECTED)));
            }
            Result<T> value = read_element();
            if (!value) return std::unexpected(value.error());
            values[k] = *value;
        }
        if (Result<void> v = r_.end_array(); !v) return std::unexpected(v.error());
        r_.leave();
        return std::pair<T, T>(values[0], values[1]);
    }

    // Skips the value of a key that names no field (it must still be well-formed JSON).
    Result<void> skip() {
        Result<json::Value> value = json::read_value(r_);
        if (!value) return std::unexpected(value.error());
        return {};
    }

private:
    json::Reader r_;
    std::string key_scratch_;
};

// One field of a record: its name, whether it may be left out, and how its value is read.
template <class R>
struct Field {
    std::string_view name;
    bool required;
    // A plain function pointer, so the lambdas in the tables must not capture anything.
    Result<void> (*read)(Parser&, R&);
};

// Ends a field read: moves the value into its member, or hands the error on and leaves the member
// as it was.
template <class T>
Result<void> store(Result<T> value, T& target) {
    if (!value) return std::unexpected(value.error());
    target = std::move(*value);
    return {};
}

// Reads a record in object form or array form.
template <class R, std::size_t N>
Result<R> record(Parser& p, const std::array<Field<R>, N>& fields, std::string_view struct_name) {
    json::Reader& r = p.reader();
    const int c = r.peek_ws();
    if (c < 0) return std::unexpected(r.peek_error(json::message::EOF_VALUE));
    if (c != '[' && c != '{') return std::unexpected(p.invalid_type("struct " + std::string(struct_name)));
    if (Result<void> v = r.enter(); !v) return std::unexpected(v.error());
    R result{};
    bool first = true;
    if (c == '[') {
        // In array form the table order gives the meaning: [0, "C", null, 1.5, 2] is an atom with
        // index 0, element C, no z, x 1.5 and y 2, and the last two fields keep their defaults.
        for (std::size_t k = 0; k < N; ++k) {
            Result<bool> more = r.next_element(first);
            if (!more) return std::unexpected(more.error());
            if (!*more) {
                if (!fields[k].required) continue;  // the default stays
                // k is the place of the first absent required field, not the count of values
                // given: the atom [0, "C"] may lack z, fails at x and reports invalid length 3.
                return std::unexpected(r.error("invalid length " + std::to_string(k) + ", expected struct " +
                                               std::string(struct_name) + " with " + std::to_string(N) +
                                               " elements"));
            }
            if (Result<void> v = fields[k].read(p, result); !v) return std::unexpected(v.error());
        }
        if (Result<void> v = r.end_array(); !v) return std::unexpected(v.error());
    } else {
        std::array<bool, N> seen{};
        std::size_t next_field = 0;  // members mostly come in field order: look here first
        for (;;) {
            Result<bool> more = r.next_key(first);
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            // The view may point into the scratch string that nested records reuse, so the name is
            // turned into k before the value is read.
            Result<std::string_view> key = r.read_string_view(p.key_scratch());
            if (!key) return std::unexpected(std::move(key.error()));
            // Searches from the field after the last match to the end, then wraps to the start. If
            // an atom gives x before index, x matches at 3, the search for index runs from 4 to 6,
            // and the second loop finds it at 0.
            std::size_t k = next_field;
            while (k < N && fields[k].name != *key) ++k;
            if (k == N) {
                k = 0;
                while (k < next_field && fields[k].name != *key) ++k;
                if (k == next_field) k = N;  // no such field
            }
            // Refused before the colon and value are read. Unknown names are not tracked, so they
            // may repeat.
            if (k < N && seen[k]) {
                return std::unexpected(r.error("duplicate field `" + std::string(fields[k].name) + "`"));
            }
            if (Result<void> v = r.colon(); !v) return std::unexpected(v.error());
            if (k == N) {
                if (Result<void> v = p.skip(); !v) return std::unexpected(v.error());
                continue;
            }
            // Presence is what counts, so a null for an optional field also marks it as seen and a
            // second one is a duplicate.
            seen[k] = true;
            next_field = k + 1;
            if (Result<void> v = fields[k].read(p, result); !v) return std::unexpected(v.error());
        }
        // Goes through the fields in table order and names one: an empty object read as a molecule
        // reports atoms, although bonds is absent too.
        for (std::size_t k = 0; k < N; ++k) {
            if (fields[k].required && !seen[k]) {
                return std::unexpected(r.error("missing field `" + std::string(fields[k].name) + "`"));
            }
        }
        if (Result<void> v = r.end_object(); !v) return std::unexpected(v.error());
    }
    r.leave();
    return result;
}

// The order here is also the element order of the array form, so moving or inserting an entry
// changes what such input means. charge may be left out but, unlike element, z and label, not
// given as null.
const std::array<Field<AtomIn>, 7> ATOM_FIELDS = {{
    {"index", true, [](Parser& p, AtomIn& a) { return store(p.i32(), a.index); }},
    {"element", false, [](Parser& p, AtomIn& a) { return store(p.optional([&] { return p.string(); }), a.element); }},
    {"z", false, [](Parser& p, AtomIn& a) { return store(p.optional([&] { return p.u32(); }), a.z); }},
    {"x", true, [](Parser& p, AtomIn& a) { return store(p.f64(), a.x); }},
    {"y", true, [](Parser& p, AtomIn& a) { return store(p.f64(), a.y); }},
    {"label", false, [](Parser& p, AtomIn& a) { return store(p.optional([&] { return p.string(); }), a.label); }},
    {"charge", false, [](Parser& p, AtomIn& a) { return store(p.i32(), a.charge); }},
}};

// index, begin, end and order are required; begin and end are not compared with the atoms while
// reading.
const std::array<Field<BondIn>, 6> BOND_FIELDS = {{
    {"index", true, [](Parser& p, BondIn& b) { return store(p.i32(), b.index); }},
    {"begin", true, [](Parser& p, BondIn& b) { return store(p.i32(), b.begin); }},
    {"end", true, [](Parser& p, BondIn& b) { return store(p.i32(), b.end); }},
    {"order", true, [](Parser& p, BondIn& b) { return store(p.f64(), b.order); }},
    {"stereo", false, [](Parser& p, BondIn& b) { return store(p.optional([&] { return p.string(); }), b.stereo); }},
    {"interior", false,
     [](Parser& p, BondIn& b) {
         return store(p.optional([&] { return p.pair([&] { return p.f64(); }); }), b.interior);
     }},
}};

// Binds the table and the struct name used in messages, so that sequence() can call it for each
// atom.
Result<AtomIn> read_atom(Parser& p) { return record(p, ATOM_FIELDS, "AtomIn"); }
Result<BondIn> read_bond(Parser& p) { return record(p, BOND_FIELDS, "BondIn"); }

// Only atoms and bonds are required, and either may be an empty array. The optional() entries
// accept null, but mark_atoms, mark_bonds, scale and weight do not: they are either left out or
// given in full.
const std::array<Field<MoleculeIn>, 12> MOLECULE_FIELDS = {{
    {"id", false, [](Parser& p, MoleculeIn& m) { return store(p.optional([&] { return p.string(); }), m.id); }},
    {"atoms", true, [](Parser& p, MoleculeIn& m) { return store(p.sequence([&] { return read_atom(p); }), m.atoms); }},
    {"bonds", true, [](Parser& p, MoleculeIn& m) { return store(p.sequence([&] { return read_bond(p); }), m.bonds); }},
    {"color", false, [](Parser& p, MoleculeIn& m) { return store(p.optional([&] { return p.string(); }), m.color); }},
    {"atom_shade", false,
     [](Parser& p, MoleculeIn& m) {
         // null is allowed for the list as a whole but not inside it, and the length is not
         // compared with the number of atoms.
         return store(p.optional([&] { return p.sequence([&] { return p.f64(); }); }), m.atom_shade);
     }},
    {"bond_shade", false,
     [](Parser& p, MoleculeIn& m) {
         return store(p.optional([&] { return p.sequence([&] { return p.f64(); }); }), m.bond_shade);
     }},
    {"shade_vmin", false, [](Parser& p, MoleculeIn& m) { return store(p.optional([&] { return p.f64(); }), m.shade_vmin); }},
    {"shade_vmax", false, [](Parser& p, MoleculeIn& m) { return store(p.optional([&] { return p.f64(); }), m.shade_vmax); }},
    {"mark_atoms", false, [](Parser& p, MoleculeIn& m) { return store(p.sequence([&] { return p.i32(); }), m.mark_atoms); }},
    {"mark_bonds", false,
     [](Parser& p, MoleculeIn& m) {
         // Each pair keeps the order in which it was written; [[5, 2]] is stored as 5 then 2.
         return store(p.sequence([&] { return p.pair([&] { return p.i32(); }); }), m.mark_bonds);
     }},
    {"scale", false, [](Parser& p, MoleculeIn& m) { return store(p.f64(), m.scale); }},
    {"weight", false, [](Parser& p, MoleculeIn& m) { return store(p.f64(), m.weight); }},
}};

}  // namespace

// Reads the record first and calls finish() only when that succeeded, so a fault inside the
// molecule is reported ahead of one after it; an error from finish() discards the molecule.
std::expected<MoleculeIn, std::string> MoleculeIn::from_json(std::string_view text) {
    Parser p(text);
    Result<MoleculeIn> molecule = record(p, MOLECULE_FIELDS, "MoleculeIn");
    if (!molecule) return molecule;
    if (Result<void> v = p.reader().finish(); !v) return std::unexpected(v.error());
    return molecule;
}

}  // namespace morvik::scene
