#include "core/json/json_exporter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"

namespace morvik::core::json {

namespace js = ::morvik::json;

using graph::EdgeId;
using graph::LabelId;
using graph::NodeId;
using graph::PortId;
using graph::SectionId;

namespace {

constexpr std::string_view PREFIXES[4] = {"n", "p", "e", "s"};

js::Value point_value(const graph::KVector& p) {
    js::Object o;
    o.insert_or_assign("x", js::Value::from_double(p.x));
    o.insert_or_assign("y", js::Value::from_double(p.y));
    return o;
}

}  // namespace

std::string JsonExporter::assign_id(const std::optional<std::string>& identifier, Kind kind) {
    std::string text;
    if (identifier) {
        text = *identifier;
    } else {
        text = std::string(PREFIXES[kind]) + std::to_string(counters_[kind]);
        ++counters_[kind];
    }
    std::unordered_map<std::string, std::size_t>& used = used_[kind];
    auto [entry, is_new] = used.try_emplace(text, 1);
    if (is_new) return text;
    // Texts are only ever added, so the underscores already known taken after this text need not
    // be tried again: the work stays proportional to the identifiers written.
    std::size_t taken = entry->second;
    std::string candidate = text;
    candidate.append(taken, '_');
    while (used.contains(candidate)) {
        candidate += '_';
        ++taken;
    }
    entry->second = taken + 1;
    used.emplace(candidate, 1);
    return candidate;
}

namespace {

template <class Id>
std::optional<std::string>& id_slot(std::vector<std::optional<std::string>>& ids, Id id) {
    const std::size_t i = graph::to_index(id);
    if (i >= ids.size()) ids.resize(i + 1);
    return ids[i];
}

}  // namespace

const std::string& JsonExporter::node_id(const graph::RuvGraph& graph, NodeId node) {
    std::optional<std::string>& slot = id_slot(node_ids_, node);
    if (!slot) slot = assign_id(graph.node(node).identifier, NODES);
    return *slot;
}

const std::string& JsonExporter::port_id(const graph::RuvGraph& graph, PortId port) {
    std::optional<std::string>& slot = id_slot(port_ids_, port);
    if (!slot) slot = assign_id(graph.port(port).identifier, PORTS);
    return *slot;
}

const std::string& JsonExporter::section_id(const graph::RuvGraph& graph, SectionId section) {
    std::optional<std::string>& slot = id_slot(section_ids_, section);
    if (!slot) slot = assign_id(graph.section(section).identifier, SECTIONS);
    return *slot;
}

bool JsonExporter::is_written_option(std::string_view id) const {
    if (id == options_gen::SPACING_INDIVIDUAL.id()) return false;
    return !settings_.omit_unknown_layout_options || registry_.option_by_suffix(id) != nullptr;
}

void JsonExporter::transform_properties(const graph::PropertyMap& properties, js::Object& object) const {
    if (properties.empty()) return;
    js::Object options;
    for (const graph::PropertyMap::Entry& entry : properties.raw_entries()) {
        const std::string_view id = graph::key_text(entry.key);
        if (!is_written_option(id)) continue;
        options.insert_or_assign(std::string(id), js::Value(entry.value->to_java_string()));
    }
    object.insert_or_assign("layoutOptions", std::move(options));
}

void JsonExporter::transfer_shape_layout(js::Object& object, double x, double y, double width, double height) const {
    if (!settings_.omit_layout) {
        if (!(settings_.omit_zero_positions && x == 0.0)) object.insert_or_assign("x", js::Value::from_double(x));
        if (!(settings_.omit_zero_positions && y == 0.0)) object.insert_or_assign("y", js::Value::from_double(y));
    }
    if (!(settings_.omit_zero_dimension && width == 0.0)) object.insert_or_assign("width", js::Value::from_double(width));
    if (!(settings_.omit_zero_dimension && height == 0.0)) object.insert_or_assign("height", js::Value::from_double(height));
}

js::Value JsonExporter::export_graph(const graph::RuvGraph& graph) {
    node_ids_.resize(std::max(node_ids_.size(), graph.nodes.size()));
    port_ids_.resize(std::max(port_ids_.size(), graph.ports.size()));
    section_ids_.resize(std::max(section_ids_.size(), graph.sections.size()));
    js::Value root = transform_node(graph, graph.root);
    transform_edges(graph, graph.root, root);
    return root;
}

js::Value JsonExporter::transform_node(const graph::RuvGraph& graph, NodeId node) {
    // Identifiers in depth-first pre-order, each node's ports right after the node.
    std::vector<NodeId> order;
    std::vector<NodeId> stack{node};
    while (!stack.empty()) {
        const NodeId n = stack.back();
        stack.pop_back();
        order.push_back(n);
        const graph::RuvNode& record = graph.node(n);
        id_slot(node_ids_, n) = assign_id(record.identifier, NODES);
        for (PortId port : record.ports) id_slot(port_ids_, port) = assign_id(graph.port(port).identifier, PORTS);
        for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) stack.push_back(*it);
    }

