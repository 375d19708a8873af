// Small VOVaV node lists for the geometry and compaction tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "alg_common/vovav/node.hpp"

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

}  // namespace vovav_fixture
