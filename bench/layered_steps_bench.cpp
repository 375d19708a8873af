// The layered layout of one RUV JSON graph, step by step: reads the graph from the file named on the
// command line, imports its top level, configures the pipeline and runs every step on every
// component with a clock around it, as the layout provider does. Prints the milliseconds of each
// step that took any time (summed over the components), the total of all steps, and the share of
// the edge label processors (label dummy inserter, switcher and remover, label side selector, end
// label preprocessor, sorter and postprocessor). bench/labels_vs_dot.py reads the last line.
// A root that lays out its children together (INCLUDE_CHILDREN) runs the joint layout of all
// levels instead, each step's time summed over the levels, after a first line with the time outside
// the steps (cutting and joining the edges between levels, configuring the levels).
//
// Build: cmake --build build --target layered_steps_bench; run: build/bench/layered_steps_bench FILE

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/configurator.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/pipeline.hpp"
#include "alg_layered/ruv_layered.hpp"
#include "core/json/json_importer.hpp"
#include "core/options_gen/core_options.hpp"
#include "create_ruv.hpp"
#include "json/parse.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvik::alg_layered;
using P = IntermediateProcessorStrategy;

struct StepTime {
    PipelineStep step;
    double ms = 0.0;
};

std::vector<StepTime> times;

StepResult timed_step(graph::LGraphArena& store, graph::LGraphId graph, PipelineStep step,
                      morvik::core::javacompat::JavaRandom& random) {
    const Clock::time_point start = Clock::now();
    StepResult result = ruv_layered::run_step(store, graph, step, random);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (StepTime& t : times) {
        if (t.step == step) {
            t.ms += ms;
            return result;
        }
    }
    times.push_back({step, ms});
    return result;
}

bool is_label_step(PipelineStep step) {
    for (const P p : {P::LABEL_DUMMY_INSERTER, P::LABEL_DUMMY_SWITCHER, P::LABEL_SIDE_SELECTOR, P::LABEL_DUMMY_REMOVER,
                      P::END_LABEL_PREPROCESSOR, P::END_LABEL_SORTER, P::END_LABEL_POSTPROCESSOR}) {
        if (step == PipelineStep::processor(p)) return true;
    }
    return false;
}

// Prints each step's time, then the label processors' share of all steps.
int report() {
    double total = 0.0;
    double labels = 0.0;
    for (const StepTime& t : times) {
        total += t.ms;
        if (is_label_step(t.step)) labels += t.ms;
        if (t.ms >= 0.05) std::printf("%-48s %10.2f ms\n", debug_text(t.step).c_str(), t.ms);
    }
    std::printf("label processors %.2f ms of %.2f ms in all steps (%.1f %%)\n", labels, total,
                total > 0.0 ? 100.0 * labels / total : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layered_steps_bench FILE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    const morvik::core::Ruv ruv = morvik::create_ruv();
    auto parsed = morvik::json::parse(text.str());
    if (!parsed) {
        std::printf("parse failed\n");
        return 1;
    }
    morvik::core::json::JsonImporter reader(ruv.options);
    auto ruv_graph = reader.import_graph(*parsed);
    if (!ruv_graph) {
        std::printf("read failed: %s\n", ruv_graph.error().c_str());
        return 1;
    }
    graph::LGraphArena store;
    importer::RuvGraphImporter importer(*ruv_graph);
    const auto top = importer.import_graph(ruv_graph->root, store);
    if (!top) {
        std::printf("import failed: %s\n", top.error().c_str());
        return 1;
    }
    if (ruv_graph->node(ruv_graph->root).properties.get(morvik::core::options_gen::HIERARCHY_HANDLING) ==
        morvik::core::options_gen::HierarchyHandling::INCLUDE_CHILDREN) {
        const Clock::time_point start = Clock::now();
        if (auto ran = ruv_layered::do_compound_layout(store, *top, timed_step); !ran) {
            std::printf("layout failed: %s\n", ran.error().c_str());
            return 1;
        }
        const double all = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        double steps = 0.0;
        for (const StepTime& t : times) steps += t.ms;
        std::printf("%-48s %10.2f ms\n", "outside the steps", all - steps);
        return report();
    }
    auto random = ruv_layered::seed_random_state(store, *top);
    const auto pipeline = configurator::prepare_graph_for_layout(store, *top);
    if (!pipeline) {
        std::printf("configuration failed: %s\n", pipeline.error().c_str());
        return 1;
    }
    auto parts = components::ComponentsProcessor::split(store, *top);
    if (!parts) {
        std::printf("split failed: %s\n", parts.error().c_str());
        return 1;
    }
    if (auto ran = ruv_layered::lay_out_components(store, *parts, *pipeline, random, timed_step); !ran) {
        std::printf("layout failed: %s\n", ran.error().c_str());
        return 1;
    }
    return report();
}
