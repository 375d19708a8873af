// Builds the layout engine with every option and every algorithm of the system registered.
#pragma once

#include "core/ruv.hpp"

namespace morvik {

// The engine's own algorithms and options, then each algorithm family's options and algorithms in
// their fixed order: layered, force and stress, radial, rectangle packing, tree, top-down packing,
// VOVaV compaction and overlap removal, RidIv.
core::Ruv create_ruv();

}  // namespace morvik
