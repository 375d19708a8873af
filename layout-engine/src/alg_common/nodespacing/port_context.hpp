// What node spacing records about one port of the node being processed.
#pragma once

#include <cstddef>
#include <optional>

#include "alg_common/nodespacing/cell_system.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_common::nodespacing {

template <class PortId>
struct PortContext {
    PortId port{};
    // Position of the port in the node's port list as the adapter delivered it.
    std::size_t port_index = 0;
    // Never UNDEFINED.
    core::options_gen::PortSide port_side = core::options_gen::PortSide::UNDEFINED;
    // The port's own position until the placers overwrite it; written back to the port at the end.
    graph::KVector port_position;
    // Room the port needs around itself for its labels.
    graph::Spacing port_margin;
    // Whether the port's labels are placed right next to the port.
    bool labels_next_to_port = false;
    // The label cell holding the port's labels, when one was created.
    std::optional<cellsystem::CellId> label_cell;
};

}  // namespace morvik::alg_common::nodespacing
