/*
 * Tests the way in and the way out of the scene data: MoleculeIn::from_json parses text into a
 * molecule or an error message, Scene::to_json writes a finished scene, and scale_uniform returns
 * a resized copy. Parsing accepts objects with named fields and arrays with positional ones, and
 * both must give equal molecules. Error texts are compared word for word, line and column
 * included, and the JSON output character for character, so wording, key order and number format
 * are part of the contract. Numbers inside path and dash strings are rewritten with two decimals
 * when scaled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/molecule_in.hpp"
#include "scene/scene.hpp"

namespace morvik::scene {
namespace {

MoleculeIn read_ok(const std::string& text) {
    // EXPECT is used because gtest's ASSERT macros need a function returning void. On failure the
    // default molecule lets the calling test carry on and report its own mismatches.
    const auto m = MoleculeIn::from_json(text);
    EXPECT_TRUE(m.has_value()) << text << ": " << (m ? "" : m.error());
    return m.value_or(MoleculeIn{});
}

TEST(MoleculeIn, MinimalObjectTakesDefaults) {
    const MoleculeIn m = read_ok(R"({"atoms":[],"bonds":[]})");
    EXPECT_FALSE(m.id);
    EXPECT_TRUE(m.atoms.empty());
    EXPECT_TRUE(m.bonds.empty());
    EXPECT_FALSE(m.color);
    EXPECT_FALSE(m.atom_shade);
    EXPECT_FALSE(m.bond_shade);
    EXPECT_FALSE(m.shade_vmin);
    EXPECT_FALSE(m.shade_vmax);
    EXPECT_TRUE(m.mark_atoms.empty());
    EXPECT_TRUE(m.mark_bonds.empty());
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_EQ(m.weight, 1.0);
}

TEST(MoleculeIn, ReadsEveryFieldInObjectAndArrayForms) {
    // Keys may come in any order, as the first bond shows, and an integer such as 2 or -1 is
    // accepted where a double is stored. The second atom and second bond are short arrays:
    // trailing optional fields may be left out, and null stands for an absent one in the middle.
    const std::string object_form = R"({
        "id": "mol", "color": "#222", "scale": 2, "weight": 1.5,
        "atoms": [{"index": 3, "element": "N", "z": 7, "x": 1.5, "y": -2, "label": "NH", "charge": -1},
                  [4, null, 6, 0, 1e1]],
        "bonds": [{"order": 2, "end": 4, "begin": 3, "index": 0, "stereo": "up", "interior": [0, 1]},
                  [1, 4, 3, 1.5]],
        "atom_shade": [0.25, 1], "bond_shade": null, "shade_vmin": -1, "shade_vmax": null,
        "mark_atoms": [3], "mark_bonds": [[1,2],[2,3]]})";
    const MoleculeIn m = read_ok(object_form);
    EXPECT_EQ(m.id, "mol");
    EXPECT_EQ(m.color, "#222");
    EXPECT_EQ(m.scale, 2.0);
    EXPECT_EQ(m.weight, 1.5);
    ASSERT_EQ(m.atoms.size(), 2u);
    EXPECT_EQ(m.atoms[0], (AtomIn{3, "N", 7u, 1.5, -2.0, "NH", -1}));
    EXPECT_EQ(m.atoms[1], (AtomIn{4, std::nullopt, 6u, 0.0, 10.0, std::nullopt, 0}));
    ASSERT_EQ(m.bonds.size(), 2u);
    EXPECT_EQ(m.bonds[0], (BondIn{0, 3, 4, 2.0, "up", std::pair(0.0, 1.0)}));
    EXPECT_EQ(m.bonds[1], (BondIn{1, 4, 3, 1.5, std::nullopt, std::nullopt}));
    EXPECT_EQ(m.atom_shade, (std::vector<double>{0.25, 1.0}));
    EXPECT_FALSE(m.bond_shade);
    EXPECT_EQ(m.shade_vmin, -1.0);
    EXPECT_FALSE(m.shade_vmax);
    EXPECT_EQ(m.mark_atoms, std::vector<std::int32_t>{3});
    EXPECT_EQ(m.mark_bonds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 3}}));

    // The positional order is id, atoms, bonds, color, atom_shade, bond_shade, shade_vmin,
    // shade_vmax, mark_atoms, mark_bonds, scale, weight. Inserting a field anywhere but at the end
    // would change the meaning of existing arrays.
    const MoleculeIn same = read_ok(R"(["mol",
        [[3,"N",7,1.5,-2,"NH",-1],[4,null,6,0,1e1]],
        [[0,3,4,2,"up",[0,1]],[1,4,3,1.5]],
        "#222",[0.25,1],null,-1,null,[3],[[1,2],[2,3]],2,1.5])");
    EXPECT_EQ(same, m);
}

TEST(MoleculeIn, SkipsUnknownKeysWithAnyValue) {
    // An unknown value has to be consumed whole, nested containers and escapes included, or the
    // parser would take up again in the middle of it and miss the fields that follow.
    const MoleculeIn m = read_ok(R"({"extra":{"a":[1,{"b":null}],"c":"\u00e9"},"atoms":[],"bonds":[],"more":[[],{}]})");
    EXPECT_TRUE(m.atoms.empty());
}

TEST(MoleculeIn, AtomArrayFormAndItsDefaults) {
    const MoleculeIn m = read_ok(R"({"atoms":[[7,null,null,1.5,2]],"bonds":[]})");
    ASSERT_EQ(m.atoms.size(), 1u);
    EXPECT_EQ(m.atoms[0], (AtomIn{7, std::nullopt, std::nullopt, 1.5, 2.0, std::nullopt, 0}));
    EXPECT_EQ(read_ok(R"({"atoms":[{"index":1,"x":3,"y":0,"label":null}],"bonds":[]})").atoms[0],
              (AtomIn{1, std::nullopt, std::nullopt, 3.0, 0.0, std::nullopt, 0}));
    // 4294967295 is the largest value of an unsigned 32-bit z; it must not pass through a signed
    // type.
    EXPECT_EQ(read_ok(R"({"atoms":[{"index":1,"x":0,"y":0,"z":4294967295}],"bonds":[]})").atoms[0].z,
              4294967295u);
}

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(MoleculeIn, MalformedInputFailsWithItsMessage) {
    // For type and value errors on scalars, the column is that of the value's last byte: in the
    // charge case 1.0 fills columns 43 to 45, hence 45. A map where a sequence belongs is reported
    // before its brace is consumed, at column 9. The length in "invalid length" is the position of
    // the first missing required field, not the number of elements given: [7] reports 3 because
    // the two optional fields after the index are filled with defaults and x, at position 3, is
    // the first that cannot be. A newline restarts the column count.
    const ErrorCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"atoms":[]})", "missing field `bonds` at line 1 column 11"},
        {R"({"bonds":[]})", "missing field `atoms` at line 1 column 11"},
        {R"({"atoms":[],"atoms":[],"bonds":[]})", "duplicate field `atoms` at line 1 column 19"},
        {R"({"atoms":[[7,null,null,1.5]],"bonds":[]})",
         "invalid length 4, expected struct AtomIn with 7 elements at line 1 column 26"},
        {R"({"atoms":[[7]],"bonds":[]})", "invalid length 3, expected struct AtomIn with 7 elements at line 1 column 12"},
        {R"({"atoms":[[7,null,null,1.5,2,null,0,8]],"bonds":[]})", "trailing characters at line 1 column 37"},
        {R"({"atoms":[],"bonds":[[1,2,3]]})", "invalid length 3, expected struct BondIn with 6 elements at line 1 column 27"},
        {R"([null,[]])", "invalid length 2, expected struct MoleculeIn with 12 elements at line 1 column 8"},
        {R"({"atoms":[{"index":1,"x":0,"y":0,"charge":1.0}],"bonds":[]})",
         "invalid type: floating point `1.0`, expected i32 at line 1 column 45"},
        {R"({"atoms":[{"index":1,"x":0,"y":0,"charge":null}],"bonds":[]})",
         "invalid type: null, expected i32 at line 1 column 46"},
        {R"({"atoms":[{"index":1,"x":0,"y":0,"z":-1}],"bonds":[]})",
         "invalid value: integer `-1`, expected u32 at line 1 column 39"},
        {R"({"atoms":[{"index":3000000000,"x":0,"y":0}],"bonds":[]})",
         "invalid value: integer `3000000000`, expected i32 at line 1 column 29"},
        {R"({"atoms":[{"index":1e2,"x":0,"y":0}],"bonds":[]})",
         "invalid type: floating point `100.0`, expected i32 at line 1 column 22"},
        {R"({"atoms":[{"index":1,"x":1e400,"y":0}],"bonds":[]})", "number out of range at line 1 column 30"},
        {R"({"atoms":[{"index":1,"x":"1","y":0}],"bonds":[]})",
         "invalid type: string \"1\", expected f64 at line 1 column 28"},
        {R"({"atoms":[{"index":1,"x":0,"y":0,"label":5}],"bonds":[]})",
         "invalid type: integer `5`, expected a string at line 1 column 42"},
        {R"({"atoms":[],"bonds":[],"mark_bonds":[[1,2,3]]})", "trailing characters at line 1 column 43"},
        {R"({"atoms":[],"bonds":[],"mark_bonds":[[1]]})",
         "invalid length 1, expected a tuple of size 2 at line 1 column 39"},
        {R"({"atoms":[],"bonds":[],"mark_atoms":null})", "invalid type: null, expected a sequence at line 1 column 40"},
        {R"({"atoms":[],"bonds":[],"scale":null})", "invalid type: null, expected f64 at line 1 column 35"},
        {R"({"atoms":[],"bonds":[],"atom_shade":[1,null]})", "invalid type: null, expected f64 at line 1 column 43"},
        {R"({"atoms":[],"bonds":[],"bonds":[]})", "duplicate field `bonds` at line 1 column 30"},
        {R"({"atoms":{},"bonds":[]})", "invalid type: map, expected a sequence at line 1 column 9"},
        {R"({"atoms":[5],"bonds":[]})", "invalid type: integer `5`, expected struct AtomIn at line 1 column 11"},
        {R"({"atoms":[true],"bonds":[]})", "invalid type: boolean `true`, expected struct AtomIn at line 1 column 14"},
        {R"("molecule")", "invalid type: string \"molecule\", expected struct MoleculeIn at line 1 column 10"},
        {R"({"atoms":[],"bonds":[]} x)", "trailing characters at line 1 column 25"},
        {R"({"atoms":[],"bonds":[],})", "trailing comma at line 1 column 24"},
        {R"({"atoms":[],"bonds":[],"x":[1,]})", "trailing comma at line 1 column 31"},
        {"{\"atoms\":[],\n\"bonds\":[[1,2,3,",  "EOF while parsing a value at line 2 column 16"},
    };
    for (const ErrorCase& c : cases) {
        // The assertion on has_value must stop the test before error() is read, since a successful
        // parse has no error to return.
        const auto m = MoleculeIn::from_json(c.text);
        ASSERT_FALSE(m.has_value()) << c.text;
        EXPECT_EQ(m.error(), c.message) << c.text;
    }
}

TEST(MoleculeIn, DeepUnknownValuesAreRefusedNotRecursed) {
    // The text before the brackets is 27 bytes long, so column 154 is the 127th bracket, which
    // with the enclosing object makes 128 levels. Skipping must stop there: following 200000
    // levels by recursion could exhaust the stack.
    const std::string text = R"({"atoms":[],"bonds":[],"x":)" + std::string(200000, '[');
    const auto m = MoleculeIn::from_json(text);
    ASSERT_FALSE(m.has_value());
    EXPECT_EQ(m.error(), "recursion limit exceeded at line 1 column 154");
}

TEST(SceneJson, EmptyViewportScene) {
    Scene scene;
    scene.width = 40.0;
    scene.height = 40.0;
    Viewport viewport;
    viewport.width = 40.0;
    viewport.height = 40.0;
    scene.viewports.push_back(viewport);
    // Whole doubles keep their ".0", empty lists are still written, and a viewport without an id
    // has no id key at all rather than a null.
    EXPECT_EQ(scene.to_json(),
              R"({"width":40.0,"height":40.0,"viewports":[{"x":0.0,"y":0.0,"width":40.0,"height":40.0,"layers":[]}],)"
              R"("overlays":[],"halo":[]})");
}

TEST(SceneJson, PrimitivesWriteTheirKeysInOrderAndLeaveOutAbsentOnes) {
    Scene scene;
    Viewport viewport;
    viewport.id = "m\"1";
    // The bare path leaves its optional fields unset and the full one sets them all, so together
    // they show which keys disappear and where the others stand.
    Primitive::Path bare;
    bare.d = "M 0.00 0.00";
    bare.stroke_width = 1.0;
    bare.opacity = 1.0;
    Primitive::Path full{"M 1.00 2.00", "#111", "none", 0.84, 0.5, "2.00 1.00", "round", "bond", "t\n"};
    Primitive::Circle circle{1.0, 2.0, 3.0, "red", std::nullopt, 0.5, 1.0, std::nullopt};
    Primitive::Text text{1.0, 2.0, "N\xc3\xa9", "#111", 12.0, TextAnchor::MIDDLE, "lbl"};
    viewport.layers.push_back(Layer{LayerName::BONDS, {bare, full}});
    viewport.layers.push_back(Layer{LayerName::LABELS, {text}});
    scene.viewports.push_back(viewport);
    scene.overlays.push_back(circle);
    // JSON has no NaN, so the radius must come out as null to keep the document parseable.
    scene.halo.push_back(Primitive::Circle{0, 0, std::nan(""), std::nullopt, "blue", 1.0, 1.0, "h"});
    // The quote in the id and the newline in data_text are escaped, while the two UTF-8 bytes of
    // the accented letter pass through unchanged. Those bytes sit in an ordinary literal because a
    // raw string would not interpret the hex escapes.
    EXPECT_EQ(scene.to_json(),
              R"({"width":0.0,"height":0.0,"viewports":[{"id":"m\"1","x":0.0,"y":0.0,"width":0.0,"height":0.0,"layers":[)"
              R"({"name":"bonds","primitives":[{"kind":"path","d":"M 0.00 0.00","stroke_width":1.0,"opacity":1.0},)"
              R"({"kind":"path","d":"M 1.00 2.00","stroke":"#111","fill":"none","stroke_width":0.84,"opacity":0.5,)"
              R"("stroke_dasharray":"2.00 1.00","stroke_linecap":"round","cls":"bond","data_text":"t\n"}]},)"
              R"({"name":"labels","primitives":[{"kind":"text","x":1.0,"y":2.0,"text":"N)"
              "\xc3\xa9"
              R"(","fill":"#111","font_size":12.0,"anchor":"middle","cls":"lbl"}]}]}],)"
              R"("overlays":[{"kind":"circle","cx":1.0,"cy":2.0,"r":3.0,"fill":"red","stroke_width":0.5,"opacity":1.0}],)"
              R"("halo":[{"kind":"circle","cx":0.0,"cy":0.0,"r":null,"stroke":"blue","stroke_width":1.0,"opacity":1.0,"cls":"h"}]})");
}

TEST(SceneScale, NearOneFactorCopiesExactly) {
    Scene scene;
    scene.width = 3.0;
    Primitive::Path path;
    path.d = "M 1 2 L 3 4 Z";
    path.stroke_width = 1.0;
    scene.overlays.push_back(path);
    // A factor this close to 1 must skip the rewriting: otherwise the path would become "M 1.00
    // 2.00 L 3.00 4.00 Z" and no longer equal the original.
    EXPECT_EQ(scene.scale_uniform(1.0 + 1e-13), scene);
}

TEST(SceneScale, ScalesEveryKindOfPrimitive) {
    Scene scene;
    scene.width = 10.0;
    scene.height = 5.0;
    Primitive::Path path;
    path.d = "M 1 2 L 3 4 Z";
    path.stroke_width = 1.0;
    path.opacity = 0.5;
    path.stroke_dasharray = "4,2";
    Viewport viewport{"v", 1.0, 2.0, 3.0, 4.0, {Layer{LayerName::MARKS, {path}}}};
    scene.viewports.push_back(viewport);
    scene.overlays.push_back(Primitive::Circle{1.0, 2.0, 3.0, "red", std::nullopt, 0.5, 0.7, std::nullopt});
    scene.halo.push_back(Primitive::Text{1.0, 2.0, "C", "#111", 10.0, TextAnchor::END, std::nullopt});

    // Positions, sizes, stroke widths, radii and font sizes double. Opacity, colours, names and
    // anchors stay as they are, and the comma in the dash array turns into a space.
    const Scene scaled = scene.scale_uniform(2.0);
    EXPECT_EQ(scaled.width, 20.0);
    EXPECT_EQ(scaled.height, 10.0);
    const Viewport& v = scaled.viewports.at(0);
    EXPECT_EQ(v.id, "v");
    EXPECT_EQ(v.x, 2.0);
    EXPECT_EQ(v.height, 8.0);
    EXPECT_EQ(v.layers.at(0).name, LayerName::MARKS);
    const auto& p = std::get<Primitive::Path>(v.layers.at(0).primitives.at(0).kind);
    EXPECT_EQ(p.d, "M 2.00 4.00 L 6.00 8.00 Z");
    EXPECT_EQ(p.stroke_width, 2.0);
    EXPECT_EQ(p.opacity, 0.5);
    EXPECT_EQ(p.stroke_dasharray, "8.00 4.00");
    EXPECT_EQ(std::get<Primitive::Circle>(scaled.overlays.at(0).kind),
              (Primitive::Circle{2.0, 4.0, 6.0, "red", std::nullopt, 1.0, 0.7, std::nullopt}));
    EXPECT_EQ(std::get<Primitive::Text>(scaled.halo.at(0).kind),
              (Primitive::Text{2.0, 4.0, "C", "#111", 20.0, TextAnchor::END, std::nullopt}));
}

struct TextScaleCase {
    std::string input;
    double factor;
    std::string expected;
};

TEST(SceneScale, PathDataNumbers) {
    // Text between numbers is kept byte for byte, so "M-1-2" gains no spaces and "1.5.3", read as
    // 1.5 and .3, becomes "3.000.60". A lone minus and the unfinished exponent "1e" count as
    // numbers with the value 0. A leading plus is dropped, whereas a tiny negative result keeps
    // its sign as "-0.00".
    const TextScaleCase cases[] = {
        {"M 10 20 L 30.5 -4", 2.0, "M 20.00 40.00 L 61.00 -8.00"},
        {"M-1-2", 2.0, "M-2.00-4.00"},
        {"M 1e2 0", 2.0, "M 200.00 0.00"},
        {"M - 1", 2.0, "M 0.00 2.00"},
        {"M10,.5", 2.0, "M20.00,1.00"},
        {"1.5.3", 2.0, "3.000.60"},
        {"1e Z", 2.0, "0.00 Z"},
        {"M +1 -0.001", 1.0 / 3.0, "M 0.33 -0.00"},
        {"M 1 2", 1.0 + 1e-13, "M 1 2"},
        {"", 2.0, ""},
    };
    for (const TextScaleCase& c : cases) EXPECT_EQ(scale_path_d(c.input, c.factor), c.expected) << c.input;
}

TEST(SceneScale, DashArrays) {
    // Unlike path data, the list is split and joined again with single spaces, so separators alone
    // give an empty string. The no-break space and the ideographic space separate entries too. A
    // word that is no number, such as x, is kept as it is. The literal with those spaces is split
    // into pieces because a digit directly after \xa0 would be read as part of the hex escape.
    const TextScaleCase cases[] = {
        {"4,2", 1.5, "6.00 3.00"},
        {"2 x 3", 2.0, "4.00 x 6.00"},
        {"", 2.0, ""},
        {" ,\t, ", 2.0, ""},
        {"1\xc2\xa0" "2\xe3\x80\x80" "3", 2.0, "2.00 4.00 6.00"},
        {"+1 5. .5 1e1 inf", 2.0, "2.00 10.00 1.00 20.00 inf"},
    };
    for (const TextScaleCase& c : cases) EXPECT_EQ(scale_dasharray(c.input, c.factor), c.expected) << c.input;
}

}  // namespace
}  // namespace morvik::scene
