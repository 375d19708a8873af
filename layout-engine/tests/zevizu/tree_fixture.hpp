// Shared builder of small tree-algorithm graphs: named nodes with sizes, edges linked into both node
// lists and the graph, and readers that give node lists back as names.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/options_gen/core_options.hpp"

namespace tree_fixture {

namespace zg = morvik::alg_zevizu::graph;
namespace zo = morvik::alg_zevizu::options;
namespace core_opt = morvik::core::options_gen;
using zg::TArena;
using zg::TEdgeId;
using zg::TGraph;
using zg::TNode;
using zg::TNodeId;

struct TreeBuilder {
    TArena arena;
    TGraph graph;
    std::map<std::string, TNodeId> by_name;

    // A node numbered by its position, labelled with its name.
    TNodeId node(const std::string& name, double width = 10.0, double height = 10.0) {
        const TNodeId n = arena.create_node(static_cast<std::int32_t>(graph.nodes.size()), name);
        arena.node(n).size = {width, height};
        graph.nodes.push_back(n);
        by_name[name] = n;
        return n;
    }
    // An edge linked like the importer links it.
    TEdgeId edge(const std::string& source, const std::string& target) {
        const TEdgeId e = arena.create_edge(by_name.at(source), by_name.at(target));
        graph.edges.push_back(e);
        arena.node(by_name.at(source)).outgoing.push_back(e);
        arena.node(by_name.at(target)).incoming.push_back(e);
        return e;
    }
    TNode& operator[](const std::string& name) { return arena.node(by_name.at(name)); }

    std::string names(const std::vector<TNodeId>& nodes) const {
        std::string out;
        for (TNodeId n : nodes) {
            if (!out.empty()) out += ",";
            out += arena.node(n).label;
        }
        return out;
    }
    std::string children(const std::string& name) const { return names(arena.children(by_name.at(name))); }
    std::string edges(const std::vector<TEdgeId>& list) const {
        std::string out;
        for (TEdgeId e : list) {
            if (!out.empty()) out += " ";
            out += arena.edge_string(e);
        }
        return out;
    }
    std::int32_t level(const std::string& name) { return (*this)[name].properties.get(zo::TREE_LEVEL); }
    template <class T>
    void set(const morvik::graph::Property<T>& key, std::type_identity_t<T> value) {
        graph.properties.set(key, value);
    }
};

}  // namespace tree_fixture
