// Feeds arbitrary bytes to the JSON reader and to MoleculeIn reading, and checks what must hold
// for every input:
// - parse() and the compact document read it as the checking reader alone does (the same value,
//   or the same message);
// - a document that parses writes back as text that parses to the same value;
// - a text that reads as a MoleculeIn is a JSON document;
// - a molecule that reads can be ring-perceived and its bonds stroked without failing;
// - a molecule that reads is painted into a scene whose JSON text parses, or the painting aborts
//   (morvik::Abort: a weight below 2/3, coordinates too large to place labels, ...); any other
//   exception is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bonds/bond_strokes.hpp"
#include "bonds/drawn_bond.hpp"
#include "depict/depict_molecule.hpp"
#include "fail.hpp"
#include "json/compact.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"
#include "rings/ring_perception.hpp"
#include "scene/molecule_in.hpp"

using namespace morvik;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Keeps the work per input small: ring search is per bond, painting per atom and bond.
bool small_enough(const scene::MoleculeIn& molecule) {
    return molecule.bonds.size() <= 200 && molecule.atoms.size() <= 200;
}

void exercise_molecule(const scene::MoleculeIn& molecule) {
    const std::vector<rings::Ring> found = rings::find_sssr(molecule, 8);
    rings::PositionMap positions;
    for (const scene::AtomIn& atom : molecule.atoms) positions[atom.index] = {atom.x, atom.y};
    const rings::NormalMap normals = rings::bond_interior_normals(found, positions);
    std::vector<bonds::DrawnBond> drawn;
    for (const scene::BondIn& bond : molecule.bonds) {
        bonds::DrawnBond d;
        d.index = bond.index;
        d.begin = bond.begin;
        d.end = bond.end;
        d.order = bond.order;
        d.stereo = bond.stereo;
        if (const auto it = normals.find(rings::bond_key(bond.begin, bond.end)); it != normals.end()) {
            d.interior = it->second;
        } else if (bond.interior) {
            d.interior = geom::Point{bond.interior->first, bond.interior->second};
        }
        const auto begin = positions.find(bond.begin);
        const auto end = positions.find(bond.end);
        if (begin != positions.end()) d.x1 = begin->second.x, d.y1 = begin->second.y;
        if (end != positions.end()) d.x2 = end->second.x, d.y2 = end->second.y;
        drawn.push_back(d);
    }
    bonds::join_centered_multibonds(drawn);
    for (const bonds::DrawnBond& d : drawn) {
        bonds::BondStrokes strokes =
            bonds::bond_strokes({d.x1, d.y1}, {d.x2, d.y2}, d.order, d.stereo, d.interior, d.trims, 0.84);
        const std::vector<scene::Primitive> primitives = std::move(strokes).into_primitives("#000");
        scene::Scene scene;
        scene.overlays = primitives;
        check(!scene.scale_uniform(molecule.scale).to_json().empty());
    }
}

void paint_molecule(const scene::MoleculeIn& molecule) {
    std::string written;
    try {
        written = depict::depict_molecule(molecule).to_json();
    } catch (const Abort&) {
        return;
    }
    check(json::parse(written).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const json::Result<json::Value> value = json::parse(text);
    {
        json::Reader reader(text);
        json::Result<json::Value> expected = json::read_value(reader);
        if (expected) {
            if (json::Result<void> r = reader.finish(); !r) expected = std::unexpected(r.error());
        }
        check(value.has_value() == expected.has_value());
        check(value ? *value == *expected : value.error() == expected.error());
        const json::Result<json::CompactDocument> document = json::CompactDocument::parse(text);
        check(document.has_value() == expected.has_value());
        check(document ? json::to_string(document->root()) == json::to_string(*expected)
                       : document.error() == expected.error());
    }
    if (value) {
        const std::string written = json::to_string(*value);
        const json::Result<json::Value> again = json::parse(written);
        check(again.has_value());
        check(*again == *value);
        check(json::to_string(*again) == written);
    } else {
        check(value.error().find(" at line ") != std::string::npos);
    }

    const auto molecule = scene::MoleculeIn::from_json(text);
    if (molecule) {
        check(value.has_value());
        if (small_enough(*molecule)) {
            exercise_molecule(*molecule);
            paint_molecule(*molecule);
        }
    } else {
        check(molecule.error().find(" at line ") != std::string::npos);
    }
    return 0;
}
