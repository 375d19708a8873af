#include "alg_layered/ruv_layered.hpp"

#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/configurator.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::ruv_layered {

namespace {

using components::ComponentsProcessor;
using core::javacompat::JavaRandom;
using graph::LGraphArena;
using graph::LGraphId;
using graph::LNodeId;
using morvik::graph::KVector;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

using Result = std::expected<void, std::string>;

}  // namespace

JavaRandom seed_random_state(const LGraphArena& store, LGraphId graph) {
    const std::int32_t seed = store.graph(graph).properties.get_opt(lopt::RANDOM_SEED).value_or(0);
    return JavaRandom(seed == 0 ? 1 : static_cast<std::int64_t>(seed));
}

Result do_layout(LGraphArena& store, LGraphId graph) {
    JavaRandom random = seed_random_state(store, graph);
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
    for (const LGraphId part : parts) {
        for (const PipelineStep step : pipeline) {
            if (Result ran = run(store, part, step, random); !ran) return ran;
        }
        unlayer(store, part);
    }
    return {};
}

Result do_compound_layout(LGraphArena&, LGraphId) {
    return std::unexpected("TODO: layered layout with hierarchy handling INCLUDE_CHILDREN is not implemented yet");
}

void unlayer(LGraphArena& store, LGraphId graph) {
    const std::vector<graph::LayerId> layers = std::move(store.graph(graph).layers);
    store.graph(graph).layers.clear();
    for (const graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = std::move(store.layer(layer).nodes);
        store.layer(layer).nodes.clear();
        std::vector<LNodeId>& layerless = store.graph(graph).layerless_nodes;
        layerless.insert(layerless.end(), nodes.begin(), nodes.end());
        for (const LNodeId n : nodes) store.node(n).layer.reset();
    }
}

void resize_graph(LGraphArena& store, LGraphId graph) {
    graph::LGraph& g = store.graph(graph);
    morvik::graph::PropertyMap& options = g.properties;
    const KVector calculated{g.size.x + g.padding.left + g.padding.right, g.size.y + g.padding.top + g.padding.bottom};
    KVector adjusted = calculated;

    if (options.get(copt::NODE_SIZE_CONSTRAINTS).contains(copt::SizeConstraint::MINIMUM_SIZE)) {
        KVector minimum = options.get(copt::NODE_SIZE_MINIMUM);
        if (options.get(copt::NODE_SIZE_OPTIONS).contains(copt::SizeOptions::DEFAULT_MINIMUM_SIZE)) {
            if (minimum.x <= 0.0) minimum.x = core::duvaved::DEFAULT_MINIMUM_SIZE;
            if (minimum.y <= 0.0) minimum.y = core::duvaved::DEFAULT_MINIMUM_SIZE;
        }
        adjusted = {core::duvaved::max_ignoring_nan(calculated.x, minimum.x),
                    core::duvaved::max_ignoring_nan(calculated.y, minimum.y)};
    }
    if (options.get(copt::NODE_SIZE_FIXED_GRAPH_SIZE)) return;

    const auto alignment = options.get(copt::CONTENT_ALIGNMENT);
    if (adjusted.x > calculated.x) {
        if (alignment.contains(copt::ContentAlignment::H_CENTER)) {
            g.offset.x += (adjusted.x - calculated.x) / 2.0;
        } else if (alignment.contains(copt::ContentAlignment::H_RIGHT)) {
            g.offset.x += adjusted.x - calculated.x;
        }
    }
    if (adjusted.y > calculated.y) {
        if (alignment.contains(copt::ContentAlignment::V_CENTER)) {
            g.offset.y += (adjusted.y - calculated.y) / 2.0;
        } else if (alignment.contains(copt::ContentAlignment::V_BOTTOM)) {
            g.offset.y += adjusted.y - calculated.y;
        }
    }

    const bool grown = adjusted.x > calculated.x || adjusted.y > calculated.y;
    if (grown && options.get(ip::GRAPH_PROPERTIES).contains(lopt::GraphProperties::EXTERNAL_PORTS)) {
        for (const LNodeId n : std::vector<LNodeId>(g.layerless_nodes)) {
            graph::LNode& node = store.node(n);
            if (node.node_type != graph::NodeType::EXTERNAL_PORT) continue;
            switch (node.properties.get(ip::EXT_PORT_SIDE)) {
                case copt::PortSide::EAST: node.position.x += adjusted.x - calculated.x; break;
                case copt::PortSide::SOUTH: node.position.y += adjusted.y - calculated.y; break;
                default: break;
            }
        }
    }
    graph::LGraph& sized = store.graph(graph);
    sized.size = {adjusted.x - sized.padding.left - sized.padding.right,
                  adjusted.y - sized.padding.top - sized.padding.bottom};
}

}  // namespace morvik::alg_layered::ruv_layered
