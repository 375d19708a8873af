// The placeholder body of a function whose core is still being built.
#pragma once

#include "binder.hpp"

namespace morvik::pymod {

[[noreturn]] inline void raise_not_implemented() { raise_runtime_error("not implemented yet"); }

}  // namespace morvik::pymod
