// Scene JSON: compact, keys in each record's declaration order, absent options left out.
#include "json/writer.hpp"
#include "scene/scene.hpp"

namespace morvik::scene {
namespace {

void optional_string(json::Writer& w, std::string_view key, const std::optional<std::string>& value) {
    if (!value) return;
    w.key(key);
    w.string(*value);
}

void number(json::Writer& w, std::string_view key, double value) {
    w.key(key);
    w.number(value);
}

void write_primitive(json::Writer& w, const Primitive& primitive) {
    w.begin_object();
    w.key("kind");
    if (const auto* path = std::get_if<Primitive::Path>(&primitive.kind)) {
        w.string("path");
        w.key("d");
        w.string(path->d);
        optional_string(w, "stroke", path->stroke);
        optional_string(w, "fill", path->fill);
        number(w, "stroke_width", path->stroke_width);
        number(w, "opacity", path->opacity);
        optional_string(w, "stroke_dasharray", path->stroke_dasharray);
        optional_string(w, "stroke_linecap", path->stroke_linecap);
        optional_string(w, "cls", path->cls);
        optional_string(w, "data_text", path->data_text);
    } else if (const auto* circle = std::get_if<Primitive::Circle>(&primitive.kind)) {
        w.string("circle");
        number(w, "cx", circle->cx);
        number(w, "cy", circle->cy);
        number(w, "r", circle->r);
        optional_string(w, "fill", circle->fill);
        optional_string(w, "stroke", circle->stroke);
        number(w, "stroke_width", circle->stroke_width);
        number(w, "opacity", circle->opacity);
        optional_string(w, "cls", circle->cls);
    } else {
        const auto& text = std::get<Primitive::Text>(primitive.kind);
        w.string("text");
        number(w, "x", text.x);
        number(w, "y", text.y);
        w.key("text");
        w.string(text.text);
        w.key("fill");
        w.string(text.fill);
        number(w, "font_size", text.font_size);
        w.key("anchor");
        w.string(text_of(text.anchor));
        optional_string(w, "cls", text.cls);
    }
    w.end_object();
}

void write_primitives(json::Writer& w, std::string_view key, const std::vector<Primitive>& primitives) {
    w.key(key);
    w.begin_array();
    for (const Primitive& p : primitives) write_primitive(w, p);
    w.end_array();
}

// A little more than the text of the scene: its path data and a record's worth per primitive.
std::size_t text_estimate(const Scene& scene) {
    std::size_t size = 256;
    const auto add = [&size](const std::vector<Primitive>& primitives) {
        for (const Primitive& p : primitives) {
            size += 160;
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

std::string Scene::to_json() const {
    std::string out;
    out.reserve(text_estimate(*this));
    json::Writer w(out);
    w.begin_object();
    number(w, "width", width);
    number(w, "height", height);
    w.key("viewports");
    w.begin_array();
    for (const Viewport& viewport : viewports) {
        w.begin_object();
        optional_string(w, "id", viewport.id);
        number(w, "x", viewport.x);
        number(w, "y", viewport.y);
        number(w, "width", viewport.width);
        number(w, "height", viewport.height);
        w.key("layers");
        w.begin_array();
        for (const Layer& layer : viewport.layers) {
            w.begin_object();
            w.key("name");
            w.string(text_of(layer.name));
            write_primitives(w, "primitives", layer.primitives);
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    write_primitives(w, "overlays", overlays);
    write_primitives(w, "halo", halo);
    w.end_object();
    return out;
}

}  // namespace morvik::scene
