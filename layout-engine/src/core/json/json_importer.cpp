#include "core/json/json_importer.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "core/json/json_ids.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::core::json {

namespace js = ::morvik::json;

using graph::EdgeId;
using graph::NodeId;
using graph::PortId;
using graph::SectionId;
using graph::ShapeId;

namespace {

// A coordinate or size: only a JSON number takes effect, a non-finite one as 0.
void read_number(const js::Object& object, std::string_view key, double& field) {
    const js::Value* v = object.find(key);
    if (v == nullptr) return;
    const js::Number* n = v->as_number();
    if (n == nullptr) return;
    const double d = n->to_double();
    field = std::isfinite(d) ? d : 0.0;
}

template <class Element>
void read_shape(const js::Object& object, Element& element) {
    read_number(object, "x", element.x);
    read_number(object, "y", element.y);
    read_number(object, "width", element.width);
    read_number(object, "height", element.height);
}

graph::KVector read_point(const js::Object& object) {
    graph::KVector p;
    read_number(object, "x", p.x);
    read_number(object, "y", p.y);
    return p;
}

const js::Array* array_at(const js::Object& object, std::string_view key) {
    const js::Value* v = object.find(key);
    return v != nullptr ? v->as_array() : nullptr;
}

void read_bend_points(const js::Array* array, std::vector<graph::KVector>& out) {
    if (array == nullptr) return;
    for (const js::Value& element : *array) {
        if (const js::Object* point = element.as_object()) out.push_back(read_point(*point));
    }
}

// Moves a just-read edge from the node that declared it to its best container (none when all its
// ends are the root). The edge is the last entry of the declaring node's contained edges, so it is
// taken off the back: searching the list would make long edge lists quadratic.
void move_to_best_container(graph::RuvGraph& graph, EdgeId edge) {
    const std::optional<NodeId> best = graph.find_best_edge_containment(edge);
    const std::optional<NodeId> current = graph.edge(edge).containing_node;
    if (best == current) return;
    if (current) {
        std::vector<EdgeId>& declared = graph.node(*current).contained_edges;
        if (declared.empty() || declared.back() != edge) {
            graph.update_containment(edge);
            return;
        }
        declared.pop_back();
    }
    graph.edge(edge).containing_node = best;
    if (best) graph.node(*best).contained_edges.push_back(edge);
}

}  // namespace

std::expected<graph::RuvGraph, std::string> JsonImporter::import_graph(const js::Value& document) {
    const js::Object* root = document.as_object();
    if (root == nullptr) return std::unexpected("graph must be a JSON object");
    graph::RuvGraph graph;
    if (auto filled = fill_node(graph, graph.root, *root); !filled) return std::unexpected(std::move(filled.error()));
    if (auto edges = transform_edges(graph, graph.root, *root); !edges) return std::unexpected(std::move(edges.error()));
    return graph;
}

std::expected<void, std::string> JsonImporter::fill_node(graph::RuvGraph& graph, NodeId node, const js::Object& object) {
    if (auto self = fill_node_self(graph, node, object); !self) return self;

    // Child objects still to be created, each under its parent; the top of the stack comes next,
    // so that nodes are created in depth-first pre-order.
    struct Pending {
        NodeId parent;
        const js::Object* object;
    };
    std::vector<Pending> stack;
    auto push_children = [&](NodeId parent, const js::Object& obj) {
        const js::Array* children = array_at(obj, "children");
        if (children == nullptr) return;
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            if (const js::Object* child = it->as_object()) stack.push_back({parent, child});
        }
    };
    push_children(node, object);
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const NodeId child = graph.create_node(next.parent);
        if (auto self = fill_node_self(graph, child, *next.object); !self) return self;
        push_children(child, *next.object);
    }
    return {};
}

