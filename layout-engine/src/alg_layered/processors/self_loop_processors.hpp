// The four processors that carry self-loops through the layered pipeline: taken out before phase 1,
// their hidden ports put back and their routes computed before phase 4, attached again after phase 5.
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/pipeline.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors {

namespace self_loop_preprocessor {
// Gives every node with self-loops its holder, detaches the self-loops from their ports and takes the
// ports that carry only self-loops out of their node (unless the node's port order or positions are
// fixed, or its nested graph has external ports). Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace self_loop_port_restorer {
// Puts the hidden self-loop ports back into their nodes' port lists, with sides when the node's sides
// are free, and computes every hyper loop's ports per side and kind. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace self_loop_router {
// Routes every node's self-loops relative to the node and widens its margins to hold them and their
// labels. Draws from the random state only where the loops' nesting has a cycle. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random);
}

namespace self_loop_postprocessor {
// Attaches the self-loops to their ports again, moves their bend points by the node's position and
// places their labels. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

}  // namespace morvik::alg_layered::processors
