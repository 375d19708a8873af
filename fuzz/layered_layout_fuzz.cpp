// Turns bytes into layered layout runs: a graph of up to 60 nodes and 150 edges (cycles,
// parallel edges and self-loops, ports, layer constraints, zero and huge sizes) with options drawn
// from a table (direction, congruency, spacings including 0 and negative ones, thoroughness, seed,
// components, ids, edge routing), laid out by Ruv::layout_json on an engine made by create_ruv.
// Bytes left after the edges may nest the nodes into one another and lay all levels out together
// (INCLUDE_CHILDREN), the edges then crossing levels, with port constraints, inside self loops and
// crossing minimization NONE on the compound nodes.
// What must hold for every input:
// - the call returns a laid-out graph or a message, never crashes, hangs or aborts;
// - a laid-out graph whose numbers all stay moderate has finite coordinates everywhere and exactly
//   one section per edge. (Huge sizes and spacings may overflow the single-precision positions of
//   the layered algorithm; those runs need only finish.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.hpp"
#include "create_ruv.hpp"
#include "json/value.hpp"

namespace {

using morvik::fuzzing::check;
using morvik::fuzzing::Bytes;

constexpr const char* SIZES[] = {"30", "0", "10", "45.5", "1", "200", "1e6", "1e300"};
constexpr bool MODERATE_SIZE[] = {true, true, true, true, true, true, true, false};
constexpr const char* SPACINGS[] = {"20", "0", "-5", "10", "0.1", "NaN", "1e300", "-1e308"};
constexpr bool MODERATE_SPACING[] = {true, true, true, true, true, false, false, false};
constexpr const char* SPACING_KEYS[] = {"spacing.nodeNode", "spacing.nodeNodeBetweenLayers",
                                        "spacing.edgeEdgeBetweenLayers", "spacing.edgeNodeBetweenLayers",
                                        "spacing.edgeEdge", "spacing.edgeNode"};
constexpr const char* DIRECTIONS[] = {"UNDEFINED", "RIGHT", "LEFT", "DOWN", "UP"};
constexpr const char* CONGRUENCY[] = {"READING_DIRECTION", "ROTATION"};
constexpr const char* THOROUGHNESS[] = {"7", "0", "1", "100", "-3"};
constexpr const char* SEEDS[] = {"1", "0", "-1", "123456789"};
constexpr const char* BOOLEANS[] = {"true", "false"};
constexpr const char* ROUTINGS[] = {"ORTHOGONAL", "UNDEFINED", "POLYLINE", "SPLINES"};
constexpr const char* LAYER_CONSTRAINTS[] = {"NONE", "FIRST", "LAST", "FIRST_SEPARATE", "LAST_SEPARATE"};
constexpr const char* PORT_CONSTRAINTS[] = {"UNDEFINED", "FREE", "FIXED_SIDE", "FIXED_ORDER", "FIXED_RATIO",
                                            "FIXED_POS"};

template <std::size_t N>
const char* choose(Bytes& in, const char* const (&table)[N]) {
    return table[in.pick(N)];
}

struct Document {
    std::string text;
    bool moderate = true;
    bool nested = false;
    std::size_t edges = 0;
};

Document make_document(Bytes& in) {
    Document doc;
    std::string options;
    auto option = [&](const std::string& key, const std::string& value) {
        if (!options.empty()) options += ",";
        options += "\"" + key + "\":\"" + value + "\"";
    };
    const std::uint8_t present = in.next();
    if (present & 1) option("org.vedidiz.ruv.direction", choose(in, DIRECTIONS));
    if (present & 2) option("directionCongruency", choose(in, CONGRUENCY));
    if (present & 4) {
        const std::size_t key = in.pick(std::size(SPACING_KEYS));
        const std::size_t value = in.pick(std::size(SPACINGS));
        option(SPACING_KEYS[key], SPACINGS[value]);
        doc.moderate = doc.moderate && MODERATE_SPACING[value];
    }
    if (present & 8) option("thoroughness", choose(in, THOROUGHNESS));
    if (present & 16) option("randomSeed", choose(in, SEEDS));
    if (present & 32) option("separateConnectedComponents", choose(in, BOOLEANS));
    if (present & 64) option("generatePositionAndLayerIds", choose(in, BOOLEANS));
    if (present & 128) option("org.vedidiz.ruv.edgeRouting", choose(in, ROUTINGS));

    const std::size_t nodes = 1 + in.pick(60);
    // Per node: its text up to its options, and its option entries.
    std::string head[60];
    std::string node_options[60];
    std::size_t ports_total = 0;
    std::size_t port_of_node[60][2] = {};
    std::size_t ports_of_node[60] = {};
    for (std::size_t i = 0; i < nodes; ++i) {
        const std::size_t w = in.pick(std::size(SIZES));
        const std::size_t h = in.pick(std::size(SIZES));
        doc.moderate = doc.moderate && MODERATE_SIZE[w] && MODERATE_SIZE[h];
        std::string& children = head[i];
        children += "{\"id\":\"n" + std::to_string(i) + "\",\"width\":" + SIZES[w] + ",\"height\":" + SIZES[h];
        const std::uint8_t features = in.next();
        const std::size_t port_count = features % 3;
        if (port_count > 0) {
            children += ",\"ports\":[";
            for (std::size_t k = 0; k < port_count; ++k) {
                if (k > 0) children += ",";
                children += "{\"id\":\"p" + std::to_string(ports_total) + "\",\"width\":4,\"height\":4}";
                port_of_node[i][k] = ports_total++;
            }
            children += "]";
            ports_of_node[i] = port_count;
        }
        if (features & 4) {
            node_options[i] = std::string("\"layering.layerConstraint\":\"") + choose(in, LAYER_CONSTRAINTS) + "\"";
        }
    }
    // An edge end: a node, or one of its ports.
    auto end = [&](std::size_t node) {
        const std::size_t k = in.pick(ports_of_node[node] + 1);
        if (k == 0) return "n" + std::to_string(node);
        return "p" + std::to_string(port_of_node[node][k - 1]);
    };
    const std::size_t edges = in.pick(151);
    std::string edge_list;
    for (std::size_t e = 0; e < edges; ++e) {
        const std::size_t s = in.pick(nodes);
        const std::size_t t = in.pick(nodes);
        if (e > 0) edge_list += ",";
        edge_list += "{\"id\":\"e" + std::to_string(e) + "\",\"sources\":[\"" + end(s) + "\"],\"targets\":[\"" +
                     end(t) + "\"]}";
    }
    doc.edges = edges;

    // Nesting: each node after the first under the root or under an earlier node.
    const std::uint8_t nest = in.next();
    std::size_t parent[60] = {};  // 0 for the root, else the parent's index + 1
    if (nest & 1) {
        doc.nested = true;
        option("hierarchyHandling", "INCLUDE_CHILDREN");
        if (nest & 2) option("crossingMinimization.strategy", "NONE");
        for (std::size_t i = 1; i < nodes; ++i) parent[i] = in.pick(i + 1);
    }
    bool compound[60] = {};
    for (std::size_t i = 1; i < nodes; ++i) {
        if (parent[i] > 0) compound[parent[i] - 1] = true;
    }
    // Children come after their parent, so building the texts from the last node backwards finds
    // every child's text ready.
    std::string text_of[60];
    std::string inner[60];
    for (std::size_t k = nodes; k-- > 0;) {
        std::string entries = node_options[k];
        auto entry = [&](const std::string& key, const std::string& value) {
            if (!entries.empty()) entries += ",";
            entries += "\"" + key + "\":\"" + value + "\"";
        };
        if (compound[k]) {
            entry("hierarchyHandling", "INCLUDE_CHILDREN");
            if (nest & 2) entry("crossingMinimization.strategy", "NONE");
            if (nest & 4) entry("insideSelfLoops.activate", "true");
            if (nest & 8) entry("portConstraints", choose(in, PORT_CONSTRAINTS));
            if (nest & 16) entry("mergeHierarchyEdges", "false");
        }
        std::string text = head[k];
        if (!entries.empty()) text += ",\"layoutOptions\":{" + entries + "}";
        if (!inner[k].empty()) text += ",\"children\":[" + inner[k] + "]";
        text += "}";
        std::string& siblings = parent[k] == 0 ? text_of[0] : inner[parent[k] - 1];
        siblings = siblings.empty() ? text : text + "," + siblings;
    }
    if (doc.nested && (nest & 32)) option("org.vedidiz.ruv.layered.unnecessaryBendpoints", "true");
    doc.text = "{\"id\":\"root\",\"layoutOptions\":{" + options + "},\"children\":[" + text_of[0] +
               "],\"edges\":[" + edge_list + "]}";
    return doc;
}

bool finite_number(const morvik::json::Value* v) {
    return v != nullptr && v->as_number() != nullptr && std::isfinite(v->as_number()->to_double());
}

bool finite_point(const morvik::json::Value* p) {
    return p != nullptr && finite_number(p->find("x")) && finite_number(p->find("y"));
}

void check_layout(const morvik::json::Value& graph, std::size_t edges) {
    const morvik::json::Value* children = graph.find("children");
    check(children != nullptr && children->as_array() != nullptr);
    for (const morvik::json::Value& child : *children->as_array()) check(finite_point(&child));
    const morvik::json::Value* edge_list = graph.find("edges");
    if (edge_list == nullptr) {  // an empty edge list is not written
        check(edges == 0);
        return;
    }
    check(edge_list->as_array() != nullptr && edge_list->as_array()->size() == edges);
    for (const morvik::json::Value& edge : *edge_list->as_array()) {
        const morvik::json::Value* sections = edge.find("sections");
        check(sections != nullptr && sections->as_array() != nullptr && sections->as_array()->size() == 1);
        const morvik::json::Value& section = sections->as_array()->front();
        check(finite_point(section.find("startPoint")) && finite_point(section.find("endPoint")));
        if (const morvik::json::Value* bends = section.find("bendPoints")) {
            check(bends->as_array() != nullptr);
            for (const morvik::json::Value& bend : *bends->as_array()) check(finite_point(&bend));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const morvik::core::Ruv engine = morvik::create_ruv();
    Bytes in(data, size);
    const Document doc = make_document(in);
    auto laid_out = engine.layout_json(doc.text);
    if (!laid_out) {
        check(!laid_out.error().empty());
        return 0;
    }
    // Edges between levels are written under the node that contains them; check the flat ones.
    if (doc.moderate && !doc.nested) check_layout(*laid_out, doc.edges);
    return 0;
}