std::expected<void, std::string> JsonImporter::fill_node_self(graph::RuvGraph& graph, NodeId node,
                                                              const js::Object& object) {
    auto id = require_id(object);
    if (!id) return std::unexpected(std::move(id.error()));
    node_map_.insert_or_assign(*id, node);
    graph.node(node).identifier = std::move(*id);

    transform_properties(graph.node(node).properties, object);

    if (const js::Value* spacings = object.find("individualSpacings")) {
        if (const js::Object* entries = spacings->as_object()) {
            graph::PropertyMap& props = graph.node(node).properties;
            graph::IndividualSpacings individual =
                props.try_get(options_gen::SPACING_INDIVIDUAL).value_or(graph::IndividualSpacings{});
            transform_option_entries(individual.properties, *entries);
            props.set(options_gen::SPACING_INDIVIDUAL, std::move(individual));
        }
    }

    read_shape(object, graph.node(node));

    if (const js::Array* ports = array_at(object, "ports")) {
        for (const js::Value& element : *ports) {
            const js::Object* port_object = element.as_object();
            if (port_object == nullptr) continue;
            const PortId port = graph.create_port(node);
            auto port_id = require_id(*port_object);
            if (!port_id) return std::unexpected(std::move(port_id.error()));
            port_map_.insert_or_assign(*port_id, port);
            graph.port(port).identifier = std::move(*port_id);
            transform_properties(graph.port(port).properties, *port_object);
            read_shape(*port_object, graph.port(port));
            transform_labels(graph, graph::LabelParent::port(port), *port_object);
        }
    }

    transform_labels(graph, graph::LabelParent::node(node), object);
    return {};
}

void JsonImporter::transform_labels(graph::RuvGraph& graph, graph::LabelParent parent, const js::Object& object) {
    const js::Array* labels = array_at(object, "labels");
    if (labels == nullptr) return;
    for (const js::Value& element : *labels) {
        const js::Object* label_object = element.as_object();
        if (label_object == nullptr) continue;
        const js::Value* text_value = label_object->find("text");
        const std::string* text = text_value != nullptr ? text_value->as_string() : nullptr;
        const graph::LabelId label = graph.create_label(text != nullptr ? std::string_view(*text) : std::string_view(), parent);
        if (const js::Value* id = label_object->find("id")) graph.label(label).identifier = id_string(*id);
        transform_properties(graph.label(label).properties, *label_object);
        read_shape(*label_object, graph.label(label));
    }
}

void JsonImporter::transform_properties(graph::PropertyMap& properties, const js::Object& object) const {
    const js::Value* options = object.find("layoutOptions");
    if (options == nullptr) options = object.find("properties");
    if (options == nullptr) return;
    if (const js::Object* entries = options->as_object()) transform_option_entries(properties, *entries);
}

void JsonImporter::transform_option_entries(graph::PropertyMap& properties, const js::Object& options) const {
    for (js::MemberRef member : options) {
        const std::string text = json_value_to_string(member.value);
        const data::OptionData* option = registry_.option_by_suffix(member.key);
        if (option == nullptr) continue;
        std::unique_ptr<graph::PropValue> value = option->parse_value(text);
        if (value == nullptr) continue;
        properties.set_by_id(option->id, std::move(value));
    }
}

std::optional<ShapeId> JsonImporter::find_shape(const std::string& id) const {
    if (auto n = node_map_.find(id); n != node_map_.end()) return ShapeId::node(n->second);
    if (auto p = port_map_.find(id); p != port_map_.end()) return ShapeId::port(p->second);
    return std::nullopt;
}

std::expected<void, std::string> JsonImporter::transform_edges(graph::RuvGraph& graph, NodeId node,
                                                               const js::Object& object) {
    struct Pending {
        NodeId node;
        const js::Object* object;
    };
    std::vector<Pending> stack{{node, &object}};
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        if (const js::Array* edges = array_at(*next.object, "edges")) {
            for (const js::Value& element : *edges) {
                if (const js::Object* edge_object = element.as_object()) {
                    if (auto edge = transform_edge(graph, next.node, *edge_object); !edge) return edge;
                }
            }
        }
        const js::Array* children = array_at(*next.object, "children");
        if (children == nullptr) continue;
        std::vector<const js::Object*> child_objects;
        for (const js::Value& element : *children) {
            if (const js::Object* child = element.as_object()) child_objects.push_back(child);
        }
        const std::vector<NodeId>& child_nodes = graph.node(next.node).children;
        if (child_objects.size() > child_nodes.size()) return std::unexpected("internal error: child count mismatch");
        for (std::size_t i = child_objects.size(); i-- > 0;) stack.push_back({child_nodes[i], child_objects[i]});
    }
    return {};
}