    // Objects built from the bottom up, so that every child's object is complete before its parent's.
    // Each node's place in the order, by node index.
    std::vector<std::size_t> position(graph.nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i) position[graph::to_index(order[i])] = i;
    std::vector<js::Value> built(order.size());
    for (std::size_t i = order.size(); i-- > 0;) {
        const NodeId n = order[i];
        const graph::RuvNode& record = graph.node(n);
        js::Object object;
        object.insert_or_assign("id", js::Value(*node_ids_[graph::to_index(n)]));
        if (!record.labels.empty()) {
            js::Array labels;
            labels.reserve(record.labels.size());
            for (LabelId label : record.labels) labels.push_back(transform_label(graph, label));
            object.insert_or_assign("labels", std::move(labels));
        }
        if (!record.ports.empty()) {
            js::Array ports;
            ports.reserve(record.ports.size());
            for (PortId port : record.ports) ports.push_back(transform_port(graph, port));
            object.insert_or_assign("ports", std::move(ports));
        }
        if (!record.children.empty()) {
            js::Array children;
            children.reserve(record.children.size());
            for (NodeId child : record.children) children.push_back(std::move(built[position[graph::to_index(child)]]));
            object.insert_or_assign("children", std::move(children));
        }
        transform_properties(record.properties, object);
        if (const graph::IndividualSpacings* individual = record.properties.find(options_gen::SPACING_INDIVIDUAL);
            individual != nullptr && !individual->properties.empty()) {
            js::Object spacings;
            for (const graph::PropertyMap::Entry& entry : individual->properties.raw_entries()) {
                const std::string_view id = graph::key_text(entry.key);
                if (settings_.omit_unknown_layout_options && registry_.option_by_suffix(id) == nullptr) continue;
                spacings.insert_or_assign(std::string(id), js::Value(entry.value->to_java_string()));
            }
            object.insert_or_assign("individualSpacings", std::move(spacings));
        }
        transfer_shape_layout(object, record.x, record.y, record.width, record.height);
        built[i] = std::move(object);
    }
    return std::move(built[0]);
}

js::Value JsonExporter::transform_port(const graph::RuvGraph& graph, PortId port) {
    const graph::RuvPort& record = graph.port(port);
    js::Object object;
    object.insert_or_assign("id", js::Value(port_id(graph, port)));
    if (!record.labels.empty()) {
        js::Array labels;
        labels.reserve(record.labels.size());
        for (LabelId label : record.labels) labels.push_back(transform_label(graph, label));
        object.insert_or_assign("labels", std::move(labels));
    }
    transform_properties(record.properties, object);
    transfer_shape_layout(object, record.x, record.y, record.width, record.height);
    return object;
}

js::Value JsonExporter::transform_label(const graph::RuvGraph& graph, LabelId label) {
    const graph::RuvLabel& record = graph.label(label);
    js::Object object;
    object.insert_or_assign("text", js::Value(record.text));
    if (record.identifier && !record.identifier->empty()) object.insert_or_assign("id", js::Value(*record.identifier));
    transform_properties(record.properties, object);
    transfer_shape_layout(object, record.x, record.y, record.width, record.height);
    return object;
}

std::string JsonExporter::shape_id(const graph::RuvGraph& graph, graph::ShapeId shape) const {
    if (shape.is_port()) {
        const std::size_t i = graph::to_index(shape.as_port());
        if (i < port_ids_.size() && port_ids_[i]) return *port_ids_[i];
        return graph.port(shape.as_port()).identifier.value_or("");
    }
    const std::size_t i = graph::to_index(shape.as_node());
    if (i < node_ids_.size() && node_ids_[i]) return *node_ids_[i];
    return graph.node(shape.as_node()).identifier.value_or("");
}

