/*
 * Walks the tree from the root outwards, so each parent is final before its children are placed
 * against it.
 */
#include "alg_vovav/phases/grow_at.hpp"

#include <utility>

#include "alg_vovav/graph/rect_measures.hpp"

namespace morvik::alg_vovav::phases {

using alg_common::tree::EntryId;
using morvik::graph::KVector;

void grow_at(const graph::IndexForest& tree, EntryId r, std::vector<graph::Node>& vertices, bool& grew) {
    // Pre-order with an explicit stack: a child is placed right before its own subtree.
    std::vector<std::pair<EntryId, EntryId>> stack;  // (child, parent)
    const auto push_children = [&](EntryId of) {
        const std::vector<EntryId>& children = tree.children(of);
        // Pushed in reverse, so the first child is popped first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, of);
    };
    push_children(r);
    while (!stack.empty()) {
        const auto [c, parent] = stack.back();
        stack.pop_back();
        const graph::Node& p = alg_common::vovav::node_at(vertices, tree.value(parent));
        graph::Node& s = alg_common::vovav::node_at(vertices, tree.value(c));
        // The child first follows its parent's shift, so the overlap is measured at their original
        // offset.
        s.translate(p.vertex - p.initial_vertex);
        const double scale = graph::overlap_scale_factor(p.rect, s.rect);
        if (scale > 1.0) grew = true;
        // An offset of 6 with a factor of 10/6 becomes 10; a factor of 1 keeps it.
        const KVector target = p.vertex + (s.initial_vertex - p.initial_vertex) * scale;
        s.translate(target - s.vertex);
        push_children(c);
    }
}

}  // namespace morvik::alg_vovav::phases
