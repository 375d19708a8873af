// The VOVaV overlap removal algorithm: moves a level's children apart along a spanning tree over
// their overlapping pairs and Delaunay edges, keeping their directions from their tree parents,
// until no overlap is left or the iteration limit is reached.
#pragma once

#include <expected>
#include <string>

#include "alg_vovav/graph/graph.hpp"
#include "core/registry/layout_provider.hpp"

namespace morvik::alg_vovav {

namespace importer {
class RuvGraphImporter;
}

class OverlapRemovalLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(morvik::graph::RuvGraph& graph, morvik::graph::NodeId parent) override;
};

// One iteration of the overlap removal. With the sweep, overlap_edges is emptied (keeping its
// table) and collects the overlapping pairs; none found answers false and changes nothing else.
// Then the pairs and the Delaunay edges are spanned by a tree that is grown from its root, the
// graph's overlaps_existed records whether growing moved a pair apart, the iteration's edge set is
// left in overlap_edges and every node is re-centred.
std::expected<bool, std::string> overlap_removal_iteration(importer::RuvGraphImporter& importer,
                                                           graph::Graph& graph, graph::EdgeSet& overlap_edges,
                                                           bool run_scanline);

}  // namespace morvik::alg_vovav
