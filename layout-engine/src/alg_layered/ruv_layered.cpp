/*
 * Drives a layered layout run by choosing the order in which pipeline steps run on which graph,
 * while the steps themselves are called through a step runner. The flat run sends one shared
 * pipeline over the components in turn; the hierarchy run interleaves one pipeline per graph. In
 * both, a single random state goes by reference into each step, so changing the order of graphs or
 * steps can change the numbers later steps draw. Failures come back as messages, and nothing done
 * to the store before them is rolled back.
 */
#include "alg_layered/ruv_layered.hpp"

#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/compound/compound.hpp"
#include "alg_layered/configurator.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::ruv_layered {

namespace {

using components::ComponentsProcessor;
using core::javacompat::JavaRandom;
using morvik::graph::KVector;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

using Result = std::expected<void, std::string>;

}  // namespace

// A graph without a seed value counts as seed 0 and therefore also starts from the state of seed
// 1, which keeps such runs repeatable.
JavaRandom seed_random_state(const LGraphArena& store, LGraphId graph) {
    const std::int32_t seed = store.graph(graph).properties.get_opt(lopt::RANDOM_SEED).value_or(0);
    return JavaRandom(seed == 0 ? 1 : static_cast<std::int64_t>(seed));
}

Result do_layout(LGraphArena& store, LGraphId graph) {
    JavaRandom random = seed_random_state(store, graph);
    // The pipeline is configured from the whole graph before the split, so all components share
    // the same steps.
    const auto pipeline = configurator::prepare_graph_for_layout(store, graph);
    if (!pipeline) return std::unexpected(pipeline.error());
    auto parts = ComponentsProcessor::split(store, graph);
    if (!parts) return std::unexpected(parts.error());
    if (Result ran = lay_out_components(store, *parts, *pipeline, random); !ran) return ran;
    if (Result combined = ComponentsProcessor::combine(store, *parts, graph); !combined) return combined;
    resize_graph(store, graph);
    return {};
}

Result lay_out_components(LGraphArena& store, const std::vector<LGraphId>& parts,
                          const std::vector<PipelineStep>& pipeline, JavaRandom& random, StepRunner run) {
    // The random state is not reset between parts, so the draws of one part depend on the parts
    // before it.
    for (const LGraphId part : parts) {
        for (const PipelineStep step : pipeline) {
            if (Result ran = run(store, part, step, random); !ran) return ran;
        }
        unlayer(store, part);
    }
    return {};
}

// Searches with a stack and reverses the finding order at the end. If the top graph T holds A and
// then B, and A holds C, the list grows as T, A, B, C and is returned as C, B, A, T.
std::vector<LGraphId> hierarchy_graphs(const LGraphArena& store, LGraphId top) {
    std::vector<LGraphId> found{top};
    std::vector<LGraphId> search{top};
    while (!search.empty()) {
        const LGraphId graph = search.back();
        search.pop_back();
        for (const LNodeId node : store.graph(graph).layerless_nodes) {
            if (const std::optional<LGraphId> nested = store.node(node).nested_graph) {
                // Without this check a nested graph that leads back to one of its holders would
                // keep the search running forever.
                if (found.size() > store.graphs.size()) fail("nested graphs form a cycle");
                found.push_back(*nested);
                search.push_back(*nested);
            }
        }
    }
    return {found.rbegin(), found.rend()};
}

// The graph list is taken after the preprocessing and stays fixed; pipelines and cursors are
// matched to it by index. An early error return skips the postprocessing, so the edges stay cut.
Result do_compound_layout(LGraphArena& store, LGraphId graph, StepRunner run) {
    compound::preprocess(store, graph);
    const std::vector<LGraphId> graphs = hierarchy_graphs(store, graph);

    // Every level sweeps by the top graph's crossing minimization.
    const lopt::CrossingMinimizationStrategy strategy =
        store.graph(graph).properties.get(lopt::CROSSING_MINIMIZATION_STRATEGY);
    for (const LGraphId g : graphs) {
        const lopt::CrossingMinimizationStrategy own = store.graph(g).properties.get(lopt::CROSSING_MINIMIZATION_STRATEGY);
        if (own != strategy) {
            return std::unexpected("The hierarchy aware processor " + std::string(morvik::graph::enum_name(own)) +
                                   " in a child node is only allowed if the root node specifies the same "
                                   "hierarchical processor.");
        }
    }
    const lopt::GreedySwitchType greedy_switch =
        store.graph(graph).properties.get(lopt::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE);
    // Written before the pipelines are prepared below, so each graph is configured with the top
    // graph's value in place.
    for (const LGraphId g : graphs) {
        store.graph(g).properties.set(lopt::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE, greedy_switch);
    }
    JavaRandom random = seed_random_state(store, graph);

    // One pipeline and one cursor per graph, in list order.
    std::vector<std::vector<PipelineStep>> pipelines;
    pipelines.reserve(graphs.size());
    for (const LGraphId g : graphs) {
        auto pipeline = configurator::prepare_graph_for_layout(store, g, configurator::PortConstraintScope::OWN_NODES);
        if (!pipeline) return std::unexpected(pipeline.error());
        pipelines.push_back(std::move(*pipeline));
    }
    std::vector<std::size_t> cursors(graphs.size(), 0);

    // Every graph turns into its layout direction first. An inner graph resizes its parent node and
    // places the node's ports in its own turned coordinates at the end of its pipeline; the graph
    // holding that node must have turned already, or the size and the sides come out turned (with a
    // crossing minimization that is no layer sweep the inner graphs finish before their parents
    // start). The turn draws nothing and changes no other graph, so nothing else changes.
    const PipelineStep turn = PipelineStep::processor(IntermediateProcessorStrategy::DIRECTION_PREPROCESSOR);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        if (pipelines[i].empty() || pipelines[i].front() != turn) continue;
        if (Result ran = run(store, graphs[i], turn, random); !ran) return ran;
        // Moves the cursor past the turn so that the main loop does not run it a second time.
        cursors[i] = 1;
    }

    // The top graph is last in the list, so in each pass the inner graphs have already advanced
    // when it runs a hierarchy-aware step. With inner steps a, H, b and top steps c, H, d, where H
    // is hierarchy-aware, pass one runs a, c, H and pass two runs b, d.
    const std::size_t top = graphs.size() - 1;
    while (cursors[top] < pipelines[top].size()) {
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            const bool inner = store.graph(graphs[i]).parent_node.has_value();
            while (cursors[i] < pipelines[i].size()) {
                // The cursor advances before the check, so an inner graph that stops at a
                // hierarchy-aware step resumes after it in the next pass.
                const PipelineStep step = pipelines[i][cursors[i]++];
                const bool hierarchy_aware = step_is_hierarchy_aware(step);
                if (hierarchy_aware && inner) break;
                if (Result ran = run(store, graphs[i], step, random); !ran) return ran;
                if (hierarchy_aware) break;
            }
        }
    }

    compound::postprocess(store, graph);
    return {};
}

}  // namespace morvik::alg_layered::ruv_layered
