// Helpers shared by the pipeline, configurator and phase tests: the slot each processor step of a
// pipeline stands in, and a short text of a pipeline for failure messages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alg_layered/pipeline.hpp"

namespace pipeline_fixture {

using morvik::alg_layered::IntermediateProcessorStrategy;
using morvik::alg_layered::PipelineStep;
using morvik::alg_layered::ProcessorSlot;

inline std::string text(const std::vector<PipelineStep>& pipeline) {
    std::string out;
    for (const PipelineStep& step : pipeline) out += morvik::alg_layered::debug_text(step) + "; ";
    return out;
}

// Every processor step stands in a slot that its table row lists; the five phases come once each,
// in order.
inline void expect_slots_allowed(const std::vector<PipelineStep>& pipeline) {
    std::size_t slot = 0;
    for (const PipelineStep& step : pipeline) {
        if (step.kind == 0) {
            const auto processor = static_cast<IntermediateProcessorStrategy>(step.strategy);
            EXPECT_TRUE(morvik::alg_layered::processor_slots(processor).contains(static_cast<ProcessorSlot>(slot)))
                << morvik::alg_layered::debug_text(step) << " in slot " << slot << " of " << text(pipeline);
        } else {
            EXPECT_EQ(step.kind, slot + 1) << text(pipeline);
            ++slot;
        }
    }
    EXPECT_EQ(slot, 5u) << text(pipeline);
}

// The processors of one slot of the pipeline, in pipeline order.
inline std::vector<IntermediateProcessorStrategy> slot_of(const std::vector<PipelineStep>& pipeline,
                                                          ProcessorSlot wanted) {
    std::vector<IntermediateProcessorStrategy> out;
    std::size_t slot = 0;
    for (const PipelineStep& step : pipeline) {
        if (step.kind != 0) {
            ++slot;
        } else if (slot == static_cast<std::size_t>(wanted)) {
            out.push_back(static_cast<IntermediateProcessorStrategy>(step.strategy));
        }
    }
    return out;
}

}  // namespace pipeline_fixture
