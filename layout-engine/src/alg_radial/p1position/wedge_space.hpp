// The share weight of a node's subtree within its parent's wedge: its number of leaves, or the
// larger of its own diagonal and the sum of its successors' weights.
#pragma once

#include <vector>

#include "alg_radial/radial_options.hpp"
#include "graph/ids.hpp"

namespace morvik::alg_radial::util {
class RadialTree;
}

namespace morvik::alg_radial::p1position {

// The weights of one phase run: each node's weight is computed once (sizes and edges do not change
// during the run), summing its successors in list order, a successor listed twice counted twice.
class WedgeSpace {
public:
    WedgeSpace(options::AnnulusWedgeCriteria criterion, util::RadialTree& tree);

    double of(graph::NodeId n);

private:
    options::AnnulusWedgeCriteria criterion_;
    util::RadialTree* tree_;
    std::vector<double> value_;
    std::vector<bool> known_;
};

}  // namespace morvik::alg_radial::p1position
