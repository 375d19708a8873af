// The port distributor of one graph's sweep: the greedy one for the two-sided greedy switch, else the
// barycenter one with node-relative or layer-total ranks chosen by one random draw.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "alg_layered/p3order/cross_min_type.hpp"
#include "alg_layered/p3order/greedy_port_distributor.hpp"
#include "alg_layered/p3order/port_distributor.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::p3order {

class SweepPortDistributor {
public:
    // Draws one nextBoolean unless the type is TwoSidedGreedySwitch: true gives node-relative ranks.
    static SweepPortDistributor create(CrossMinType type, core::javacompat::JavaRandom& random,
                                       std::int32_t number_of_layers);

    // The distributor's traversal hooks.
    Initializable& hooks();
    // Whether the ports of some node changed order (the barycenter distributor never says so).
    bool distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                         std::int32_t current_index, bool forward);

    PortDistributor* barycenter() noexcept { return std::get_if<PortDistributor>(&distributor_); }
    GreedyPortDistributor* greedy() noexcept { return std::get_if<GreedyPortDistributor>(&distributor_); }

private:
    template <class D, class... Args>
    explicit SweepPortDistributor(std::in_place_type_t<D> kind, Args&&... args)
        : distributor_(kind, std::forward<Args>(args)...) {}

    std::variant<PortDistributor, GreedyPortDistributor> distributor_;
};

}  // namespace morvik::alg_layered::p3order
