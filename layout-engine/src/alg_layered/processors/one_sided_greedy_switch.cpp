/*
 * Runs the layer sweep's crossing minimization in its one-sided greedy switch mode, drawing on the
 * caller's random state and returning the sweep's result unchanged.
 */
#include "alg_layered/processors/one_sided_greedy_switch.hpp"

#include "alg_layered/p3order/layer_sweep.hpp"

namespace morvik::alg_layered::processors::one_sided_greedy_switch {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random) {
    return p3order::layer_sweep::process_with_type(store, graph, random, p3order::CrossMinType::OneSidedGreedySwitch);
}

}  // namespace morvik::alg_layered::processors::one_sided_greedy_switch
