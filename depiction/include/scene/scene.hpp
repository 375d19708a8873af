// The picture that depiction produces: viewports of named layers of vector primitives, plus
// overlay and halo primitives, in drawing units (px, y growing downward).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvik::scene {

enum class LayerName : std::uint8_t { SHADING, HALO, BONDS, LABELS, MARKS, OVERLAY };
inline constexpr std::array<std::string_view, 6> LAYER_NAME_TEXTS = {"shading", "halo",  "bonds",
                                                                     "labels",  "marks", "overlay"};
inline std::string_view text_of(LayerName name) { return LAYER_NAME_TEXTS[static_cast<std::size_t>(name)]; }

enum class TextAnchor : std::uint8_t { START, MIDDLE, END };
inline constexpr std::array<std::string_view, 3> TEXT_ANCHOR_TEXTS = {"start", "middle", "end"};
inline std::string_view text_of(TextAnchor anchor) {
    return TEXT_ANCHOR_TEXTS[static_cast<std::size_t>(anchor)];
}

// One drawing primitive: a path, a circle or a text.
struct Primitive {
    struct Path {
        std::string d;  // SVG path data
        std::optional<std::string> stroke;
        std::optional<std::string> fill;
        double stroke_width = 0.0;
        double opacity = 1.0;
        std::optional<std::string> stroke_dasharray;
        std::optional<std::string> stroke_linecap;
        std::optional<std::string> cls;  // CSS class list
        std::optional<std::string> data_text;

        friend bool operator==(const Path&, const Path&) = default;
    };
    struct Circle {
        double cx = 0.0;
        double cy = 0.0;
        double r = 0.0;
        std::optional<std::string> fill;
        std::optional<std::string> stroke;
        double stroke_width = 0.0;
        double opacity = 1.0;
        std::optional<std::string> cls;

        friend bool operator==(const Circle&, const Circle&) = default;
    };
    struct Text {
        double x = 0.0;
        double y = 0.0;
        std::string text;
        std::string fill;
        double font_size = 0.0;
        TextAnchor anchor = TextAnchor::START;
        std::optional<std::string> cls;

        friend bool operator==(const Text&, const Text&) = default;
    };

    std::variant<Path, Circle, Text> kind;

    Primitive(Path p) : kind(std::move(p)) {}
    Primitive(Circle c) : kind(std::move(c)) {}
    Primitive(Text t) : kind(std::move(t)) {}

    // Coordinates, sizes, stroke widths, path data and dash arrays multiplied by s; colours,
    // opacity and classes copied. A factor within 1e-12 of 1 gives an exact copy.
    Primitive scale_uniform(double s) const;

    friend bool operator==(const Primitive&, const Primitive&) = default;
};

struct Layer {
    LayerName name = LayerName::SHADING;
    std::vector<Primitive> primitives;

    friend bool operator==(const Layer&, const Layer&) = default;
};

struct Viewport {
    std::optional<std::string> id;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::vector<Layer> layers;

    Viewport scale_uniform(double s) const;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct Scene {
    double width = 0.0;
    double height = 0.0;
    std::vector<Viewport> viewports;
    std::vector<Primitive> overlays;
    std::vector<Primitive> halo;

    Scene scale_uniform(double s) const&;
    // The same for a scene that is not needed afterwards: scaling by 1 then moves it.
    Scene scale_uniform(double s) &&;

    // Compact JSON: keys in declaration order, absent optional fields left out, each primitive
    // led by "kind"; non-finite numbers are written as null. Never fails.
    std::string to_json() const;

    friend bool operator==(const Scene&, const Scene&) = default;
};

// Every number of SVG path data multiplied by s and written with two decimals; commands,
// separators and anything else copied. A factor within 1e-12 of 1 returns the text unchanged.
std::string scale_path_d(std::string_view d, double s);

// A dash array split at white space and commas; each piece that reads as a number multiplied
// by s with two decimals, other pieces copied; the results joined by single spaces.
std::string scale_dasharray(std::string_view dasharray, double s);

}  // namespace morvik::scene
