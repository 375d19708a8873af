// Positioning: the root's centre at the origin, the nodes of depth k on the circle of radius k*R,
// each node in the middle of its wedge inside its parent's, optionally turned to the best of 360
// start angles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <vector>
#include <string>

#include "alg_radial/p1position/wedge_space.hpp"
#include "alg_radial/radial_options.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::sorting {
class RadialSorter;
}

namespace morvik::alg_radial::p1position {

// The state of one positioning phase run; one sorter serves all its placements.
class EadesRadial {
public:
    EadesRadial(graph::RuvGraph& graph, graph::NodeId layout_node, util::RadialTree& tree);
    ~EadesRadial();

    // Places n on the circle of radius r in the middle of its wedge [a, b] turned by offset, then
    // its subtree (down to `depth_limit` levels below n).
    std::expected<void, std::string> position_nodes(graph::NodeId n, double r, double a, double b, double offset,
                                                    std::size_t depth_limit = SIZE_MAX);
    // The whole phase: the optional search for the best angle, then the final placement.
    std::expected<void, std::string> run();

private:
    // Whether the cost of a placement reads no node below the root's successors and placing the
    // deeper levels changes nothing that a later placement reads: the search for the best angle
    // then places only the root and its successors.
    bool costs_read_first_level_only() const;
    // The successors of n in the order the sorter gives them.
    std::expected<void, std::string> ordered_successors(graph::NodeId n, std::vector<graph::NodeId>& out);

    graph::RuvGraph* graph_;
    util::RadialTree* tree_;
    std::unique_ptr<sorting::RadialSorter> sorter_;
    bool polar_;
    double radius_;
    options::RadialTranslationStrategy optimization_;
    WedgeSpace wedge_space_;
};

// Runs the positioning phase for the tree below the root.
std::expected<void, std::string> process(graph::RuvGraph& graph, graph::NodeId layout_node, util::RadialTree& tree);

}  // namespace morvik::alg_radial::p1position
