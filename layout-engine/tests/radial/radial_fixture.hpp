// Small trees for the radial tests: tree edges from pairs of nodes, and the checked tree below a root.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "alg_radial/util.hpp"
#include "ruv_fixture.hpp"

namespace radial_fixture {

using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;

// One edge per (source, target) pair, named "t0", "t1", ... after the edges the graph already has.
inline void edges(RuvBuilder& b, std::initializer_list<std::pair<NodeId, NodeId>> pairs) {
    for (const auto& [source, target] : pairs) b.edge("t" + std::to_string(b.g.edges.size()), source, target);
}

// A node's centre, and a square node of the given size centred on a point.
inline ruv_fixture::KVector centre(const RuvBuilder& b, NodeId n) {
    const auto& r = b.g.node(n);
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
}
inline NodeId node_at(RuvBuilder& b, const char* id, ruv_fixture::KVector c, double size = 10) {
    return b.node(id, c.x - size / 2, c.y - size / 2, size, size);
}

// The checked tree below the root; a graph that is no tree fails the test.
inline morvik::alg_radial::util::RadialTree tree(RuvBuilder& b, NodeId root) {
    auto t = morvik::alg_radial::util::RadialTree::build(b.g, root);
    if (!t) throw std::runtime_error("not a tree: " + t.error());
    return std::move(*t);
}

}  // namespace radial_fixture
