/*
 * Keeps the nodes and groups of a compaction graph in two vectors linked by index. Nodes and
 * groups are added separately and then joined by group_add_cnode, the link that group_of follows.
 * Lookups with an index out of range end in fail. Growing a vector may reallocate it, so a held
 * reference can dangle where an index stays valid.
 */
#include "alg_common/compaction/c_graph.hpp"

#include "fail.hpp"

namespace morvik::alg_common::compaction {

std::size_t CGraph::add_cnode(const RuvRectangle& hitbox) {
    CNode n;
    n.hitbox = hitbox;
    cnodes.push_back(std::move(n));
    return cnodes.size() - 1;
}

std::size_t CGraph::add_cgroup() {
    cgroups.emplace_back();
    return cgroups.size() - 1;
}

void CGraph::group_add_cnode(std::size_t group_index, std::size_t node_index) {
    CNode& n = node(node_index);
    CGroup& g = group(group_index);
    if (n.cgroup) fail("CNode belongs to another CGroup.");
    g.cnodes.push_back(node_index);
    n.cgroup = group_index;
    // The first member is a provisional reference;
    // OneDimensionalCompactor::calculate_group_offsets later picks the one with the smallest x.
    if (!g.reference) g.reference = node_index;
}

CNode& CGraph::node(std::size_t index) {
    if (index >= cnodes.size()) fail("No CNode " + std::to_string(index));
    return cnodes[index];
}

const CNode& CGraph::node(std::size_t index) const {
    if (index >= cnodes.size()) fail("No CNode " + std::to_string(index));
    return cnodes[index];
}

CGroup& CGraph::group(std::size_t index) {
    if (index >= cgroups.size()) fail("No CGroup " + std::to_string(index));
    return cgroups[index];
}

const CGroup& CGraph::group(std::size_t index) const {
    if (index >= cgroups.size()) fail("No CGroup " + std::to_string(index));
    return cgroups[index];
}

std::size_t CGraph::group_of(std::size_t node_index) const {
    const CNode& n = node(node_index);
    if (!n.cgroup) fail("CNode " + std::to_string(node_index) + " has no CGroup");
    if (*n.cgroup >= cgroups.size()) fail("No CGroup " + std::to_string(*n.cgroup));
    return *n.cgroup;
}

}  // namespace morvik::alg_common::compaction