void JsonExporter::transform_edges(const graph::RuvGraph& graph, NodeId node, js::Value& node_object) {
    struct Pending {
        NodeId node;
        js::Value* object;
    };
    std::vector<Pending> stack{{node, &node_object}};
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        js::Object* object = next.object->as_object();
        if (object == nullptr) continue;
        const graph::RuvNode& record = graph.node(next.node);
        js::Array edges;
        edges.reserve(record.contained_edges.size());
        for (EdgeId edge : record.contained_edges) edges.push_back(transform_edge(graph, edge));
        if (next.node == graph.root) {
            // An edge whose ends all lie on the root (a self loop of the root) has no containing
            // node; it is written under the root, after the root's own edges, so that no edge is lost.
            for (std::size_t i = 0; i < graph.edges.size(); ++i) {
                const EdgeId edge = graph::from_index<EdgeId>(i);
                if (!graph.edge(edge).containing_node) edges.push_back(transform_edge(graph, edge));
            }
        }
        if (!edges.empty()) object->insert_or_assign("edges", std::move(edges));
        js::Value* children_value = object->find("children");
        js::Array* children = children_value != nullptr ? children_value->as_array() : nullptr;
        if (children == nullptr) continue;
        const std::size_t n = std::min(children->size(), record.children.size());
        for (std::size_t i = n; i-- > 0;) stack.push_back({record.children[i], &(*children)[i]});
    }
}

js::Value JsonExporter::transform_edge(const graph::RuvGraph& graph, EdgeId edge) {
    const graph::RuvEdge& record = graph.edge(edge);
    js::Object object;
    object.insert_or_assign("id", js::Value(assign_id(record.identifier, EDGES)));
    js::Array sources;
    sources.reserve(record.sources.size());
    for (graph::ShapeId shape : record.sources) sources.push_back(js::Value(shape_id(graph, shape)));
    object.insert_or_assign("sources", std::move(sources));
    js::Array targets;
    targets.reserve(record.targets.size());
    for (graph::ShapeId shape : record.targets) targets.push_back(js::Value(shape_id(graph, shape)));
    object.insert_or_assign("targets", std::move(targets));
    if (!record.labels.empty()) {
        js::Array labels;
        for (LabelId label : record.labels) labels.push_back(transform_label(graph, label));
        object.insert_or_assign("labels", std::move(labels));
    }
    if (!settings_.omit_layout) {
        // All sections of the edge get their identifiers first, so that links to later sections
        // of the same edge name the identifiers those sections are written with.
        for (SectionId section : record.sections) section_id(graph, section);
        if (!record.sections.empty()) {
            js::Array sections;
            sections.reserve(record.sections.size());
            for (SectionId section : record.sections) sections.push_back(transform_section(graph, section));
            object.insert_or_assign("sections", std::move(sections));
        }
        if (const graph::KVectorChain* junctions = record.properties.find(options_gen::JUNCTION_POINTS);
            junctions != nullptr && !junctions->empty()) {
            js::Array points;
            for (const graph::KVector& p : *junctions) points.push_back(point_value(p));
            object.insert_or_assign("junctionPoints", std::move(points));
        }
    }
    transform_properties(record.properties, object);
    return object;
}

js::Value JsonExporter::transform_section(const graph::RuvGraph& graph, SectionId section) {
    const graph::RuvEdgeSection& record = graph.section(section);
    js::Object object;
    object.insert_or_assign("id", js::Value(section_id(graph, section)));
    object.insert_or_assign("startPoint", point_value(record.start));
    object.insert_or_assign("endPoint", point_value(record.end));
    if (!settings_.omit_layout && !record.bend_points.empty()) {
        js::Array bends;
        bends.reserve(record.bend_points.size());
        for (const graph::KVector& p : record.bend_points) bends.push_back(point_value(p));
        object.insert_or_assign("bendPoints", std::move(bends));
    }
    if (record.incoming_shape) object.insert_or_assign("incomingShape", js::Value(shape_id(graph, *record.incoming_shape)));
    if (record.outgoing_shape) object.insert_or_assign("outgoingShape", js::Value(shape_id(graph, *record.outgoing_shape)));
    if (!record.incoming_sections.empty()) {
        js::Array links;
        for (SectionId s : record.incoming_sections) links.push_back(js::Value(section_id(graph, s)));
        object.insert_or_assign("incomingSections", std::move(links));
    }
    if (!record.outgoing_sections.empty()) {
        js::Array links;
        for (SectionId s : record.outgoing_sections) links.push_back(js::Value(section_id(graph, s)));
        object.insert_or_assign("outgoingSections", std::move(links));
    }
    transform_properties(record.properties, object);
    return object;
}

}  // namespace morvik::core::json
