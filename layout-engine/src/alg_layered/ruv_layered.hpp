// The layered layout of one imported graph: flat, component by component, or (when children are
// laid out together) the whole hierarchy in one run.
#pragma once

#include <expected>
#include <string>

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/pipeline.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::ruv_layered {

// The run's random state from the graph's random seed: seed 0 gives the state of seed 1, a
// negative seed is sign-extended before scrambling.
core::javacompat::JavaRandom seed_random_state(const graph::LGraphArena& store, graph::LGraphId graph);

// Seeds the random state, configures the pipeline, splits the graph into components, runs every
// step on each component, empties their layers, combines them and sizes the graph. The first
// failure ends the run with its message.
std::expected<void, std::string> do_layout(graph::LGraphArena& store, graph::LGraphId graph);

// Runs every step of the pipeline on each graph in turn, all with the one random state, and empties
// each graph's layers after its last step. The first failing step ends the run at once. `run`
// runs one step (run_step unless a caller substitutes its own).
using StepRunner = StepResult (*)(graph::LGraphArena&, graph::LGraphId, PipelineStep, core::javacompat::JavaRandom&);
std::expected<void, std::string> lay_out_components(graph::LGraphArena& store,
                                                    const std::vector<graph::LGraphId>& parts,
                                                    const std::vector<PipelineStep>& pipeline,
                                                    core::javacompat::JavaRandom& random, StepRunner run = run_step);

// The run over the whole hierarchy for INCLUDE_CHILDREN: edges crossing levels are cut into
// segments, every graph gets its own pipeline and cursor, and the pipelines advance in passes,
// inner graphs (the latest found first) before the top graph. An inner graph skips the steps that
// work on the whole hierarchy; the top graph runs them for all levels. The segments are joined
// again at the end. The graphs keep their layers, and the graph is not resized.
std::expected<void, std::string> do_compound_layout(graph::LGraphArena& store, graph::LGraphId graph,
                                                    StepRunner run = run_step);

// Every graph of the hierarchy below and including the top graph, inner graphs first (the most
// recently found first), the top graph last.
std::vector<graph::LGraphId> hierarchy_graphs(const graph::LGraphArena& store, graph::LGraphId top);

// The graph utilities that end a layout: emptying the layers and sizing the graph.
using lgraph_util::FixedGraphSize;
using lgraph_util::resize_graph;
using lgraph_util::unlayer;

}  // namespace morvik::alg_layered::ruv_layered
