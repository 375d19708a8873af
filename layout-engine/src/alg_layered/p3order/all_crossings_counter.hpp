// The crossing count of one graph's whole order: every gap between neighbouring layers (as a
// hyperedge gap where a port has several edges), the in-layer crossings on the outer sides of the
// outermost layers and the north/south crossings of every layer holding north/south port dummies.
// The graph's sweep state owns one and fills it in its walk over the graph.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/p3order/crossings_counter.hpp"
#include "alg_layered/p3order/hyperedge_crossings.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class AllCrossingsCounter final : public Initializable {
public:
    explicit AllCrossingsCounter(std::int32_t number_of_layers);

    // Flags a layer holding a north/south port dummy.
    void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                            const NodeOrder& order) override;
    // Numbers the port and flags the gap it faces when the port has several edges.
    void init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node, std::int32_t port,
                            const NodeOrder& order) override;
    // Creates the port positions and the crossings counter over them.
    void init_after_traversal() override;

    std::int64_t count_all_crossings(const graph::LGraphArena& store, const NodeOrder& order);

    std::int32_t number_of_ports() const noexcept { return number_of_ports_; }
    bool has_hyperedges_east_of(std::size_t layer) const { return has_hyperedges_east_of_index_.at(layer); }
    bool has_north_south_ports(std::size_t layer) const { return has_north_south_ports_.at(layer); }
    const PortPositions& port_positions() const noexcept { return positions_; }

private:
    std::vector<char> has_hyperedges_east_of_index_;
    std::vector<char> has_north_south_ports_;
    PortPositions positions_;
    std::optional<CrossingsCounter> counter_;
    std::int32_t number_of_ports_ = 0;
    HyperedgeCounting hyperedge_work_;
};

}  // namespace morvik::alg_layered::p3order
