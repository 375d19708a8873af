/*
 * Computes on demand the weight by which a node's subtree shares its parent's wedge. A lookup
 * answers from value_ once known_ is set for the node; otherwise an explicit stack fills both for
 * the subtree, successors before their parent.
 */
#include "alg_radial/p1position/wedge_space.hpp"

#include <cmath>

#include "alg_radial/util.hpp"
#include "core/duvaved/float_ops.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::p1position {

using graph::NodeId;

WedgeSpace::WedgeSpace(options::AnnulusWedgeCriteria criterion, util::RadialTree& tree)
    : criterion_(criterion), tree_(&tree), value_(tree.graph().nodes.size(), 0.0), known_(tree.graph().nodes.size(), false) {}

double WedgeSpace::of(NodeId n) {
    if (known_[graph::to_index(n)]) return value_[graph::to_index(n)];
    // Post-order over the successors not yet known; the tree below has no cycle.
    struct Frame {
        NodeId node;
        std::size_t next;
    };
    std::vector<Frame> stack{{n, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::span<const NodeId> succ = tree_->successors(top.node);
        while (top.next < succ.size() && known_[graph::to_index(succ[top.next])]) ++top.next;
        if (top.next < succ.size()) {
            const NodeId c = succ[top.next];
            // The push may move the frames, so top and succ are fetched anew on the next round.
            stack.push_back({c, 0});
            continue;
        }
        double weight;
        if (criterion_ == options::AnnulusWedgeCriteria::LEAF_NUMBER) {
            // A leaf counts 1 and an inner node only its leaves: one leaf child plus a child with
            // two leaves gives 3.
            weight = succ.empty() ? 1.0 : 0.0;
            for (NodeId c : succ) weight += value_[graph::to_index(c)];
        } else {
            double sum = 0.0;
            for (NodeId c : succ) sum += value_[graph::to_index(c)];
            const graph::RuvNode& node = tree_->graph().node(top.node);
            // A 30 by 40 node has diagonal 50: successors summing to 40 leave it at 50, successors
            // summing to 70 raise it to 70.
            weight = core::duvaved::max_ignoring_nan(sum, std::sqrt(node.width * node.width + node.height * node.height));
        }
        value_[graph::to_index(top.node)] = weight;
        known_[graph::to_index(top.node)] = true;
        stack.pop_back();
    }
    return value_[graph::to_index(n)];
}

}  // namespace morvik::alg_radial::p1position
