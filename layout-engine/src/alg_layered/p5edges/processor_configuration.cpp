// The phase-5 rule: the processors that edge routing needs around the pipeline.
#include "alg_layered/p5edges/p5edges.hpp"

namespace morvik::alg_layered::p5edges {

// Placeholder until the routers exist: it adds nothing, which is safe because every phase-5 step
// fails at dispatch until its router is built. Replace it with the routers' rules.
StepResult processor_configuration(core::options_gen::EdgeRouting, const graph::LGraphArena&, graph::LGraphId,
                                   ProcessorConfiguration&) {
    return {};
}

}  // namespace morvik::alg_layered::p5edges
