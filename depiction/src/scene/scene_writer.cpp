// Scene JSON: compact, keys in each record's declaration order, absent options left out.
#include <cstddef>
#include <string_view>

#include "json/writer.hpp"
#include "scene/scene.hpp"

namespace morvik::scene {
namespace {

// A member name as the writer puts it before the member's value: in quotation marks and followed
// by the colon. The names here are plain letters, so their text is made once, when compiling,
// instead of being scanned for escapes at every member.
template <std::size_t N>
struct MemberName {
    // N counts the closing null, so a name has N - 1 letters, and two quotation marks and a colon
    // bring the text to N + 2. "id" has N = 3 and becomes the five characters "id": with its
    // quotes. Being consteval, the constructor turns the throw into a compile error.
    consteval MemberName(const char (&name)[N]) {
        text[0] = '"';
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const char c = name[i];
            if (!((c >= 'a' && c <= 'z') || c == '_')) throw "member names are lower-case letters and '_'";
            text[i + 1] = c;
        }
        text[N] = '"';
        text[N + 1] = ':';
    }
    // Public because a class used as a template argument may have no private members. There is no
    // closing null, so the length has to come from the array size.
    char text[N + 2]{};
};

// The name is a template argument and therefore an object with static storage, so the returned
// view stays valid for the whole run.
template <MemberName M>
constexpr std::string_view operator""_member() {
    return {M.text, sizeof M.text};
}

// The helpers below take member names as written by _member.
void optional_string(json::Writer& w, std::string_view member, const std::optional<std::string>& value) {
    // Returns before the key is written; a key without a value would break the JSON.
    if (!value) return;
    w.written_key(member);
    w.string(*value);
}

void number(json::Writer& w, std::string_view member, double value) {
    w.written_key(member);
    w.number(value);
}

// "kind" comes first and tells a reader which members follow. Each branch has its own order: a
// path puts stroke before fill, a circle fill before stroke.
void write_primitive(json::Writer& w, const Primitive& primitive) {
    w.begin_object();
    w.written_key("kind"_member);
    if (const auto* path = std::get_if<Primitive::Path>(&primitive.kind)) {
        // The raw string carries its own quotation marks, because the text is handed over as a
        // finished JSON value, unlike those passed to w.string.
        w.written_value(R"("path")");
        w.written_key("d"_member);
        w.string(path->d);
        optional_string(w, "stroke"_member, path->stroke);
        optional_string(w, "fill"_member, path->fill);
        number(w, "stroke_width"_member, path->stroke_width);
        number(w, "opacity"_member, path->opacity);
        optional_string(w, "stroke_dasharray"_member, path->stroke_dasharray);
        optional_string(w, "stroke_linecap"_member, path->stroke_linecap);
        optional_string(w, "cls"_member, path->cls);
        optional_string(w, "data_text"_member, path->data_text);
    } else if (const auto* circle = std::get_if<Primitive::Circle>(&primitive.kind)) {
        w.written_value(R"("circle")");
        number(w, "cx"_member, circle->cx);
        number(w, "cy"_member, circle->cy);
        number(w, "r"_member, circle->r);
        optional_string(w, "fill"_member, circle->fill);
        optional_string(w, "stroke"_member, circle->stroke);
        number(w, "stroke_width"_member, circle->stroke_width);
        number(w, "opacity"_member, circle->opacity);
        optional_string(w, "cls"_member, circle->cls);
    } else {
        // Relies on Text being the one kind left. If another kind joins the variant without a
        // branch above, std::get throws std::bad_variant_access here.
        const auto& text = std::get<Primitive::Text>(primitive.kind);
        w.written_value(R"("text")");
        number(w, "x"_member, text.x);
        number(w, "y"_member, text.y);
        w.written_key("text"_member);
        w.string(text.text);
        w.written_key("fill"_member);
        w.string(text.fill);
        number(w, "font_size"_member, text.font_size);
        w.written_key("anchor"_member);
        w.string(text_of(text.anchor));
        optional_string(w, "cls"_member, text.cls);
    }
    w.end_object();
}

// An empty list is still written, as a member with an empty array, unlike the absent optional
// strings.
void write_primitives(json::Writer& w, std::string_view member, const std::vector<Primitive>& primitives) {
    w.written_key(member);
    w.begin_array();
    for (const Primitive& p : primitives) write_primitive(w, p);
    w.end_array();
}

// A little more than the text of the scene: its path data and a record's worth per primitive.
std::size_t text_estimate(const Scene& scene) {
    // Used only to reserve memory, so a low guess costs a reallocation and nothing else. A scene
    // with one path of 1000 characters and one circle gives 256 + 160 + 1000 + 160 = 1576.
    std::size_t size = 256;
    const auto add = [&size](const std::vector<Primitive>& primitives) {
        for (const Primitive& p : primitives) {
            size += 160;
            // Only path data is measured. Text content and the optional strings have to fit in the
            // flat 160.
            if (const auto* path = std::get_if<Primitive::Path>(&p.kind)) size += path->d.size();
        }
    };
    for (const Viewport& viewport : scene.viewports) {
        for (const Layer& layer : viewport.layers) add(layer.primitives);
    }
    add(scene.overlays);
    add(scene.halo);
    return size;
}

}  // namespace

// The writer fills `out` as the calls are made, so their order here is the order of the members in
// the text. Each begin needs its matching end before the next sibling is written. Nesting runs
// from scene to viewport, layer and primitive.
std::string Scene::to_json() const {
    std::string out;
    out.reserve(text_estimate(*this));
    json::Writer w(out);
    w.begin_object();
    number(w, "width"_member, width);
    number(w, "height"_member, height);
    w.written_key("viewports"_member);
    w.begin_array();
    for (const Viewport& viewport : viewports) {
        w.begin_object();
        // The one viewport member that may be missing from the output.
        optional_string(w, "id"_member, viewport.id);
        number(w, "x"_member, viewport.x);
        number(w, "y"_member, viewport.y);
        number(w, "width"_member, viewport.width);
        number(w, "height"_member, viewport.height);
        w.written_key("layers"_member);
        w.begin_array();
        for (const Layer& layer : viewport.layers) {
            w.begin_object();
            w.written_key("name"_member);
            w.string(text_of(layer.name));
            write_primitives(w, "primitives"_member, layer.primitives);
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    // Overlays and halo belong to the scene itself, so they are written after the viewports array
    // has been closed, with the same record format as layer primitives.
    write_primitives(w, "overlays"_member, overlays);
    write_primitives(w, "halo"_member, halo);
    w.end_object();
    return out;
}

}  // namespace morvik::scene
