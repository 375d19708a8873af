#include "core/json/json_exporter.hpp"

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
    // Texts are only ever added, so the underscores already found taken for a starting text need
    // not be tried again: the work stays proportional to the identifiers written.
    std::size_t& tried = underscores_tried_[kind][text];
    std::string candidate = text;
    candidate.append(tried, '_');
    while (used_[kind].contains(candidate)) {
        candidate += '_';
        ++tried;
    }
    ++tried;
    used_[kind].insert(candidate);
    return candidate;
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
        node_ids_.insert_or_assign(n, assign_id(record.identifier, NODES));
        for (PortId port : record.ports) port_ids_.insert_or_assign(port, assign_id(graph.port(port).identifier, PORTS));
        for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) stack.push_back(*it);
    }

    // Objects built from the bottom up, so that every child's object is complete before its parent's.
    std::unordered_map<NodeId, std::size_t> position;
    for (std::size_t i = 0; i < order.size(); ++i) position.emplace(order[i], i);
    std::vector<js::Value> built(order.size());
    for (std::size_t i = order.size(); i-- > 0;) {
        const NodeId n = order[i];
        const graph::RuvNode& record = graph.node(n);
        js::Object object;
        object.insert_or_assign("id", js::Value(node_ids_.at(n)));
        if (!record.labels.empty()) {
            js::Array labels;
            for (LabelId label : record.labels) labels.push_back(transform_label(graph, label));
            object.insert_or_assign("labels", std::move(labels));
        }
        if (!record.ports.empty()) {
            js::Array ports;
            for (PortId port : record.ports) ports.push_back(transform_port(graph, port));
            object.insert_or_assign("ports", std::move(ports));
        }
        if (!record.children.empty()) {
            js::Array children;
            for (NodeId child : record.children) children.push_back(std::move(built[position.at(child)]));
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
    auto known = port_ids_.find(port);
    if (known == port_ids_.end()) known = port_ids_.insert_or_assign(port, assign_id(record.identifier, PORTS)).first;
    js::Object object;
    object.insert_or_assign("id", js::Value(known->second));
    if (!record.labels.empty()) {
        js::Array labels;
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
        if (auto it = port_ids_.find(shape.as_port()); it != port_ids_.end()) return it->second;
        return graph.port(shape.as_port()).identifier.value_or("");
    }
    if (auto it = node_ids_.find(shape.as_node()); it != node_ids_.end()) return it->second;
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
    for (graph::ShapeId shape : record.sources) sources.push_back(js::Value(shape_id(graph, shape)));
    object.insert_or_assign("sources", std::move(sources));
    js::Array targets;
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
        for (SectionId section : record.sections) {
            if (!section_ids_.contains(section)) section_ids_.emplace(section, assign_id(graph.section(section).identifier, SECTIONS));
        }
        if (!record.sections.empty()) {
            js::Array sections;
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
    auto section_id = [&](SectionId s) -> const std::string& {
        auto it = section_ids_.find(s);
        if (it == section_ids_.end()) it = section_ids_.emplace(s, assign_id(graph.section(s).identifier, SECTIONS)).first;
        return it->second;
    };
    js::Object object;
    object.insert_or_assign("id", js::Value(section_id(section)));
    object.insert_or_assign("startPoint", point_value(record.start));
    object.insert_or_assign("endPoint", point_value(record.end));
    if (!settings_.omit_layout && !record.bend_points.empty()) {
        js::Array bends;
        for (const graph::KVector& p : record.bend_points) bends.push_back(point_value(p));
        object.insert_or_assign("bendPoints", std::move(bends));
    }
    if (record.incoming_shape) object.insert_or_assign("incomingShape", js::Value(shape_id(graph, *record.incoming_shape)));
    if (record.outgoing_shape) object.insert_or_assign("outgoingShape", js::Value(shape_id(graph, *record.outgoing_shape)));
    if (!record.incoming_sections.empty()) {
        js::Array links;
        for (SectionId s : record.incoming_sections) links.push_back(js::Value(section_id(s)));
        object.insert_or_assign("incomingSections", std::move(links));
    }
    if (!record.outgoing_sections.empty()) {
        js::Array links;
        for (SectionId s : record.outgoing_sections) links.push_back(js::Value(section_id(s)));
        object.insert_or_assign("outgoingSections", std::move(links));
    }
    transform_properties(record.properties, object);
    return object;
}

}  // namespace morvik::core::json
