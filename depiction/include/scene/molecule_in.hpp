// The molecule that depiction reads: atoms with positions, bonds with orders, and the optional
// shading, marks, colour, scale and weight.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvik::scene {

struct AtomIn {
    std::int32_t index = 0;                // identifier used by bonds and marks
    std::optional<std::string> element;    // element symbol
    std::optional<std::uint32_t> z;        // atomic number, used when element is absent or empty
    double x = 0.0;
    double y = 0.0;
    std::optional<std::string> label;      // replaces the element symbol when not blank
    std::int32_t charge = 0;

    friend bool operator==(const AtomIn&, const AtomIn&) = default;
};

struct BondIn {
    std::int32_t index = 0;
    std::int32_t begin = 0;  // index of the first atom
    std::int32_t end = 0;    // index of the second atom
    double order = 0.0;
    std::optional<std::string> stereo;
    std::optional<std::pair<double, double>> interior;  // interior normal (x, y)

    friend bool operator==(const BondIn&, const BondIn&) = default;
};

struct MoleculeIn {
    std::optional<std::string> id;
    std::vector<AtomIn> atoms;
    std::vector<BondIn> bonds;
    std::optional<std::string> color;
    std::optional<std::vector<double>> atom_shade;
    std::optional<std::vector<double>> bond_shade;
    std::optional<double> shade_vmin;
    std::optional<double> shade_vmax;
    std::vector<std::int32_t> mark_atoms;
    std::vector<std::pair<std::int32_t, std::int32_t>> mark_bonds;
    double scale = 1.0;
    double weight = 1.0;

    // Reads the molecule from JSON text: each record as an object (fields by name) or as an
    // array (fields by position). Fails with the first fault's message and position, such as
    // "missing field `bonds` at line 1 column 11".
    static std::expected<MoleculeIn, std::string> from_json(std::string_view text);

    friend bool operator==(const MoleculeIn&, const MoleculeIn&) = default;
};

}  // namespace morvik::scene
