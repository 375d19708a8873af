// Time of the tree algorithm's phases, treeification to untreeification, on one component of each
// shape: a path, a random tree, a star (every weighting; CONSTRAINT with every wish at slot 0), a complete binary
// tree, and two chains under one root, at several sizes, so that the growth can be read off the
// ratios. Milliseconds, best of three.
//
// Growth: every shape grows linearly (about 2x time for 2x nodes; 100,000 nodes in 50 to 200 ms on a loaded 8-core host).
// Two chains under one root would be quadratic if the apportion step walked up from every depth of
// the second chain to the root's children one node at a time; it skips runs of zero modifiers.

#include <chrono>
#include <cstdio>
#include <functional>

#include "alg_zevizu/provider.hpp"
#include "alg_zevizu/zevizu_options.hpp"

namespace {

namespace zg = morvik::alg_zevizu::graph;
namespace zo = morvik::alg_zevizu::options;

struct Tree {
    zg::TArena arena;
    zg::TGraph graph;
};

Tree shape(std::int32_t count, const std::function<std::int32_t(std::int32_t)>& parent) {
    Tree t;
    // Options in the node records, as the importer leaves them.
    t.arena.options_in_fields = true;
    t.arena.nodes.reserve(static_cast<std::size_t>(count) + 2);
    for (std::int32_t i = 0; i < count; ++i) {
        const zg::TNodeId n = t.arena.create_node(i, "");
        t.arena.node(n).size = {30, 20};
        t.graph.nodes.push_back(n);
    }
    for (std::int32_t i = 1; i < count; ++i) {
        zg::add_child(t.arena, t.graph, zg::TNodeId{static_cast<std::uint32_t>(parent(i))},
                      zg::TNodeId{static_cast<std::uint32_t>(i)});
    }
    return t;
}

double time_ms(const std::function<Tree()>& make) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        Tree t = make();
        const auto start = std::chrono::steady_clock::now();
        morvik::alg_zevizu::layout_component(t.arena, t.graph);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

}  // namespace

int main() {
    for (std::int32_t n : {25000, 50000, 100000}) {
        std::printf("n = %d\n", n);
        std::printf("  path                 %9.2f ms\n", time_ms([&] { return shape(n, [](std::int32_t i) { return i - 1; }); }));
        std::printf("  path, compaction    %9.2f ms\n", time_ms([&] {
            Tree t = shape(n, [](std::int32_t i) { return i - 1; });
            t.graph.properties.set(zo::COMPACTION, true);
            return t;
        }));
        for (zo::OrderWeighting w : {zo::OrderWeighting::MODEL_ORDER, zo::OrderWeighting::DESCENDANTS,
                                     zo::OrderWeighting::FAN, zo::OrderWeighting::CONSTRAINT}) {
            std::printf("  star %-15s %9.2f ms\n", std::string(morvik::graph::enum_name(w)).c_str(), time_ms([&] {
                Tree t = shape(n, [](std::int32_t) { return 0; });
                t.graph.properties.set(zo::WEIGHTING, w);
                if (w == zo::OrderWeighting::CONSTRAINT) {
                    for (zg::TNodeId v : t.graph.nodes) t.arena.node(v).position_constraint = 0;
                }
                return t;
            }));
        }
        // Node i under a uniformly drawn earlier node (a fixed linear congruential sequence).
        std::printf("  random tree          %9.2f ms\n", time_ms([&] {
            std::uint64_t state = 24;
            return shape(n, [&](std::int32_t i) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                return static_cast<std::int32_t>((state >> 33) % static_cast<std::uint64_t>(i));
            });
        }));
        std::printf("  binary tree          %9.2f ms\n", time_ms([&] { return shape(n, [](std::int32_t i) { return (i - 1) / 2; }); }));
        // Node 0 with two chains: odd nodes in one, even nodes in the other.
        std::printf("  two chains           %9.2f ms\n", time_ms([&] {
            return shape(n, [](std::int32_t i) { return i <= 2 ? 0 : i - 2; });
        }));
    }
}