std::expected<void, std::string> JsonImporter::transform_edge(graph::RuvGraph& graph, NodeId node,
                                                              const js::Object& object) {
    const EdgeId edge = graph.create_edge(node);
    auto id = require_id(object);
    if (!id) return std::unexpected(std::move(id.error()));
    graph.edge(edge).identifier = *id;

    if (object.contains("sources") || object.contains("targets")) {
        // Sections form.
        auto add_ends = [&](std::string_view key, bool sources, std::string_view no_text) -> std::expected<void, std::string> {
            const js::Array* ends = array_at(object, key);
            if (ends == nullptr) return {};
            for (const js::Value& element : *ends) {
                std::optional<std::string> ref = id_string(element);
                if (!ref) return std::unexpected(std::string(no_text));
                std::optional<ShapeId> shape = find_shape(*ref);
                if (!shape) return std::unexpected("Referenced shape does not exist: " + *ref);
                if (sources) {
                    graph.add_edge_source(edge, *shape);
                } else {
                    graph.add_edge_target(edge, *shape);
                }
            }
            return {};
        };
        if (auto r = add_ends("sources", true, "edge source id must be string or number"); !r) return r;
        if (auto r = add_ends("targets", false, "edge target id must be string or number"); !r) return r;
        if (graph.edge(edge).sources.empty() || graph.edge(edge).targets.empty()) {
            return std::unexpected("An edge must have at least one source and one target (edge id: '" + *id + "').");
        }
        transform_properties(graph.edge(edge).properties, object);

        if (const js::Array* sections = array_at(object, "sections")) {
            std::unordered_map<std::string, SectionId> section_map;
            struct Link {
                SectionId section;
                std::string ref;
            };
            std::vector<Link> incoming_links;
            std::vector<Link> outgoing_links;
            for (const js::Value& element : *sections) {
                const js::Object* section_object = element.as_object();
                if (section_object == nullptr) continue;
                const SectionId section = graph.create_section(edge);
                auto section_id = require_id(*section_object);
                if (!section_id) return std::unexpected(std::move(section_id.error()));
                section_map.insert_or_assign(*section_id, section);
                graph.section(section).identifier = std::move(*section_id);

                const js::Value* start = section_object->find("startPoint");
                if (start == nullptr || !start->is_object()) return std::unexpected("All edge sections need a start point.");
                const js::Value* end = section_object->find("endPoint");
                if (end == nullptr || !end->is_object()) return std::unexpected("All edge sections need an end point.");
                graph.section(section).start = read_point(*start->as_object());
                graph.section(section).end = read_point(*end->as_object());
                read_bend_points(array_at(*section_object, "bendPoints"), graph.section(section).bend_points);

                auto read_shape_ref = [&](std::string_view key, std::optional<ShapeId>& field) -> std::expected<void, std::string> {
                    const js::Value* v = section_object->find(key);
                    if (v == nullptr) return {};
                    const std::string* ref = v->as_string();
                    if (ref == nullptr) return {};
                    std::optional<ShapeId> shape = find_shape(*ref);
                    if (!shape) return std::unexpected("Referenced shape does not exist: " + *ref);
                    field = *shape;
                    return {};
                };
                if (auto r = read_shape_ref("incomingShape", graph.section(section).incoming_shape); !r) return r;
                if (auto r = read_shape_ref("outgoingShape", graph.section(section).outgoing_shape); !r) return r;

                auto read_links = [&](std::string_view key, std::vector<Link>& links) -> std::expected<void, std::string> {
                    const js::Array* refs = array_at(*section_object, key);
                    if (refs == nullptr) return {};
                    for (const js::Value& ref_value : *refs) {
                        std::optional<std::string> ref = id_string(ref_value);
                        if (!ref) return std::unexpected("section ref must be string or number");
                        links.push_back({section, std::move(*ref)});
                    }
                    return {};
                };
                if (auto r = read_links("incomingSections", incoming_links); !r) return r;
                if (auto r = read_links("outgoingSections", outgoing_links); !r) return r;
            }
            auto resolve = [&](const std::vector<Link>& links, bool incoming) -> std::expected<void, std::string> {
                for (const Link& link : links) {
                    auto found = section_map.find(link.ref);
                    if (found == section_map.end()) return std::unexpected("Referenced edge section does not exist: " + link.ref);
                    graph::RuvEdgeSection& s = graph.section(link.section);
                    (incoming ? s.incoming_sections : s.outgoing_sections).push_back(found->second);
                }
                return {};
            };
            if (auto r = resolve(incoming_links, true); !r) return r;
            if (auto r = resolve(outgoing_links, false); !r) return r;
        }

        graph::RuvEdge& e = graph.edge(edge);
        if (e.sources.size() == 1 && e.targets.size() == 1 && e.sections.size() == 1) {
            graph::RuvEdgeSection& s = graph.section(e.sections.front());
            if (!s.incoming_shape && !s.outgoing_shape) {
                s.incoming_shape = e.sources.front();
                s.outgoing_shape = e.targets.front();
            }
        }
        transform_labels(graph, graph::LabelParent::edge(edge), object);
    } else {
        // Simple form.
        auto end_shape = [&](std::string_view node_key, std::string_view port_key, std::string_view no_node,
                             std::string_view foreign_port) -> std::expected<ShapeId, std::string> {
            const js::Value* node_value = object.find(node_key);
            std::optional<std::string> node_ref = node_value != nullptr ? id_string(*node_value) : std::nullopt;
            if (!node_ref) return std::unexpected(std::string(no_node));
            auto found = node_map_.find(*node_ref);
            if (found == node_map_.end()) return std::unexpected(std::string(no_node));
            const NodeId end_node = found->second;
            if (const js::Value* port_value = object.find(port_key)) {
                if (std::optional<std::string> port_ref = id_string(*port_value)) {
                    if (auto port = port_map_.find(*port_ref); port != port_map_.end()) {
                        if (graph.port(port->second).parent != end_node) return std::unexpected(std::string(foreign_port));
                        return ShapeId::port(port->second);
                    }
                }
            }
            return ShapeId::node(end_node);
        };
        auto source = end_shape("source", "sourcePort", "An edge must have a source node.",
                                "The source port of an edge must be a port of the edge's source node.");
        if (!source) return std::unexpected(std::move(source.error()));
        graph.add_edge_source(edge, *source);
        auto target = end_shape("target", "targetPort", "An edge must have a target node.",
                                "The target port of an edge must be a port of the edge's target node.");
        if (!target) return std::unexpected(std::move(target.error()));
        graph.add_edge_target(edge, *target);

        transform_properties(graph.edge(edge).properties, object);

        const js::Value* source_point = object.find("sourcePoint");
        const js::Value* target_point = object.find("targetPoint");
        const js::Value* bend_points = object.find("bendPoints");
        if (source_point != nullptr || target_point != nullptr || bend_points != nullptr) {
            const SectionId section = graph.create_section(edge);
            graph::RuvEdgeSection& s = graph.section(section);
            if (source_point != nullptr && source_point->is_object()) s.start = read_point(*source_point->as_object());
            if (target_point != nullptr && target_point->is_object()) s.end = read_point(*target_point->as_object());
            if (bend_points != nullptr) read_bend_points(bend_points->as_array(), s.bend_points);
        }
        transform_labels(graph, graph::LabelParent::edge(edge), object);
    }

    move_to_best_container(graph, edge);
    return {};
}

}  // namespace morvik::core::json
