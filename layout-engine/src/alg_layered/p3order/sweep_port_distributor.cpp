/*
 * Chooses one of two port distributors at creation and forwards each later call to the one held in
 * the variant.
 */
#include "alg_layered/p3order/sweep_port_distributor.hpp"

#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p3order {

SweepPortDistributor SweepPortDistributor::create(CrossMinType type, core::javacompat::JavaRandom& random,
                                                  std::int32_t number_of_layers) {
    // Returns before any draw, so the greedy choice leaves the random sequence untouched, while
    // the other types consume exactly one boolean.
    if (type == CrossMinType::TwoSidedGreedySwitch) return SweepPortDistributor(std::in_place_type<GreedyPortDistributor>);
    const bool node_relative = random.next_boolean();
    return SweepPortDistributor(std::in_place_type<PortDistributor>, node_relative, number_of_layers);
}

Initializable& SweepPortDistributor::hooks() {
    // The reference points into this object's variant, so it must not outlive the object. The
    // spelled-out return type gives both alternatives the common base.
    return std::visit([](auto& distributor) -> Initializable& { return distributor; }, distributor_);
}

bool SweepPortDistributor::distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                                           std::int32_t current_index, bool forward) {
    return std::visit(
        [&](auto& distributor) {
            return distributor.distribute_ports_while_sweeping(store, order, current_index, forward);
        },
        distributor_);
}

}  // namespace morvik::alg_layered::p3order
