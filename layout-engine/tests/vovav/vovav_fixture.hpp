// Small VOVaV node lists for the geometry and compaction tests.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "alg_common/vovav/node.hpp"
#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "ruv_fixture.hpp"

namespace vovav_fixture {

using morvik::alg_common::vovav::Node;
using morvik::alg_common::vovav::VertexId;

// A node with the rect (x, y, w, h) and its centre as both vertices.
inline Node node(double x, double y, double w, double h) {
    Node n;
    n.rect = {x, y, w, h};
    n.initial_vertex = {x + w / 2, y + h / 2};
    n.vertex = n.initial_vertex;
    return n;
}

inline std::vector<Node> nodes(std::initializer_list<std::initializer_list<double>> rects) {
    std::vector<Node> out;
    for (const auto& r : rects) {
        const double* v = r.begin();
        out.push_back(node(v[0], v[1], v[2], v[3]));
    }
    return out;
}

// The importer and the working graph of the builder's root level.
struct Imported {
    morvik::alg_vovav::importer::RuvGraphImporter importer;
    morvik::alg_vovav::graph::Graph graph;
};

inline Imported import(ruv_fixture::RuvBuilder& b) {
    auto r = morvik::alg_vovav::importer::RuvGraphImporter::import_graph(b.g, b.root());
    if (!r) throw std::runtime_error(r.error());
    return {std::move(r->first), std::move(r->second)};
}

}  // namespace vovav_fixture
