// The block compactor: packs the blocks of one candidate layout along the layers, each block as
// close to the already placed blocks it touches as sizes, margins and spacings allow. Blocks packed
// against each other form a class; classes that end up apart are moved towards each other through a
// small acyclic class graph. One compactor serves every candidate of a placement.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"
#include "alg_layered/p4nodes/threshold_strategy.hpp"

namespace morvik::alg_layered::p4nodes {

// An edge of the class graph: the room between two classes and the position of the target class.
struct ClassEdge {
    double separation = 0.0;
    std::uint32_t target = 0;
};

struct ClassNode {
    std::optional<double> class_shift;
    std::vector<ClassEdge> outgoing;
    // The class's sink.
    BkNodeId node;
    std::int32_t indegree = 0;
};

class BKCompactor {
public:
    explicit BKCompactor(options_gen::EdgeStraighteningStrategy straightening)
        : threshold_strategy(straightening) {}

    // Sets sink, shift and y of every node of the layout, then straightens what it can.
    std::expected<void, std::string> horizontal_compaction(const graph::LGraphArena& store, graph::LGraphId graph,
                                                           const NeighborhoodInformation& info,
                                                           BKAlignedLayout& layout);
    // Places one block, first placing every block it is packed against; a placed block is left.
    std::expected<void, std::string> place_block(const graph::LGraphArena& store, graph::LGraphId graph,
                                                 const NeighborhoodInformation& info, BKAlignedLayout& layout,
                                                 BkNodeId root);

    ThresholdStrategy threshold_strategy;
    // Per sink: the position of its class in the class list, -1 for none.
    PerNode<std::int32_t> class_index;
    std::vector<ClassNode> classes;

private:
    // The class of the sink, appended to the list when new.
    std::uint32_t class_of(BkNodeId sink);
};

}  // namespace morvik::alg_layered::p4nodes
