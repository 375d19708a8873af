// Runs the layered import over an arena graph built with ruv_fixture::RuvBuilder and finds the
// layered elements that stand for input elements.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "ruv_fixture.hpp"

namespace import_fixture {

namespace ip = morvik::alg_layered::internal_properties;
using morvik::alg_layered::graph::LEdgeId;
using morvik::alg_layered::graph::LGraphArena;
using morvik::alg_layered::graph::LGraphId;
using morvik::alg_layered::graph::LLabelId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::alg_layered::importer::RuvGraphImporter;

// Keeps the import result and the arena it was written to together, because the ids handed out
// here are indexes into this store and mean nothing without it.
struct Imported {
    LGraphArena store;
    // Starts as an error, so an Imported that was never filled cannot be mistaken for a successful
    // import.
    std::expected<LGraphId, std::string> top = std::unexpected("not imported");

    // Throws std::bad_expected_access while top holds an error; a test that wants to look at the
    // error text reads top instead.
    LGraphId graph() const { return top.value(); }

    // Scans the table from index 0 and turns the first matching index into the id, so with several
    // records of the same origin the lowest one wins.
    template <class Id, class Records>
    static std::optional<Id> find(const Records& records, ip::Origin origin) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // A record without ORIGIN yields an empty optional, which equals no origin, so it is
            // passed over.
            if (records[i].properties.try_get(ip::ORIGIN) == origin) return morvik::graph::from_index<Id>(i);
        }
        return std::nullopt;
    }
    std::optional<LNodeId> node(morvik::graph::NodeId n) const { return find<LNodeId>(store.nodes, ip::Origin::node(n)); }
    // Searches the port table, while dummy() searches the node table for the same port origin; one
    // can find something where the other does not.
    std::optional<LPortId> port(morvik::graph::PortId p) const { return find<LPortId>(store.ports, ip::Origin::port(p)); }
    std::optional<LEdgeId> edge(morvik::graph::EdgeId e) const { return find<LEdgeId>(store.edges, ip::Origin::edge(e)); }
    std::optional<LLabelId> label(morvik::graph::LabelId l) const {
        return find<LLabelId>(store.labels, ip::Origin::label(l));
    }
    // The dummy node that stands for a port of the laid-out node.
    std::optional<LNodeId> dummy(morvik::graph::PortId p) const { return find<LNodeId>(store.nodes, ip::Origin::port(p)); }

    // Reads through a const store, so a graph without the entry gives an empty set and the entry
    // is not added by asking.
    morvik::graph::EnumSet<morvik::alg_layered::options_gen::GraphProperties> features(LGraphId g) const {
        return store.graph(g).properties.try_get(ip::GRAPH_PROPERTIES).value_or(
            morvik::graph::EnumSet<morvik::alg_layered::options_gen::GraphProperties>{});
    }
};

// Imports the level under the node (the root unless given).
inline Imported import_level(morvik::graph::RuvGraph& graph, std::optional<morvik::graph::NodeId> node = std::nullopt) {
    Imported out;
    RuvGraphImporter importer(graph);
    // A failed import is not raised here; the error stays in out.top and surfaces at the first
    // call of graph().
    out.top = importer.import_graph(node.value_or(graph.root), out.store);
    return out;
}

}  // namespace import_fixture
