/*
 * Feeds molecules, mostly as JSON text, through depict_molecule and compares the finished scene
 * with expected numbers, strings and layers. Small helpers parse and paint a molecule and pull
 * layers, paths, circles and label texts out of the scene, so most cases state just an input and a
 * result. Other tests call the lower steps directly: label text and placement, shade colours, halo
 * growing and the label ink store. Where an outcome is hard to write down, it is checked against a
 * second way of getting it, such as place_backbone, a plain capsule grower or a union of shapes.
 * Many comparisons are exact on doubles or even on their bits, so reordering arithmetic can fail
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "depict/depict_molecule.hpp"
#include "depict/display_label.hpp"
#include "depict/halo_outline.hpp"
#include "depict/label_ink_store.hpp"
#include "depict/label_layout.hpp"
#include "depict/shade_colors.hpp"
#include "abort_text.hpp"
#include "fail.hpp"
#include "labels/backbone.hpp"
#include "labels/compose_label.hpp"
#include "labels/split_label.hpp"
#include "scene/molecule_in.hpp"
#include "scene/scene.hpp"

namespace morvik::depict {
namespace {

using scene::LayerName;
using scene::Primitive;
using Path = scene::Primitive::Path;
using Circle = scene::Primitive::Circle;

// A parse failure is recorded but does not end the test: a default molecule comes back and the
// caller goes on. The error text is read when there is no value, which is the one case where it
// exists.
scene::MoleculeIn molecule(std::string_view json) {
    auto m = scene::MoleculeIn::from_json(json);
    EXPECT_TRUE(m.has_value()) << (m ? "" : m.error());
    return m ? *m : scene::MoleculeIn{};
}

scene::Scene paint(std::string_view json) { return depict_molecule(molecule(json)); }

// The primitives of one layer of the scene's viewport (empty when the layer is absent).
std::vector<Primitive> layer(const scene::Scene& s, LayerName name) {
    // Reading with at(0) makes a scene without a viewport throw instead of reading past the end.
    // The primitives come back as a copy, so they outlive the scene, but a reference taken into
    // them needs the returned vector to stay alive.
    for (const scene::Layer& l : s.viewports.at(0).layers) {
        if (l.name == name) return l.primitives;
    }
    return {};
}

// Keeps the order of the scene, so comparing with a fixed list checks both which layers exist and
// how they follow one another.
std::vector<LayerName> layer_names(const scene::Scene& s) {
    std::vector<LayerName> names;
    for (const scene::Layer& l : s.viewports.at(0).layers) names.push_back(l.name);
    return names;
}

// Throws std::bad_variant_access when the primitive is of another kind, so a test that expects the
// wrong kind fails at this call.
const Path& path(const Primitive& p) { return std::get<Path>(p.kind); }
const Circle& circle(const Primitive& p) { return std::get<Circle>(p.kind); }

// Reads the text stored beside each label's outline, not the outline itself. It needs the LABELS
// layer to hold nothing but paths that carry data_text.
std::vector<std::string> label_texts(const scene::Scene& s) {
    std::vector<std::string> texts;
    for (const Primitive& p : layer(s, LayerName::LABELS)) texts.push_back(*path(p).data_text);
    return texts;
}

// The parsing and painting happen inside the lambda, so that an abort arises while abort_text is
// running it and its message can be compared.
std::string abort_message(std::string_view json) {
    return abort_text([&] { paint(json); });
}

// ---------------------------------------------------------------------------------------------
// Weight

TEST(DepictMolecule, WeightBelowTwoThirdsOrNotFiniteAborts) {
    // Left open after the weight key; each case appends a number and the closing brace.
    const std::string base = R"({"atoms":[],"bonds":[],"weight":)";
    EXPECT_EQ(abort_message(base + "0.5}"),
              "mol weight must be finite and >= 0.6666666666666666, got 0.5");
    // The limit has a slack of about 1e-12: 0.6666666666656665 is turned down, while
    // 0.6666666666656667 in the list below is accepted, although both are under two thirds. The
    // message still quotes two thirds as the bound.
    EXPECT_EQ(abort_message(base + "0.6666666666656665}"),
              "mol weight must be finite and >= 0.6666666666666666, got 0.6666666666656665");
    for (const char* accepted : {"0.6666666666666666", "0.6666666666656667", "1", "3.5"}) {
        EXPECT_NO_THROW(paint(base + accepted + "}")) << accepted;
    }
    // JSON has no spelling for NaN or infinity, so these weights are set on the struct directly.
    scene::MoleculeIn m;
    for (const double w : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        m.weight = w;
        EXPECT_THROW(depict_molecule(m), Abort) << w;
    }
    m.weight = std::nan("");
    EXPECT_EQ(abort_text([&] { depict_molecule(m); }),
              "mol weight must be finite and >= 0.6666666666666666, got NaN");
}

// ---------------------------------------------------------------------------------------------
// Canvas, single atoms

TEST(DepictMolecule, EmptyMoleculeIsAnEmptyFortyPixelCanvas) {
    // With no atoms the box has no extent and the 40 pixels are margin alone, 20 on each side. The
    // viewport is still there, but it has no id and its layer list is empty.
    const scene::Scene s = paint(R"({"atoms":[],"bonds":[]})");
    EXPECT_EQ(s.to_json(),
              R"({"width":40.0,"height":40.0,"viewports":[{"x":0.0,"y":0.0,"width":40.0,)"
              R"("height":40.0,"layers":[]}],"overlays":[],"halo":[]})");
}

TEST(DepictMolecule, MoleculeIdBecomesTheViewportId) {
    const scene::Scene s = paint(R"({"id":"mol-1","atoms":[],"bonds":[]})");
    EXPECT_EQ(s.viewports.at(0).id, "mol-1");
}

// An uncharged carbon given by its element gets no label, and a single point has no extent. The
// canvas is therefore the bare margin even though the atom lies at (3, -2), and no empty layer is
// added for it.
TEST(DepictMolecule, PlainCarbonDrawsNothing) {
    const scene::Scene s = paint(R"({"atoms":[{"index":4,"element":"C","x":3,"y":-2}],"bonds":[]})");
    EXPECT_EQ(s.width, 40.0);
    EXPECT_EQ(s.height, 40.0);
    EXPECT_TRUE(s.viewports.at(0).layers.empty());
    EXPECT_TRUE(s.halo.empty());
}

// The label reaches 7.65 left and 12.24 right of the atom, and 7.65 above and below it. The sums
// are compared exactly with the scene's doubles, so they are best left in this form: adding the
// same terms in another order may round differently.
TEST(DepictMolecule, NitrogenIsLabelledAndWidensTheBox) {
    const scene::Scene s = paint(R"({"atoms":[{"index":7,"element":"N","x":0,"y":0}],"bonds":[]})");
    EXPECT_EQ(s.width, 12.24 - (0.0 - 7.65) + 40.0);  // 59.89: the label stays inside
    EXPECT_EQ(s.height, 7.65 - (0.0 - 7.65) + 40.0);  // 55.3
    EXPECT_EQ(layer_names(s), std::vector<LayerName>{LayerName::LABELS});
    const std::vector<Primitive> labels = layer(s, LayerName::LABELS);
    ASSERT_EQ(labels.size(), 1u);
    const Path& p = path(labels[0]);
    EXPECT_FALSE(p.d.empty());
    EXPECT_EQ(p.stroke, "none");
    EXPECT_EQ(p.fill, "#111");
    EXPECT_EQ(p.stroke_width, 0.0);
    EXPECT_EQ(p.opacity, 1.0);
    EXPECT_EQ(p.cls, "atom-7 label");
    EXPECT_EQ(p.data_text, "N");
    EXPECT_FALSE(p.stroke_dasharray || p.stroke_linecap);
    // The glyph is drawn round the shifted atom (27.65, 27.65) and the halo covers it.
    ASSERT_EQ(s.halo.size(), 1u);
    EXPECT_EQ(path(s.halo[0]).fill, "#fff");
    EXPECT_EQ(path(s.halo[0]).opacity, 0.5);
    EXPECT_EQ(path(s.halo[0]).cls, "halo");
}

// ---------------------------------------------------------------------------------------------
// Display labels

TEST(DisplayLabel, SymbolLabelAndCharge) {
    // The atom text is placed in a molecule of one atom; an empty shown means that the atom gets
    // no label at all.
    struct Case {
        const char* atom_json;
        std::optional<std::string> shown;
    };
    // A charge of one shows just its sign, a larger one puts the number first, and minus is
    // U+2212. A label is trimmed, comes before the element, and gets no second charge when it
    // already ends in one; a blank label falls back to the element, and a missing or empty element
    // to z. The last row is the lowest 32-bit integer, whose magnitude 2147483648 does not fit the
    // same signed type, so it can't be had by plain negation.
    const Case cases[] = {
        {R"({"index":0,"element":"N","x":0,"y":0,"charge":1})", "N+"},
        {R"({"index":0,"element":"O","x":0,"y":0,"charge":-2})", "O2\u2212"},
        {R"({"index":0,"element":"C","x":0,"y":0,"charge":1})", "C+"},
        {R"({"index":0,"element":"C","x":0,"y":0,"charge":-1})", "C\u2212"},
        {R"({"index":0,"x":0,"y":0,"label":"  NH3 ","charge":1})", "NH3+"},
        {R"({"index":0,"x":0,"y":0,"label":"NH4+","charge":1})", "NH4+"},
        {R"({"index":0,"element":"S","x":0,"y":0,"label":"   "})", "S"},
        {R"({"index":0,"z":7,"x":0,"y":0})", "N"},
        {R"({"index":0,"element":"","z":7,"x":0,"y":0})", "N"},
        {R"({"index":0,"z":0,"x":0,"y":0})", "*"},
        {R"({"index":0,"z":119,"x":0,"y":0})", "X"},
        {R"({"index":0,"x":0,"y":0})", std::nullopt},
        {R"({"index":0,"x":0,"y":0,"label":"C"})", "C"},
        {R"({"index":0,"element":"N","x":0,"y":0,"charge":-2147483648})", "N2147483648\u2212"},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"atoms":[)") + c.atom_json + R"(],"bonds":[]})";
        // After a failed parse the molecule has no atoms, and at(0) below then throws instead of
        // reading past the end.
        const scene::MoleculeIn m = molecule(json);
        EXPECT_EQ(display_label(m.atoms.at(0)), c.shown) << c.atom_json;
    }
}

// A charge appended to a symbol is the atom's charge, not what the label splitter reads back
// from the text: "Hg2+" alone splits into the symbol "Hg2" with charge 1.
TEST(DisplayLabel, AppendedChargeKeepsTheSymbolWhole) {
    // The same label at three stages: the plain text, its parts (symbol, hydrogens, charge), and
    // the text of the painted label with raised and lowered digits.
    struct Case {
        const char* atom_json;
        const char* text;
        labels::LabelParts parts;
        const char* drawn;
    };
    // The NH3 row shows why the parts can't come from the text: with charge 2 it reads "NH32+",
    // yet the parts must stay N, H3 and 2. In the last row the charge written in the label, 3,
    // wins over the atom's own charge of 2. "CO2" keeps its 2 as part of the symbol, so that digit
    // is not lowered.
    const Case cases[] = {
        {R"({"index":0,"element":"Hg","x":0,"y":0,"charge":2})", "Hg2+", {"Hg", "", 2},
         "Hg\u00b2\u207a"},
        {R"({"index":0,"element":"He","x":0,"y":0,"charge":2})", "He2+", {"He", "", 2},
         "He\u00b2\u207a"},
        {R"({"index":0,"element":"Hf","x":0,"y":0,"charge":4})", "Hf4+", {"Hf", "", 4},
         "Hf\u2074\u207a"},
        {R"({"index":0,"element":"Ho","x":0,"y":0,"charge":-3})", "Ho3\u2212", {"Ho", "", -3},
         "Ho\u00b3\u207b"},
        {R"({"index":0,"element":"Hs","x":0,"y":0,"charge":1})", "Hs+", {"Hs", "", 1},
         "Hs\u207a"},
        {R"({"index":0,"x":0,"y":0,"label":"NH3","charge":2})", "NH32+", {"N", "H3", 2},
         "NH\u2083\u00b2\u207a"},
        {R"({"index":0,"x":0,"y":0,"label":"CO2","charge":-1})", "CO2\u2212", {"CO2", "", -1},
         "CO2\u207b"},
        {R"({"index":0,"x":0,"y":0,"label":"Fe3+","charge":2})", "Fe3+", {"Fe", "", 3},
         "Fe\u00b3\u207a"},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"atoms":[)") + c.atom_json + R"(],"bonds":[]})";
        const std::optional<ShownLabel> shown = shown_label(molecule(json).atoms.at(0));
        // An ASSERT, because the next lines dereference the result.
        ASSERT_TRUE(shown) << c.atom_json;
        EXPECT_EQ(shown->text, c.text);
        EXPECT_EQ(shown->parts, c.parts) << c.atom_json;
        // Paints the molecule as well, which shows that the parts, and not a fresh split of the
        // text, reach the drawn label.
        EXPECT_EQ(label_texts(paint(json)), std::vector<std::string>{c.drawn}) << c.atom_json;
    }
    // The splitter itself keeps its reading of the text.
    EXPECT_EQ(labels::split_label("Hg2+"), (labels::LabelParts{"Hg2", "", 1}));
}

// ---------------------------------------------------------------------------------------------
// Label placement

// Without appended charges the depiction places labels exactly as labels::place_backbone does.
TEST(LayoutLabels, MatchesPlaceBackboneForPlainLabels) {
    // Positions and texts run in parallel: entry k of both describes atom k. Atom 1 has no text
    // and so stands for a bare atom.
    const std::vector<geom::Point> positions = {{0, 0}, {30, 0}, {45, 26}, {75, 26}, {90, 0},
                                                {60, -30}, {60, 60}};
    const std::vector<std::optional<std::string>> texts = {"F", std::nullopt, "NH2", "OH",
                                                           "Fe3+", "O2-", "$\\alpha$"};
    // The last two bonds are odd on purpose: {2, 2} joins an atom to itself and {9, 1} names an
    // atom beyond the seven given. Both functions have to treat them alike.
    const std::vector<labels::BondIn> bonds = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 5},
                                               {3, 6}, {2, 2}, {9, 1}};
    // Both inputs are built from the same strings, and the parts come from split_label. That is
    // what makes an exact match possible; parts with an appended charge could differ from what the
    // text alone gives.
    std::vector<labels::AtomIn> atoms;
    std::vector<std::optional<ShownLabel>> shown;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        atoms.push_back({positions[k].x, positions[k].y, texts[k]});
        shown.push_back(texts[k] ? std::optional<ShownLabel>(
                                       ShownLabel{*texts[k], labels::split_label(*texts[k])})
                                 : std::nullopt);
    }
    for (const double weight : {1.0, 2.0 / 3.0, 2.5}) {
        // The face and the 9.0 are passed to place_backbone by hand while layout_labels takes
        // neither, so the match also depends on layout_labels using the same two values.
        const labels::Backbone expected =
            labels::place_backbone(atoms, bonds, font::FaceStyle::REGULAR, 9.0, weight);
        const labels::Backbone got = layout_labels(positions, shown, bonds, weight);
        EXPECT_EQ(got.bonds, expected.bonds) << weight;
        EXPECT_EQ(got.labels, expected.labels) << weight;
    }
}

// A bond that names a missing atom is not drawn; it must not pull a label's hydrogens either.
TEST(DepictMolecule, BondToMissingAtomDoesNotTurnTheFirstLabel) {
    // NH2 at (0, 0) bonded to a carbon in the west: its hydrogens go east. The bond from the
    // far eastern carbon to atom 99 (which does not exist) would otherwise count as a bond
    // between that carbon and the first atom and send the hydrogens west.
    const scene::Scene s = paint(R"({"atoms":[
        {"index":1,"x":0,"y":0,"label":"NH2"},
        {"index":2,"element":"C","x":-20,"y":0},
        {"index":3,"element":"C","x":60,"y":0}],
      "bonds":[{"index":0,"begin":1,"end":2,"order":1},
               {"index":1,"begin":3,"end":99,"order":1}]})");
    // The N standing before its hydrogens shows that they went east, away from the carbon at x
    // -20.
    EXPECT_EQ(label_texts(s), std::vector<std::string>{"NH\u2082"});
    const std::vector<Primitive> bonds = layer(s, LayerName::BONDS);
    // The bond to atom 99 leaves no stroke. The class of the remaining one names the atoms by
    // their index fields, 1 and 2, not by their places in the list, 0 and 1.
    ASSERT_EQ(bonds.size(), 1u);
    EXPECT_EQ(path(bonds[0]).cls, "bond-0 atom-1 atom-2 bond bond-skeleton");
}

TEST(DepictMolecule, AtomsSharingAnIndexAreBothLabelledTheLaterOneIsAddressed) {
    const scene::Scene s = paint(R"({"atoms":[
        {"index":1,"element":"N","x":0,"y":0},
        {"index":1,"element":"O","x":40,"y":0}],
      "bonds":[],"mark_atoms":[1]})");
    EXPECT_EQ(label_texts(s).size(), 2u);
    const std::vector<Primitive> marks = layer(s, LayerName::MARKS);
    // One marked index gives two circles, the mark's halo and the mark itself, not one per atom
    // that shares the index. Had the first atom been addressed, the centre would be at x 40
    // instead of 80.
    ASSERT_EQ(marks.size(), 2u);
    // The mark margin puts the box's left edge at -20: the O atom lands at x 80.
    EXPECT_EQ(circle(marks[0]).cx, 40.0 + (20.0 - (0.0 - 20.0)));
}

// ---------------------------------------------------------------------------------------------
// Bonds

TEST(DepictMolecule, BondStrokesCarryTheirTag) {
    // One bond between atoms at (0, 0) and (20, 0), and the paths it must give, in paint order.
    struct Case {
        const char* bond_json;
        std::vector<Path> paths;
    };
    // An empty optional that already has its type, used for the dash pattern and the data text in
    // the path lists below.
    const std::optional<std::string> none;
    const Case cases[] = {
        {R"({"index":3,"begin":1,"end":2,"order":1})",
         {{"M 20.00 20.00 L 40.00 20.00", "#111", "none", 1.2600000000000002, 1.0, none, "round",
           "bond-3 atom-1 atom-2 bond bond-skeleton", none}}},
        {R"({"index":3,"begin":1,"end":2,"order":2})",
         {{"M 20.00 18.50 L 40.00 18.50", "#111", "none", 1.2600000000000002, 1.0, none, "round",
           "bond-3 atom-1 atom-2 bond bond-offset", none},
          {"M 20.00 21.50 L 40.00 21.50", "#111", "none", 1.2600000000000002, 1.0, none, "round",
           "bond-3 atom-1 atom-2 bond bond-offset", none}}},
        {R"({"index":3,"begin":1,"end":2,"order":1,"stereo":"up"})",
         {{"M 20.00 20.00 L 40.00 23.00 L 40.00 17.00 Z", "#111", "#111", 0.6, 1.0, none, "round",
           "bond-3 atom-1 atom-2 bond bond-wedge-up", none}}},
    };
    for (const Case& c : cases) {
        const std::string json =
            std::string(R"({"atoms":[{"index":1,"x":0,"y":0},{"index":2,"x":20,"y":0}],"bonds":[)") +
            c.bond_json + "]}";
        const scene::Scene s = paint(json);
        EXPECT_EQ(s.width, 60.0);
        // The height stays 40 for the wedge too, whose corners reach from y 17 to 23: the strokes
        // do not widen the canvas here.
        EXPECT_EQ(s.height, 40.0);
        std::vector<Path> got;
        for (const Primitive& p : layer(s, LayerName::BONDS)) got.push_back(path(p));
        EXPECT_EQ(got, c.paths) << c.bond_json;
        // However many strokes the bond has, the scene holds a single halo primitive.
        EXPECT_EQ(s.halo.size(), 1u);
    }
}

TEST(DepictMolecule, StrokeWidthFollowsTheWeight) {
    const std::string base =
        R"({"atoms":[{"index":1,"x":0,"y":0},{"index":2,"x":20,"y":0}],)"
        R"("bonds":[{"index":0,"begin":1,"end":2,"order":1}],"weight":)";
    // The width grows in proportion to the weight: 1.26 at weight 1 and 1.26 * 2/3 = 0.84 at the
    // lowest weight. The long decimals are the exact doubles, as EXPECT_EQ allows no rounding
    // error.
    EXPECT_EQ(path(layer(paint(base + "1.0}"), LayerName::BONDS).at(0)).stroke_width,
              1.2600000000000002);
    EXPECT_EQ(path(layer(paint(base + "0.6666666666666666}"), LayerName::BONDS).at(0)).stroke_width,
              0.8400000000000001);
}

TEST(DepictMolecule, RingDoubleBondIsDrawnInsideTheRing) {
    // A hexagon with its centre at (0, 0); bond 0 (atoms 0-1) is double.
    std::string atoms;
    // The corners lie 60 degrees apart on a circle of radius 20, which makes the sides 20 long as
    // well. std::to_string writes six decimals, so the coordinates are rounded there.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3.0;
        atoms += (k ? "," : "") + std::string(R"({"index":)") + std::to_string(k) + R"(,"x":)" +
                 std::to_string(20.0 * std::cos(a)) + R"(,"y":)" + std::to_string(20.0 * std::sin(a)) + "}";
    }
    std::string bonds;
    for (int k = 0; k < 6; ++k) {
        // The remainder closes the ring: bond 5 joins atom 5 to atom 0.
        bonds += (k ? "," : "") + std::string(R"({"index":)") + std::to_string(k) + R"(,"begin":)" +
                 std::to_string(k) + R"(,"end":)" + std::to_string((k + 1) % 6) + R"(,"order":)" +
                 (k == 0 ? "2" : "1") + "}";
    }
    const scene::Scene s = paint(R"({"atoms":[)" + atoms + R"(],"bonds":[)" + bonds + "]}");
    const std::vector<Primitive> strokes = layer(s, LayerName::BONDS);
    // Six bonds give one skeleton line each, and the double bond adds one offset line right after
    // its own skeleton line.
    ASSERT_EQ(strokes.size(), 7u);
    EXPECT_EQ(path(strokes[0]).cls, "bond-0 atom-0 atom-1 bond bond-skeleton");
    EXPECT_EQ(path(strokes[1]).cls, "bond-0 atom-0 atom-1 bond bond-offset");
    // The offset line's midpoint is nearer the ring centre (shifted to (40, 37.320508)) than
    // the bond's.
    const auto midpoint_distance = [](const std::string& d) {
        // Just the first two points are used, which is the whole of a straight stroke.
        const std::vector<geom::Point> p = path_points(d);
        return std::hypot((p[0].x + p[1].x) / 2 - 40.0, (p[0].y + p[1].y) / 2 - 37.320508);
    };
    // The midpoint of a side lies 20 * cos(30 degrees) = 17.32 from the centre. The offset line
    // must be more than 2 nearer, so a line on the outer side or on top of the bond fails.
    EXPECT_LT(midpoint_distance(path(strokes[1]).d), midpoint_distance(path(strokes[0]).d) - 2.0);
}

TEST(DepictMolecule, ColourPaintsStrokesAndLabelsButNotMarks) {
    const scene::Scene s = paint(R"({"atoms":[{"index":1,"x":0,"y":0,"label":"OH"},
        {"index":2,"x":20,"y":0}],"bonds":[{"index":0,"begin":1,"end":2,"order":1,"stereo":"up"}],
        "color":"red","mark_atoms":[1],"mark_bonds":[[1,2]]})");
    // The layer is kept in a named vector because the wedge below is a reference into it.
    const std::vector<Primitive> bonds = layer(s, LayerName::BONDS);
    const Path& wedge = path(bonds.at(0));
    EXPECT_EQ(wedge.stroke, "red");
    EXPECT_EQ(wedge.fill, "red");
    EXPECT_EQ(path(layer(s, LayerName::LABELS).at(0)).fill, "red");
    // Marks come in two shapes, circles for atoms and capsule paths for bonds. Either may have the
    // halo's grey or no stroke colour of its own, but not the molecule's red.
    for (const Primitive& p : layer(s, LayerName::MARKS)) {
        if (const Circle* c = std::get_if<Circle>(&p.kind)) {
            EXPECT_TRUE(c->stroke == std::nullopt || c->stroke == "#555");
        } else {
            EXPECT_TRUE(path(p).stroke == std::nullopt || path(p).stroke == "#555");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Marks

TEST(DepictMolecule, MarksHalosFirstThenMarks) {
    // Atom 5 and the bond to atom 9 don't exist and give no marks, while atom 2, listed twice, is
    // marked twice.
    const scene::Scene s = paint(R"({"atoms":[{"index":1,"x":0,"y":0},{"index":2,"x":30,"y":0}],
        "bonds":[],"mark_atoms":[2,5,2],"mark_bonds":[[1,2],[1,9]]})");
    // Atom marks widen the box by 20 on every side; the atoms land at (40, 40) and (70, 40).
    EXPECT_EQ(s.width, 110.0);
    EXPECT_EQ(s.height, 80.0);
    const std::vector<Primitive> marks = layer(s, LayerName::MARKS);
    // Three marks are left, two on atom 2 and one on the bond. Each appears first as a wide pale
    // halo and later as a thinner line, with the three halos ahead of the three lines.
    ASSERT_EQ(marks.size(), 6u);
    const std::optional<std::string> none;
    EXPECT_EQ(circle(marks[0]), (Circle{70.0, 40.0, 20.0, "none", "#555", 4.0, 0.45, "atom-2 mark-halo"}));
    EXPECT_EQ(circle(marks[1]), circle(marks[0]));
    // The full outline is not spelled out: its first edge is compared, at y 60 and so 20 from the
    // line of the atoms, and the mark at the end must then have the same outline as its halo.
    const std::string capsule = path(marks[2]).d;
    EXPECT_EQ(capsule.substr(0, 30), "M 40.00 60.00 L 70.00 60.00 L ");
    EXPECT_EQ(path(marks[2]), (Path{capsule, "#555", "none", 4.0, 0.45, none, "round",
                                    "bond-mark-halo atom-1 atom-2", none}));
    EXPECT_EQ(circle(marks[3]), (Circle{70.0, 40.0, 20.0, "none", none, 2.0, 0.7, "atom-2 mark"}));
    EXPECT_EQ(circle(marks[4]), circle(marks[3]));
    EXPECT_EQ(path(marks[5]), (Path{capsule, none, "none", 2.0, 0.7, none, "round",
                                    "bond-mark atom-1 atom-2", none}));
}

TEST(DepictMolecule, MarkNamingNoAtomStillWidensTheBoxBondMarksDoNot) {
    const std::string atoms = R"({"atoms":[{"index":1,"x":0,"y":0}],"bonds":[],)";
    // Index 42 matches no atom, yet the box grows by 20 on both sides, 40 + 2 * 20 = 80. It is the
    // presence of an entry in mark_atoms that counts, not whether it finds an atom.
    const scene::Scene atom_marked = paint(atoms + R"("mark_atoms":[42]})");
    EXPECT_EQ(atom_marked.width, 80.0);
    EXPECT_TRUE(atom_marked.viewports.at(0).layers.empty());
    const scene::Scene bond_marked = paint(atoms + R"("mark_bonds":[[1,1]]})");
    EXPECT_EQ(bond_marked.width, 40.0);
    // Naming the same atom twice is accepted; the two primitives are the halo and the mark.
    EXPECT_EQ(layer(bond_marked, LayerName::MARKS).size(), 2u);  // a circle-shaped capsule
}

// ---------------------------------------------------------------------------------------------
// Shading

TEST(ShadeColors, TellingRowsAndCourse) {
    // Chosen rows with their exact values, among them both ends of the table, its middle and the
    // places where the course of a colour changes.
    const std::pair<std::size_t, std::array<double, 3>> rows[] = {
        {0, {1.0, 1.0, 1.0}},         {1, {0.9849, 0.9907, 1.0}},  {63, {0.1237, 0.3761, 1.0}},
        {64, {0.1116, 0.3632, 1.0}},  {65, {0.1, 0.35, 1.0}},      {72, {0.0, 0.4212, 0.9253}},
        {127, {0.0, 0.7831, 0.159}},  {128, {0.0, 0.7873, 0.1337}}, {136, {0.2357, 0.8008, 0.0}},
        {192, {0.7781, 0.8005, 0.0}}, {254, {0.9989, 0.2031, 0.0}}, {255, {0.9993, 0.1839, 0.0}},
    };
    for (const auto& [row, rgb] : rows) EXPECT_EQ(SHADE_TABLE[row], rgb) << row;
    // The rules for the table as a whole: components stay within 0 to 1, blue is full up to row 65
    // and zero from row 131, and red is zero from row 69 to 130.
    for (std::size_t i = 0; i < SHADE_TABLE_ROWS; ++i) {
        for (const double v : SHADE_TABLE[i]) EXPECT_TRUE(v >= 0.0 && v <= 1.0) << i;
        EXPECT_EQ(SHADE_TABLE[i][2] == 1.0, i <= 65) << i;
        if (i >= 69 && i <= 130) {
            EXPECT_EQ(SHADE_TABLE[i][0], 0.0) << i;
        }
        if (i >= 131) {
            EXPECT_EQ(SHADE_TABLE[i][2], 0.0) << i;
        }
    }
}

TEST(ShadeColors, FillsAtTheTellingValues) {
    struct Case {
        double z;
        bool diverging;
        const char* fill;
    };
    // Values outside the range take the colour of the nearer end, and NaN gives black. With
    // diverging set, -1 to 1 covers the same course, so 0 there equals 0.5 here. Colours are
    // blended between rows: 0.5 falls at 127.5, and the mean of the blues of rows 127 and 128,
    // 0.14635, times 255 is 37.3, which gives 37.
    const Case cases[] = {
        {1.0, false, "rgb(255,47,0)"},   {0.5, false, "rgb(0,200,37)"},
        {0.25, false, "rgb(29,93,255)"}, {0.0, false, "rgb(255,255,255)"},
        {-0.7, false, "rgb(255,255,255)"}, {3.0, false, "rgb(255,47,0)"},
        {0.0, true, "rgb(0,200,37)"},    {-1.0, true, "rgb(255,255,255)"},
        {1.0, true, "rgb(255,47,0)"},    {std::nan(""), false, "rgb(0,0,0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(shade_fill(c.z, c.diverging), c.fill) << c.z;
}

TEST(DepictMolecule, ShadingDisksAndBaseRadius) {
    struct Case {
        const char* shade_json;
        double base_radius;
        std::size_t disks;
    };
    // The radius drops from 18 to 16 when atoms and bonds both have shading, even if the bond's
    // value of 0 draws no disk. An empty list counts as no shading. A list may also be shorter
    // than the atoms it is for, as in the first row.
    const Case cases[] = {
        {R"("atom_shade":[1.0])", 18.0, 4},
        {R"("atom_shade":[1.0],"bond_shade":[0.0])", 16.0, 4},
        {R"("atom_shade":[],"bond_shade":[1.0])", 18.0, 4},
        {R"("atom_shade":[-0.5, 7.0])", 18.0, 4},  // negative: value 0, no disk; 7 saturates
    };
    for (const Case& c : cases) {
        const std::string json =
            std::string(R"({"atoms":[{"index":1,"x":0,"y":0},{"index":2,"x":20,"y":0}],)") +
            R"("bonds":[{"index":0,"begin":1,"end":2,"order":1}],)" + c.shade_json + "}";
        const std::vector<Primitive> shading = layer(paint(json), LayerName::SHADING);
        // An ASSERT, because front() and back() below need a disk to exist.
        ASSERT_EQ(shading.size(), c.disks) << c.shade_json;
        // Colour value 1 gives four rings, outermost (full radius, colour 0.25) first.
        EXPECT_EQ(circle(shading.front()).r, c.base_radius) << c.shade_json;
        EXPECT_EQ(circle(shading.front()).fill, "rgb(29,93,255)");
        // The smallest disk is painted last, over the larger ones, and has half the base radius: 9
        // or 8 here.
        EXPECT_EQ(circle(shading.back()).r, 0.5 * c.base_radius);
        EXPECT_EQ(circle(shading.back()).fill, "rgb(255,47,0)");
        EXPECT_EQ(circle(shading.back()).cls, "shade");
        EXPECT_EQ(circle(shading.back()).stroke, std::nullopt);
    }
}

TEST(DepictMolecule, DivergingShadingCentresOnGreen) {
    const scene::Scene s = paint(R"({"atoms":[{"index":1,"x":0,"y":0}],"bonds":[],
        "atom_shade":[-0.6],"shade_vmin":-2,"shade_vmax":2})");
    // -0.6 / 2 = -0.3: the central disk carries -0.3 itself, the ring around it -0.25.
    const std::vector<Primitive> shading = layer(s, LayerName::SHADING);
    // A magnitude of 0.3 passes one quarter step, so there are two disks where a value of 1 gives
    // four. The negative value is drawn because the range reaches below zero; without a range, the
    // -0.5 of the test above draws nothing.
    ASSERT_EQ(shading.size(), 2u);
    EXPECT_EQ(circle(shading[0]).fill, shade_fill(-0.25, true));
    EXPECT_EQ(circle(shading[1]).fill, shade_fill(-0.3, true));
    EXPECT_EQ(circle(shading[1]).r, 9.0);
    EXPECT_EQ(layer_names(s), std::vector<LayerName>{LayerName::SHADING});
}

// ---------------------------------------------------------------------------------------------
// Scale

TEST(DepictMolecule, ScaleMultipliesTheFinishedScene) {
    // The molecule has a label, a double bond, shading and a mark, so that scaling has to reach
    // several kinds of primitive. It is left open so that a scale can be appended.
    const std::string base =
        R"({"atoms":[{"index":1,"x":0,"y":0,"label":"OH"},{"index":2,"x":20,"y":10}],)"
        R"("bonds":[{"index":0,"begin":1,"end":2,"order":2}],"atom_shade":[0.8],"mark_atoms":[2])";
    const scene::Scene plain = paint(base + "}");
    for (const char* factor : {"2.0", "1e-7"}) {
        const double s = std::stod(factor);
        const scene::Scene scaled = paint(base + R"(,"scale":)" + factor + "}");
        // The scene painted with a scale must equal the plain scene scaled afterwards. The scale
        // therefore has to be applied to the finished scene: scaling the coordinates first would
        // leave margins and stroke widths as they were.
        EXPECT_EQ(scaled, plain.scale_uniform(s)) << factor;
        EXPECT_EQ(scaled.width, plain.width * s);
    }
    const scene::Scene doubled = paint(base + R"(,"scale":2.0})");
    EXPECT_EQ(path(doubled.halo.at(0)).d, scene::scale_path_d(path(plain.halo.at(0)).d, 2.0));
    // Zero, negative, NaN and infinite factors are ignored and leave the plain scene, unlike a bad
    // weight, which aborts.
    for (const char* factor : {"0", "-3"}) {
        EXPECT_EQ(paint(base + R"(,"scale":)" + factor + "}"), plain) << factor;
    }
    scene::MoleculeIn m = molecule(base + "}");
    for (const double factor : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        m.scale = factor;
        EXPECT_EQ(depict_molecule(m), plain);
    }
}

// ---------------------------------------------------------------------------------------------
// Halo

TEST(HaloOutline, PathPointsReadNumberRunsInPairs) {
    // Letters separate runs of numbers, and each run is read on its own. Exponents are accepted,
    // so 3e1 is 30.
    EXPECT_EQ(path_points("M 1.00 -2.50 L 3e1 4 Z"),
              (std::vector<geom::Point>{{1.0, -2.5}, {30.0, 4.0}}));
    // The 3 has no partner in its run and is dropped; it is not paired across a letter.
    EXPECT_EQ(path_points("M 1 2 L 3"), (std::vector<geom::Point>{{1.0, 2.0}}));
    // "1-2" is not split into 1 and -2, so its run gives no point, whereas a plus sign is read. A
    // run of four numbers gives two points.
    EXPECT_EQ(path_points("M 1-2 L 3 4 5 +6"), (std::vector<geom::Point>{{3.0, 4.0}, {5.0, 6.0}}));
    EXPECT_TRUE(path_points("M NaN 1 Z").empty());
}

// Plain decimals are read to the same double as the general reader gives, to the last bit.
TEST(HaloOutline, PathPointsReadDecimalsExactly) {
    // The seed is fixed and the arithmetic is on unsigned 64-bit values, which wrap by definition,
    // so the same texts are tried on each run.
    std::uint64_t state = 99;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::string text = (state >> 63) != 0 ? "-" : "";
        text += std::to_string((state >> 20) % 100000000000ULL);
        const int decimals = static_cast<int>((state >> 8) % 7);
        // Puts the point so that the wanted number of digits follows it, but no further left than
        // the first digit. For "-42" and five decimals the count is cut to 2, giving "-.42", with
        // the sign still in front.
        if (decimals > 0) text.insert(text.size() - std::min<std::size_t>(decimals, text.size() - (text[0] == '-')), ".");
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::vector<geom::Point> p = path_points("M " + text + " " + text);
        ASSERT_EQ(p.size(), 1u) << text;
        // Comparing bits is stricter than ==, which would take -0.0 and 0.0 as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(p[0].x), std::bit_cast<std::uint64_t>(expected)) << text;
    }
    // The sign of a zero must survive, and a number may begin with the point.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(path_points("M -0.00 .5")[0].x),
              std::bit_cast<std::uint64_t>(-0.0));
    // More digits than a double can hold, so the result must be rounded just as the compiler
    // rounds the literal. A point with no digits after it is accepted.
    EXPECT_EQ(path_points("M 1234567890123456789.5 1.")[0], (geom::Point{1234567890123456789.5, 1.0}));
}

TEST(HaloOutline, NoInkNoHalo) {
    HaloOutline halo(1.5, 1.26);
    EXPECT_FALSE(halo.build());
    // Neither a stroke of zero length nor an empty shape counts as ink, so after both have been
    // added there is still nothing to build.
    halo.add_stroke({"M 5 5 L 5 5", "#111", std::nullopt, "round", "bond", 1.26});
    halo.add_ink(geom::ops::Shape(), 0.2);
    EXPECT_FALSE(halo.build());
}

TEST(HaloOutline, DistanceFollowsTheStrokeWeight) {
    // Both results are half the square root of the first argument: sqrt(1.5) / 2 = 0.61237 and
    // sqrt(1) / 2 = 0.5. The first argument itself falls by the same two thirds as the stroke
    // width.
    EXPECT_EQ(halo_distance(1.5, 1.2600000000000002), 0.6123724356957945);  // weight 1
    EXPECT_EQ(halo_distance(1.0, 0.8400000000000001), 0.5);                 // weight 2/3
}

// The halo is the area within the halo distance of the ink: a line's halo is the capsule of
// radius half the width plus that distance.
TEST(HaloOutline, LineHaloIsTheGrownCapsule) {
    HaloOutline halo(1.5, 1.26);
    halo.add_stroke({"M 0 0 L 10 0", "#111", std::nullopt, "round", "bond", 1.26});
    const std::optional<Primitive> built = halo.build();
    ASSERT_TRUE(built);
    // Reading the whole path as one ring works because a single line gives a single outline
    // without holes.
    const geom::ops::Shape shape = geom::ops::Shape::from_ring(path_points(path(*built).d));
    // Half the stroke width, 1.26 / 2 = 0.63, plus the halo distance, 1.24237 in all.
    const double reach = 0.63 + 0.6123724356957945;
    const std::optional<geom::ops::Bounds> box = shape.bounds();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->xmin, -reach, 0.01);
    EXPECT_NEAR(box->xmax, 10.0 + reach, 0.01);
    EXPECT_NEAR(box->ymin, -reach, 0.01);
    EXPECT_NEAR(box->ymax, reach, 0.01);
    // Every point lies within the grown stadium and the area is close to it.
    for (const geom::Point& p : path_points(path(*built).d)) {
        // The line runs along y 0 from x 0 to 10, so clamping x finds its nearest point, and hypot
        // then gives the distance from the line.
        const double cx = std::clamp(p.x, 0.0, 10.0);
        EXPECT_LE(std::hypot(p.x - cx, p.y), reach + 0.006);
    }
    // A rectangle of 10 by 2 * 1.24237 and a full circle of that radius come to about 29.70. The
    // slack is there because the ends are polygons and cover less than true half circles.
    EXPECT_NEAR(shape.area(), 10.0 * 2.0 * reach + M_PI * reach * reach, 0.4);  // 8-gon ends
}

TEST(HaloOutline, GrownCapsuleIsConvexCounterClockwise) {
    const geom::Ring ring = grown_capsule({0, 0}, {10, 5}, 0.63, 0.5, 0.25);
    ASSERT_GE(ring.size(), 20u);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const geom::Point a = ring[i];
        const geom::Point b = ring[(i + 1) % ring.size()];
        const geom::Point c = ring[(i + 2) % ring.size()];
        // The cross product of two edges that follow each other is positive for a left turn. The
        // tiny negative bound lets edges that are straight apart from rounding pass.
        EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-12) << i;
    }
}

// The grown capsule worked out plainly: the capsule ring of geom, its distinct corners, each
// edge's normal from its own length, and each corner's arc.
geom::Ring plain_grown_capsule(geom::Point a, geom::Point b, double radius, double grow, double theta) {
    // GrownCapsulesMatchPlainGrowing compares this function's ring bit for bit with the grower's,
    // so even a rewrite that is equal in algebra can change a last digit and fail it.
    const geom::Ring capsule = geom::capsule_polygon(8, a.x, a.y, b.x, b.y, radius);
    const double magnitude = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                                       std::fmax(std::fabs(b.x), std::fabs(b.y)));
    // Corners nearer than this count as one. The distance grows with the coordinates because their
    // rounding error does: around 1e6 it is about 1e-3, and near the origin it stays at 1e-9.
    const double same = 1e-9 * std::fmax(1.0, magnitude + radius);
    geom::Ring corners;
    // Each corner is compared with the last one kept, not the last one seen, so a run of tiny
    // steps still yields a new corner once it has gone far enough.
    for (const geom::Point& p : capsule) {
        if (corners.empty() || std::hypot(p.x - corners.back().x, p.y - corners.back().y) >= same) {
            corners.push_back(p);
        }
    }
    // The ring is closed, so the last corner may repeat the first one. Left in, it would make an
    // edge of almost no length, by which the normals below are divided.
    while (corners.size() > 1 && std::hypot(corners.back().x - corners.front().x,
                                            corners.back().y - corners.front().y) < same) {
        corners.pop_back();
    }
    // Without three distinct corners there is no area to grow, and the ring is empty. This happens
    // with a radius of zero, where the corners fall on the segment's ends.
    if (corners.size() < 3) return {};
    double twice = 0.0;
    // The shoelace sum, twice the signed area; prev starts at the last corner so that the closing
    // edge is included.
    for (std::size_t i = 0, prev = corners.size() - 1; i < corners.size(); prev = i++) {
        twice += corners[prev].x * corners[i].y - corners[i].x * corners[prev].y;
    }
    // A negative area means clockwise. The order is turned round because the normals below point
    // outwards only for a counter-clockwise ring.
    if (twice * 0.5 < 0.0) std::reverse(corners.begin(), corners.end());
    const std::size_t n = corners.size();
    std::vector<geom::Point> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const geom::Point p = corners[i];
        const geom::Point q = corners[(i + 1) % n];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        // The edge turned a quarter to the right and brought to length 1: a bottom edge running
        // along (1, 0) gets (0, -1), which points away from the inside.
        normals[i] = {(q.y - p.y) / length, -(q.x - p.x) / length};
    }
    std::vector<double> cos_steps;
    // Entry j is the cosine of j + 1 steps, as long as those stay below half a turn. For theta
    // 0.25 there are 12 entries, since 12 * 0.25 = 3 and 13 * 0.25 is past pi. The values fall
    // from one entry to the next, which the search below relies on.
    for (double c = 1.0; c <= 64.0 && c * theta < 3.141592653589793; c += 1.0) {
        cos_steps.push_back(std::cos(c * theta));
    }
    geom::Ring ring;
    for (std::size_t i = 0; i < n; ++i) {
        // Normal i belongs to the edge that leaves corner i, so the arc at the corner runs from
        // the edge before it to this one. Adding n before subtracting keeps the unsigned index
        // from wrapping.
        const geom::Point from = normals[(i + n - 1) % n];
        const geom::Point to = normals[i];
        // Cross and dot product of two unit vectors, hence the sine and cosine of the angle by
        // which the outline turns here.
        const double sine = from.x * to.y - from.y * to.x;
        const double cosine = from.x * to.x + from.y * to.y;
        std::size_t count = 0;
        double c = 1.0;
        double sn = 0.0;
        // The general way to split the arc: enough equal steps that none is longer than theta, up
        // to 64. A turn of 0.6 with theta 0.25 gives ceil(2.4) = 3 steps of 0.2.
        const auto steps_of_angle = [&] {
            const double turn = std::atan2(sine, cosine);
            const double steps = turn > 0.0 ? std::ceil(turn / theta) : 0.0;
            count = static_cast<std::size_t>(std::min(steps, 64.0));
            const double step = count == 0 ? 0.0 : turn / static_cast<double>(count);
            c = std::cos(step);
            sn = std::sin(step);
        };
        // On a left turn the steps are counted without an angle: table cosines larger than this
        // one belong to smaller angles. For a turn of 0.6 those of 0.25 and 0.5 qualify, so the
        // count is 2 + 1 = 3. An exact multiple of theta is not counted past, as the comparison is
        // strict.
        if (sine > 0.0) {
            while (count < cos_steps.size() && cosine < cos_steps[count]) ++count;
            count = std::min<std::size_t>(count + 1, 64);
            // With 1, 2, 4 or 8 steps, the step's sine and cosine follow from halving the angle
            // repeatedly. Turns of 120 degrees or more are left out, which keeps the first
            // half-angle cosine above 0.5 and the division by it well away from zero.
            if ((count == 1 || count == 2 || count == 4 || count == 8) && cosine > -0.5) {
                c = cosine;
                sn = sine;
                for (std::size_t k = count; k > 1; k /= 2) {
                    // The half-angle formulas: cos(t/2) = sqrt((1 + cos t) / 2) and sin(t/2) = sin
                    // t / (2 cos(t/2)). The sine must be updated before c is overwritten; a count
                    // of 4 goes through this twice.
                    const double half_c = std::sqrt((1.0 + c) * 0.5);
                    sn = sn / (2.0 * half_c);
                    c = half_c;
                }
            } else {
                steps_of_angle();
            }
        } else if (sine == 0.0 && cosine < 0.0) {
            // An exact reversal has sine 0, which the branch above leaves out; for a positive zero
            // atan2 gives pi and so a half-circle arc. Right turns and straight corners keep a
            // count of 0 and get one point.
            steps_of_angle();
        }
        geom::Point dir = from;
        // Each pass puts out a point and then turns the direction by one step, so a corner yields
        // count + 1 points together with the last one below.
        for (std::size_t s = 0; s < count; ++s) {
            ring.push_back({corners[i].x + dir.x * grow, corners[i].y + dir.y * grow});
            dir = {dir.x * c - dir.y * sn, dir.x * sn + dir.y * c};
        }
        // The arc ends on the next edge's own normal, not on the turned direction, so the rounding
        // of the repeated rotation does not reach the last point.
        const geom::Point last = count == 0 ? from : to;
        ring.push_back({corners[i].x + last.x * grow, corners[i].y + last.y * grow});
    }
    return ring;
}

// The grower reuses the lengths it measured while dropping repeated corners and keeps the
// capsule's corners on the stack: its rings are bit for bit the plain ones, for segments of every
// direction, length and place, tiny and zero radii and lengths included.
TEST(HaloOutline, GrownCapsulesMatchPlainGrowing) {
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const double theta : {0.25, 0.1, 0.7, 3.141592653589793 / 4.0}) {
        // One grower serves all 4000 capsules of its theta, so anything it carried over from one
        // call to the next would show up as a difference.
        const CapsuleGrower grower(theta);
        for (int k = 0; k < 4000; ++k) {
            // Sizes from 2^-30 to 2^29. Together with places up to 2^39 from the origin, some
            // capsules are far smaller than the distance at which corners merge.
            const double scale = std::ldexp(1.0, static_cast<int>(random() % 60) - 30);
            const double place = (k % 3 == 0) ? 0.0 : std::ldexp(unit(random), static_cast<int>(random() % 40));
            const geom::Point a{place + unit(random) * scale, place + unit(random) * scale};
            geom::Point b{a.x + unit(random) * scale, a.y + unit(random) * scale};
            // These special cases override one another and the last that applies wins: k = 77 fits
            // the first two and gets the offset of 1e-13. That offset is below the least merging
            // distance of 1e-9, so the two ends act as one.
            if (k % 7 == 0) b = a;
            if (k % 11 == 0) b = {a.x + 1e-13, a.y};
            if (k % 13 == 0) b = {a.x, a.y + unit(random) * scale};  // axis-parallel
            const double radius = (k % 17 == 0) ? 0.0 : std::fabs(unit(random)) * scale;
            const double grow = std::fabs(unit(random)) * scale + 1e-3;
            const geom::Ring expected = plain_grown_capsule(a, b, radius, grow, theta);
            const geom::Ring got = grower.grow(a, b, radius, grow);
            // An ASSERT, because the loop below indexes both rings by the length of one.
            ASSERT_EQ(got.size(), expected.size()) << k;
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got[i].x), std::bit_cast<std::uint64_t>(expected[i].x)) << k << " " << i;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got[i].y), std::bit_cast<std::uint64_t>(expected[i].y)) << k << " " << i;
            }
        }
    }
}

// Growing each piece and merging them gives the region that growing the merged ink gives.
TEST(HaloOutline, SameRegionAsGrowingTheUnion) {
    // Two strokes that share the end (20, 0), one with a bend that starts there too, and a filled
    // wedge, so that pieces overlap as well as touch.
    const std::vector<bonds::StrokePath> strokes = {
        {"M 0.00 0.00 L 20.00 0.00", "#111", std::nullopt, "round", "bond", 1.26},
        {"M 20.00 0.00 L 30.00 17.32", "#111", std::nullopt, "round", "bond", 1.26},
        {"M 20.00 0.00 L 30.00 -17.32 L 40.00 -17.32", "#111", "none", "round", "bond", 1.26},
        {"M 0.00 0.00 L -10.00 20.00 L -4.00 20.00 Z", "#111", "#111", "round", "wedge", 0.6},
    };
    HaloOutline halo(1.5, 1.26);
    geom::ops::Shape ink;
    for (const bonds::StrokePath& s : strokes) {
        halo.add_stroke(s);
        const std::vector<geom::Point> p = path_points(s.d);
        // A filled stroke is grown from its whole area; a fill of "none" is treated like a missing
        // one. The 0.63 is half of the 1.26 given to HaloOutline, not half of the wedge's own 0.6.
        if (s.fill && *s.fill != "none") {
            ink = ink.union_(geom::ops::Shape::from_ring(p).buffer(0.63));
            continue;
        }
        // One capsule per segment. Writing the bound as k + 1 < size keeps an empty list from
        // wrapping below zero.
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            ink = ink.union_(geom::ops::Shape::from_ring(
                geom::capsule_polygon(8, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y, 0.63)));
        }
    }
    // The disk's left edge is at x 46 and the nearest stroke ends at 40, further apart than their
    // two halos reach, so the label must come out as a ring of its own.
    const geom::ops::Shape label = geom::ops::Shape::disk(16, 50, 0, 4);
    halo.add_ink(label, 0.2);
    ink = ink.union_(label.buffer(0.2));
    const geom::ops::Shape expected = ink.halo(halo_distance(1.5, 1.26));
    const std::optional<Primitive> built = halo.build();
    ASSERT_TRUE(built);
    // The rings of the path data, one per "M".
    std::vector<geom::Ring> rings;
    const std::string& d = path(*built).d;
    // For the last ring next is npos, and substr cuts the oversized length at the end of the
    // string. Reading the path in one go would run the points of both rings together.
    for (std::size_t start = d.find('M'); start != std::string::npos;) {
        const std::size_t next = d.find('M', start + 1);
        rings.push_back(path_points(d.substr(start, next - start)));
        start = next;
    }
    EXPECT_EQ(rings.size(), 2u);  // the strokes and the label apart
    // By the even-odd rule a ring inside another would count as a hole, whatever its direction.
    const geom::ops::Shape got = geom::ops::Shape::from_contours_evenodd(rings);
    // The two differ only in where the points of the round arcs sit (a few thousandths of a
    // pixel along the outline); a missing or misplaced piece would differ by tens of px².
    const double area = expected.area();
    EXPECT_NEAR(got.area(), area, 1.0);
    // Equal areas alone would not notice a piece in the wrong place; the area covered by just one
    // of the two shapes does.
    EXPECT_LT(got.xor_(expected).area(), 1.0);
}

// ---------------------------------------------------------------------------------------------
// A large molecule

// Strips of fused hexagons joined by chains, with labelled and charged atoms, ring and chain
// double bonds, wedges, shading of atoms and bonds, and marks: a little over 1,000 atoms.
std::string large_molecule_json() {
    std::string atoms, bonds;
    int atom_count = 0, bond_count = 0;
    // Returns the index of the new atom, which is also its place in the list, so the bonds can be
    // written with the returned numbers.
    const auto add_atom = [&](double x, double y, const std::string& extra) {
        atoms += (atom_count ? "," : "") + std::string(R"({"index":)") + std::to_string(atom_count) +
                 R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + extra + "}";
        return atom_count++;
    };
    const auto add_bond = [&](int a, int b, double order, const char* stereo) {
        bonds += (bond_count ? "," : "") + std::string(R"({"index":)") + std::to_string(bond_count) +
                 R"(,"begin":)" + std::to_string(a) + R"(,"end":)" + std::to_string(b) +
                 R"(,"order":)" + std::to_string(order) +
                 (stereo ? std::string(R"(,"stereo":")") + stereo + "\"" : "") + "}";
        ++bond_count;
    };
    // Picked by i % 12. The odd entries are empty, so labels fall on even atoms of the upper edge,
    // five in each twelve; an atom without element, z or label stays bare.
    const char* extras[] = {"", "", R"(,"element":"N")", "", R"(,"label":"OH")", "",
                            R"(,"element":"O","charge":-1)", "", R"(,"element":"Hg","charge":2)",
                            "", R"(,"label":"NH3","charge":1)", ""};
    // The sideways step between neighbours in a hexagon of side 20, about 17.32. With the 10 by
    // which y alternates below, a bond is sqrt(17.32^2 + 10^2) = 20 long.
    const double w = 20.0 * std::sqrt(3.0) / 2.0;
    const int strips = 6, hexagons = 36;
    int previous_tail = -1;
    for (int s = 0; s < strips; ++s) {
        const double y0 = s * 120.0;
        std::vector<int> upper, lower;
        // Counting to 2 * hexagons inclusive gives 73 atoms on each edge. With the 30 of the chain
        // that is 176 per strip and 1,056 in the six strips.
        for (int i = 0; i <= 2 * hexagons; ++i) {
            const bool odd = i % 2 == 1;
            upper.push_back(add_atom(i * w, y0 + (odd ? -20.0 : -10.0), extras[i % 12]));
            lower.push_back(add_atom(i * w, y0 + (odd ? 20.0 : 10.0), ""));
        }
        for (int i = 0; i < 2 * hexagons; ++i) {
            add_bond(upper[i], upper[i + 1], i % 2 == 0 ? 2.0 : 1.0, nullptr);
            add_bond(lower[i], lower[i + 1], 1.5, nullptr);
        }
        // The uprights stand at even i, where the edges are 20 apart; at odd i they are 40 apart.
        for (int i = 0; i <= 2 * hexagons; i += 2) add_bond(upper[i], lower[i], 1.0, nullptr);
        // A zigzag chain from the strip's lower left corner down to the next strip.
        int tail = lower[0];
        for (int k = 1; k <= 30; ++k) {
            const int next = add_atom(-k * w, y0 + 10.0 + (k % 2) * 10.0 + k * 3.0,
                                      k % 5 == 0 ? R"(,"label":"CH3")" : "");
            // Order and stereo follow separate remainders, so k = 7 gives a double bond, k = 9 an
            // up wedge and k = 11 a down wedge.
            add_bond(tail, next, k % 7 == 0 ? 2.0 : 1.0, k % 9 == 0 ? "up" : (k % 11 == 0 ? "down" : nullptr));
            tail = next;
        }
        // Links the chain of the strip before to this strip, which makes one connected molecule;
        // the first strip has nothing to link to.
        if (previous_tail >= 0) add_bond(previous_tail, upper[0], 1.0, "either");
        previous_tail = tail;
    }
    std::string atom_shade, bond_shade;
    // The sine and cosine values run through both signs, matching the shading range of -1 to 1
    // given at the end.
    for (int k = 0; k < atom_count; ++k) atom_shade += (k ? "," : "") + std::to_string(std::sin(k * 0.37));
    for (int k = 0; k < bond_count; ++k) bond_shade += (k ? "," : "") + std::to_string(std::cos(k * 0.21));
    return R"({"id":"large","atoms":[)" + atoms + R"(],"bonds":[)" + bonds + R"(],"atom_shade":[)" +
           atom_shade + R"(],"bond_shade":[)" + bond_shade +
           R"(],"shade_vmin":-1,"shade_vmax":1,"mark_atoms":[3,500],"mark_bonds":[[0,1]]})";
}

// A row of labelled atoms, one per label, at the given weight.
std::string labelled_row_json(const std::vector<std::string>& labels, double weight) {
    // The labels are pasted in as they are, so they must not hold characters that JSON needs
    // escaped.
    std::string atoms;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        atoms += (k ? "," : "") + std::string(R"({"index":)") + std::to_string(k) +
                 R"(,"x":)" + std::to_string(40.0 * static_cast<double>(k)) +
                 R"(,"y":0,"label":")" + labels[k] + "\"}";
    }
    return R"({"weight":)" + std::to_string(weight) + R"(,"atoms":[)" + atoms + R"(],"bonds":[]})";
}

// A thread keeps the label inks it has made for the paintings that follow. No scene may depend on
// what its thread painted before, across weights too (the same labels grown by other amounts).
TEST(DepictMolecule, SceneDoesNotDependOnEarlierPaintings) {
    const std::vector<std::string> labels = {"OH", "NH", "Cl", "O", "HN", "Xy7Qg"};
    // The first and last jobs are the same, with other weights painted in between, so an ink kept
    // for one weight and used for another would change the result.
    const std::vector<std::string> jobs = {
        labelled_row_json(labels, 1.0), labelled_row_json(labels, 2.0),
        labelled_row_json({"O", "Xy7Qg"}, 1.5), labelled_row_json(labels, 1.0)};
    // Each job alone, on a thread of its own that has painted nothing before.
    std::vector<std::string> alone(jobs.size());
    // Each thread is joined before the next one starts, so the jobs run one after another and each
    // writes its own element.
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        std::thread([&, k] { alone[k] = paint(jobs[k]).to_json(); }).join();
    }
    // In the second round this thread has already painted all four jobs, so even the first job
    // meets inks kept from other weights.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            EXPECT_EQ(paint(jobs[k]).to_json(), alone[k]) << "round " << round << ", job " << k;
        }
    }
}

// The store is bounded by the points it keeps: it empties itself rather than pass the bound, an
// ink larger than the bound is not kept, and an ink a painting still holds outlives being dropped.
TEST(LabelInkStore, StaysWithinItsPointsAndDropsNothingStillHeld) {
    // One ring of four corners. The drawn shape and its halo together make the eight points that
    // the totals below count.
    const auto square = [](double side) {
        return geom::ops::Shape(std::vector<geom::ops::Polygon>{
            {{{0, 0}, {side, 0}, {side, side}, {0, side}}}});
    };
    const auto ink_of = [&](double side) {
        auto ink = std::make_shared<LabelInk>();
        ink->drawn = square(side);
        ink->halo = square(side + 1.0);
        return std::shared_ptr<const LabelInk>(std::move(ink));  // 8 points
    };
    // The growth goes into the key as its bits, so two growths match just when they are the same
    // double; the other fields stay fixed here.
    const auto key = [](std::string center, double growth) {
        return LabelInkKey{std::move(center), "", 0, labels::AtomLabelSide::EAST,
                           std::bit_cast<std::uint64_t>(growth), 0};
    };
    LabelInkStore store(20);
    const std::shared_ptr<const LabelInk> first = ink_of(1.0);
    store.keep(key("O", 0.0), first);
    store.keep(key("N", 0.0), ink_of(2.0));
    // The very pointer that was kept comes back, not a copy of the ink.
    EXPECT_EQ(store.find(key("O", 0.0)), first);
    EXPECT_EQ(store.find(key("O", 0.5)), nullptr);  // other growth, other ink
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.points(), 16u);
    // Two inks hold 16 points and a third would make 24, so the earlier two are dropped before the
    // new one is kept: one ink, 8 points.
    store.keep(key("S", 0.0), ink_of(3.0));  // 24 > 20: the store starts again
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.points(), 8u);
    EXPECT_EQ(store.find(key("O", 0.0)), nullptr);
    // The test's own shared pointer keeps the ink alive after the store has let it go.
    EXPECT_EQ(first->drawn->polygons().at(0).at(0).size(), 4u);  // still whole for its holder
    // An ink of 8 points is over the bound of 7 even in an empty store, so keep leaves the store
    // as it was.
    LabelInkStore tiny(7);
    tiny.keep(key("O", 0.0), first);
    EXPECT_EQ(tiny.size(), 0u);
}

TEST(DepictMolecule, ThousandAtomMoleculeIsPaintedWhole) {
    const scene::MoleculeIn m = molecule(large_molecule_json());
    ASSERT_GT(m.atoms.size(), 1000u);
    const scene::Scene s = depict_molecule(m);
    EXPECT_EQ(layer_names(s), (std::vector<LayerName>{LayerName::SHADING, LayerName::BONDS,
                                                      LayerName::LABELS, LayerName::MARKS}));
    // At least one primitive per bond; double bonds account for more.
    EXPECT_GE(layer(s, LayerName::BONDS).size(), m.bonds.size());
    const std::vector<std::string> labels = label_texts(s);
    // Each strip has 30 labelled atoms on its upper edge and 6 in its chain, so 216 are expected
    // over the six strips, well above the bound.
    EXPECT_GT(labels.size(), 150u);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Hg\u00b2\u207a"), labels.end());
    EXPECT_GT(layer(s, LayerName::SHADING).size(), 1000u);
    ASSERT_EQ(s.halo.size(), 1u);
    EXPECT_GT(path(s.halo[0]).d.size(), 10000u);
    EXPECT_EQ(s.viewports.at(0).id, "large");
    EXPECT_TRUE(std::isfinite(s.width) && std::isfinite(s.height));
}

}  // namespace
}  // namespace morvik::depict
