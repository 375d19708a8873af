// Stress majorization of one connected component: all-pairs shortest paths in desired edge
// lengths, then sweeps that move one node at a time to the weighted average position its
// distances to the others ask for, until the stress stops improving.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_force/graph/f_graph.hpp"
#include "alg_force/stress_options.hpp"

namespace morvik::alg_force::stress {

class StressMajorization {
public:
    // Reads the component's options and computes the shortest-path distances (nothing for fewer
    // than two nodes).
    void initialize(FArena& arena, FGraph& component);
    // Sweeps until the stress improves by less than epsilon or the iteration limit is reached;
    // returns the number of sweeps run.
    std::int64_t execute(FArena& arena, FGraph& component);
    // The sum over node pairs of (distance - shortest path)^2 / shortest path^2.
    double compute_stress(const FArena& arena, const FGraph& component) const;

    // The shortest-path length between two node ids (2147483647.0 when unreachable).
    double distance(std::size_t i, std::size_t j) const { return distances_[position_of_id_[i] * n_ + position_of_id_[j]]; }
    // weight[i][j] = 1 / distance(i, j)^2.
    double weight(std::size_t i, std::size_t j) const {
        const double d = distance(i, j);
        return 1.0 / (d * d);
    }

private:
    void shortest_paths_from(FArena& arena, const FGraph& component, std::size_t source);
    double stress_of(const double* x, const double* y) const;

    std::size_t n_ = 0;
    // n x n, row-major, rows and columns in node-list order (not by id), so sweeps read rows.
    std::vector<double> distances_;
    std::vector<std::size_t> position_of_id_;
    std::vector<double> by_id_;  // one Dijkstra row by node id
    // Per node id, in edge-list order, the far end of each incident edge and the edge's length.
    struct Neighbour {
        FNodeId node;
        std::int32_t id;
        double length;
    };
    std::vector<std::vector<Neighbour>> incidence_;
    std::vector<char> settled_;
    std::vector<std::size_t> heap_index_;
    double desired_edge_length_ = 100.0;
    double epsilon_ = 0.001;
    std::int32_t iteration_limit_ = 2147483647;
    options::Dimension dimension_ = options::Dimension::XY;
};

}  // namespace morvik::alg_force::stress
