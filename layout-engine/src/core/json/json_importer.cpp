/*
 * Builds a layout graph from a RUV JSON document in two walks over the tree of node objects. The
 * first creates nodes and ports with their labels and enters their identifiers in two tables; the
 * second creates the edges and looks up their ends there, so an edge may name a shape that stands
 * later in the document. The second walk also relies on the first having made one child node per
 * child object, in document order. Parsed option values are kept and reused across elements. An
 * error text from any step ends the import, and the half-built graph is dropped.
 */
#include "core/json/json_importer.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/json/json_ids.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "json/writer.hpp"

namespace morvik::core::json {

namespace js = ::morvik::json;

using graph::EdgeId;
using graph::NodeId;
using graph::PortId;
using graph::SectionId;
using graph::ShapeId;

// The members of an element object that the reader uses, found in one pass over its members
// (keys are unique, so this gives what a lookup of each key would give).
struct ElementFields {
    // A null pointer means that the key is absent. A member written as JSON null is present and
    // gives a pointer to a null value, a difference that matters where mere presence decides, as
    // with "layoutOptions" or "sources". The pointers refer to the document's values, so they must
    // not outlive it.
    const js::CompactValue* id = nullptr;
    const js::CompactValue* x = nullptr;
    const js::CompactValue* y = nullptr;
    const js::CompactValue* width = nullptr;
    const js::CompactValue* height = nullptr;
    const js::CompactValue* text = nullptr;
    const js::CompactValue* layout_options = nullptr;
    const js::CompactValue* properties = nullptr;
    const js::CompactValue* individual_spacings = nullptr;
    const js::CompactValue* ports = nullptr;
    const js::CompactValue* labels = nullptr;
    const js::CompactValue* children = nullptr;
    const js::CompactValue* edges = nullptr;
    const js::CompactValue* sources = nullptr;
    const js::CompactValue* targets = nullptr;
    const js::CompactValue* sections = nullptr;
    const js::CompactValue* source = nullptr;
    const js::CompactValue* target = nullptr;
    const js::CompactValue* source_port = nullptr;
    const js::CompactValue* target_port = nullptr;
    const js::CompactValue* source_point = nullptr;
    const js::CompactValue* target_point = nullptr;
    const js::CompactValue* bend_points = nullptr;
    const js::CompactValue* start_point = nullptr;
    const js::CompactValue* end_point = nullptr;
    const js::CompactValue* incoming_shape = nullptr;
    const js::CompactValue* outgoing_shape = nullptr;
    const js::CompactValue* incoming_sections = nullptr;
    const js::CompactValue* outgoing_sections = nullptr;
};

namespace {

// One set of fields serves every kind of element, and each reader takes what it needs. A key is
// compared only with the names of its own length, so a new name has to go under the case for its
// length: "endPoint" has 8 characters and would never match elsewhere. Other keys are skipped
// without an error.
ElementFields scan(const js::CompactObject& object) {
    ElementFields f;
    for (const js::CompactMember& member : object) {
        const std::string_view k = member.key;
        const js::CompactValue* v = &member.value;
        switch (k.size()) {
            case 1:
                if (k[0] == 'x') f.x = v;
                else if (k[0] == 'y') f.y = v;
                break;
            case 2:
                if (k == "id") f.id = v;
                break;
            case 4:
                if (k == "text") f.text = v;
                break;
            case 5:
                if (k == "width") f.width = v;
                else if (k == "ports") f.ports = v;
                else if (k == "edges") f.edges = v;
                break;
            case 6:
                if (k == "height") f.height = v;
                else if (k == "labels") f.labels = v;
                else if (k == "source") f.source = v;
                else if (k == "target") f.target = v;
                break;
            case 7:
                if (k == "sources") f.sources = v;
                else if (k == "targets") f.targets = v;
                break;
            case 8:
                if (k == "children") f.children = v;
                else if (k == "sections") f.sections = v;
                else if (k == "endPoint") f.end_point = v;
                break;
            case 10:
                if (k == "properties") f.properties = v;
                else if (k == "sourcePort") f.source_port = v;
                else if (k == "targetPort") f.target_port = v;
                else if (k == "startPoint") f.start_point = v;
                else if (k == "bendPoints") f.bend_points = v;
                break;
            case 11:
                if (k == "sourcePoint") f.source_point = v;
                else if (k == "targetPoint") f.target_point = v;
                break;
            case 13:
                if (k == "layoutOptions") f.layout_options = v;
                else if (k == "incomingShape") f.incoming_shape = v;
                else if (k == "outgoingShape") f.outgoing_shape = v;
                break;
            case 16:
                if (k == "incomingSections") f.incoming_sections = v;
                else if (k == "outgoingSections") f.outgoing_sections = v;
                break;
            case 18:
                if (k == "individualSpacings") f.individual_spacings = v;
                break;
            default:
                break;
        }
    }
    return f;
}

// A coordinate or size: only a JSON number takes effect, a non-finite one as 0.
void read_number(const js::CompactValue* v, double& field) {
    // An absent member, or one of another kind such as the string "10", leaves the field
    // untouched, so the record keeps the value it was created with.
    if (v == nullptr) return;
    const std::optional<std::string_view> n = v->number_text();
    if (!n) return;
    const double d = js::number_to_double(*n);
    field = std::isfinite(d) ? d : 0.0;
}

// Works for any record with these four field names; here nodes, ports and labels.
template <class Element>
void read_shape(const ElementFields& f, Element& element) {
    read_number(f.x, element.x);
    read_number(f.y, element.y);
    read_number(f.width, element.width);
    read_number(f.height, element.height);
}

// A point without "x" or "y" is accepted: the missing coordinate stays as a new KVector has it.
graph::KVector read_point(const js::CompactObject& object) {
    const ElementFields f = scan(object);
    graph::KVector p;
    read_number(f.x, p.x);
    read_number(f.y, p.y);
    return p;
}

// Folds "absent" and "present but no array" into one empty result, so callers treat both as a list
// without elements.
std::optional<js::CompactArray> as_array(const js::CompactValue* v) {
    return v != nullptr ? v->as_array() : std::nullopt;
}

// Appends to the list and passes over elements that are no objects: two points with a 3 between
// them give two bend points.
void read_bend_points(const std::optional<js::CompactArray>& array, std::vector<graph::KVector>& out) {
    if (!array) return;
    for (const js::CompactValue& element : *array) {
        if (const std::optional<js::CompactObject> point = element.as_object()) out.push_back(read_point(*point));
    }
}

// The options object of an element: "layoutOptions" when present (even when it is no object),
// else "properties".
std::optional<js::CompactObject> options_object(const ElementFields& f) {
    // The choice falls on presence alone: with "layoutOptions": null the result is empty and
    // "properties" is not consulted.
    const js::CompactValue* options = f.layout_options != nullptr ? f.layout_options : f.properties;
    return options != nullptr ? options->as_object() : std::nullopt;
}

// The number of object elements of an array member.
std::size_t object_count(const js::CompactValue* v) {
    // Counts only objects because the readers create records only for those; a missing or
    // non-array member counts 0.
    std::size_t n = 0;
    if (const std::optional<js::CompactArray> array = as_array(v)) {
        for (const js::CompactValue& element : *array) n += element.is_object() ? 1 : 0;
    }
    return n;
}

// Reserves the graph's record arrays for the elements the document holds (counted as the reader
// will create them), so that they are not grown by doubling while the document is still alive.
void reserve_records(graph::RuvGraph& graph, const js::CompactObject& root) {
    // The node count starts at 1 for the root, which is there before any child object is read.
    std::size_t nodes = 1, ports = 0, edges = 0, labels = 0, sections = 0;
    const auto labels_of = [](const js::CompactObject& object) { return object_count(scan(object).labels); };
    // An explicit stack instead of recursion, since documents may be nested to any depth. The
    // order of the visits does not matter here, as only sums are kept.
    std::vector<js::CompactObject> stack{root};
    while (!stack.empty()) {
        // Copied out before the pop, because the pushes further down may move the stack's storage.
        const js::CompactObject object = stack.back();
        stack.pop_back();
        const ElementFields f = scan(object);
        labels += object_count(f.labels);
        if (const std::optional<js::CompactArray> array = as_array(f.ports)) {
            for (const js::CompactValue& port : *array) {
                if (const std::optional<js::CompactObject> port_object = port.as_object()) {
                    ++ports;
                    labels += labels_of(*port_object);
                }
            }
        }
        if (const std::optional<js::CompactArray> array = as_array(f.edges)) {
            for (const js::CompactValue& edge : *array) {
                if (const std::optional<js::CompactObject> edge_object = edge.as_object()) {
                    const ElementFields ef = scan(*edge_object);
                    ++edges;
                    labels += object_count(ef.labels);
                    // Besides the objects in "sections", an edge in the simple form can get one
                    // section of its own, which is counted by its "bendPoints".
                    sections += object_count(ef.sections) + (ef.bend_points != nullptr ? 1 : 0);
                }
            }
        }
        if (const std::optional<js::CompactArray> array = as_array(f.children)) {
            for (const js::CompactValue& child : *array) {
                if (const std::optional<js::CompactObject> child_object = child.as_object()) {
                    ++nodes;
                    stack.push_back(*child_object);
                }
            }
        }
    }
    // These are capacities only. A count that differs from what is created later costs memory or a
    // regrowth, but does not change the graph.
    graph.nodes.reserve(nodes);
    graph.ports.reserve(ports);
    graph.edges.reserve(edges);
    graph.labels.reserve(labels);
    graph.sections.reserve(sections);
}

// Moves a just-read edge from the node that declared it to its best container (none when all its
// ends are the root). The edge is the last entry of the declaring node's contained edges, so it is
// taken off the back: searching the list would make long edge lists quadratic.
void move_to_best_container(graph::RuvGraph& graph, EdgeId edge) {
    // Needs the edge's sources and targets to be in place, since the best container follows from
    // them.
    const std::optional<NodeId> best = graph.find_best_edge_containment(edge);
    const std::optional<NodeId> current = graph.edge(edge).containing_node;
    if (best == current) return;
    if (current) {
        std::vector<EdgeId>& declared = graph.node(*current).contained_edges;
        // Taking the last entry is right only if it is this edge. Otherwise the general update
        // does the whole job, and nothing below may run after it.
        if (declared.empty() || declared.back() != edge) {
            graph.update_containment(edge);
            return;
        }
        declared.pop_back();
    }
    // The edge's own field and the container's list must agree. Without a best container the field
    // is cleared and no list receives the edge.
    graph.edge(edge).containing_node = best;
    if (best) graph.node(*best).contained_edges.push_back(edge);
}

// The view points into the node record's own string, so it is used at once, before nodes are added
// or the identifier changes. A node without identifier gives an empty text.
std::string_view identifier_text(const graph::RuvGraph& graph, NodeId node) {
    const std::optional<std::string>& id = graph.node(node).identifier;
    return id ? std::string_view(*id) : std::string_view();
}

// The counterpart for ports; having both under one name lets the table template serve either kind
// of identifier.
std::string_view identifier_text(const graph::RuvGraph& graph, PortId port) {
    const std::optional<std::string>& id = graph.port(port).identifier;
    return id ? std::string_view(*id) : std::string_view();
}

}  // namespace

template <class Id>
void JsonImporter::IdTable<Id>::reserve(std::size_t count) {
    // The size is a power of two so that "hash & mask" can replace a division, and at least twice
    // the count so that half the slots stay free. For 100 entries it goes 16, 32, 64, 128, 256 and
    // stops, as 128 is below 200.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    // The table never shrinks, and a request that already fits keeps the slots as they are.
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    // Entries are placed again by their stored hash, since the larger mask changes their
    // positions. No texts are compared: the old entries are known to be distinct, so the first
    // free slot will do.
    for (const Slot& slot : old) {
        if (slot.id == EMPTY) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].id != EMPTY) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

template <class Id>
std::size_t JsonImporter::IdTable<Id>::index_of(const graph::RuvGraph& graph, std::string_view text,
                                                std::size_t hash) const {
    // Needs a table that is not empty, or the size minus one wraps around; callers check or grow
    // first.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    // Linear probing that ends at the matching entry or at the first free slot, which is where the
    // text would be inserted. It terminates only because free slots remain. The stored hash is
    // compared first, so the identifier in the graph is read only for likely matches.
    while (slots_[i].id != EMPTY &&
           (slots_[i].hash != hash || identifier_text(graph, graph::from_index<Id>(slots_[i].id)) != text)) {
        i = (i + 1) & mask;
    }
    return i;
}

template <class Id>
std::optional<Id> JsonImporter::IdTable<Id>::find(const graph::RuvGraph& graph, std::string_view text) const {
    // A document without ports can leave a table empty, and a lookup must then not reach the mask
    // computation.
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[index_of(graph, text, std::hash<std::string_view>{}(text))];
    if (slot.id == EMPTY) return std::nullopt;
    return graph::from_index<Id>(slot.id);
}

template <class Id>
void JsonImporter::IdTable<Id>::insert_or_assign(const graph::RuvGraph& graph, std::string_view text, Id id) {
    // Grows before the slot is chosen, since growing moves the entries. With 16 slots and 8
    // entries, 2 * 9 exceeds 16, so reserve(16) makes 32 slots. An empty table starts with 16.
    if (2 * (count_ + 1) > slots_.size()) reserve(slots_.empty() ? 8 : slots_.size());
    const std::size_t hash = std::hash<std::string_view>{}(text);
    Slot& slot = slots_[index_of(graph, text, hash)];
    // Tested before the slot is overwritten. A repeated text reuses its slot, so the count stays
    // and the later element wins the lookup.
    if (slot.id == EMPTY) ++count_;
    // The slot holds no text, only the hash and the index. Comparisons read the identifier from
    // the graph, so it must be stored there before the insertion and must not change afterwards.
    slot = Slot{hash, static_cast<std::uint32_t>(graph::to_index(id))};
}

std::expected<graph::RuvGraph, std::string> JsonImporter::import_graph(const js::Value& document) {
    // The value read back through its text; any depth, as it was built.
    const std::string text = js::to_string(document);
    auto compact = js::CompactDocument::parse(text, {.max_depth = std::numeric_limits<int>::max()});
    if (!compact) fail("JsonImporter: written text does not read back: " + compact.error());
    return import_graph(compact->root());
}

std::expected<graph::RuvGraph, std::string> JsonImporter::import_graph(const js::CompactValue& document) {
    const std::optional<js::CompactObject> root = document.as_object();
    if (!root) return std::unexpected("graph must be a JSON object");
    graph::RuvGraph graph;
    reserve_records(graph, *root);
    // Sized from the capacities just reserved, which spares the tables from growing while the
    // nodes and ports are read.
    node_map_.reserve(graph.nodes.capacity());
    port_map_.reserve(graph.ports.capacity());
    // The root node already exists in the new graph and is filled in place, while all others are
    // created. This step must be finished before the edges are read, as they resolve their ends
    // through the tables it fills.
    if (auto filled = fill_node(graph, graph.root, *root); !filled) return std::unexpected(std::move(filled.error()));
    if (auto edges = transform_edges(graph, graph.root, *root); !edges) return std::unexpected(std::move(edges.error()));
    return graph;
}

std::expected<void, std::string> JsonImporter::fill_node(graph::RuvGraph& graph, NodeId node, const js::CompactObject& object) {
    // Child objects still to be created, each under its parent; the top of the stack comes next,
    // so that nodes are created in depth-first pre-order.
    struct Pending {
        NodeId parent;
        js::CompactObject object;
    };
    std::vector<Pending> stack;
    auto push_children = [&](NodeId parent, const js::CompactValue* children_value) {
        const std::optional<js::CompactArray> children = as_array(children_value);
        if (!children) return;
        // Pushed from last to first, so that the first child lies on top. For children A and B,
        // where A contains C, the nodes are created as A, C, B.
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            if (const std::optional<js::CompactObject> child = it->as_object()) stack.push_back({parent, *child});
        }
    };
    const ElementFields fields = scan(object);
    if (auto self = fill_node_self(graph, node, fields); !self) return self;
    push_children(node, fields.children);
    while (!stack.empty()) {
        // A copy, because push_children may reallocate the stack while this entry is still in use.
        const Pending next = stack.back();
        stack.pop_back();
        // The parent was created in an earlier turn, so its identifier is valid here. Siblings are
        // created in document order, which transform_edges depends on.
        const NodeId child = graph.create_node(next.parent);
        const ElementFields child_fields = scan(next.object);
        if (auto self = fill_node_self(graph, child, child_fields); !self) return self;
        push_children(child, child_fields.children);
    }
    return {};
}

std::expected<void, std::string> JsonImporter::fill_node_self(graph::RuvGraph& graph, NodeId node, const ElementFields& f) {
    auto id = require_id_value(f.id);
    if (!id) return std::unexpected(std::move(id.error()));
    // Stored before the table entry is made: the table compares against the text in the graph, and
    // the local string is empty or unspecified after the move.
    graph.node(node).identifier = std::move(*id);
    node_map_.insert_or_assign(graph, *graph.node(node).identifier, node);

    if (const std::optional<js::CompactObject> options = options_object(f)) transform_option_entries(graph.node(node).properties, *options);

    if (f.individual_spacings != nullptr) {
        if (const std::optional<js::CompactObject> entries = f.individual_spacings->as_object()) {
            graph::PropertyMap& props = graph.node(node).properties;
            // Starts from the individual spacings that the options above may have set and lays
            // these entries over them, so both sources end up in one value. The copy is changed
            // and then written back; an empty object still sets the option.
            graph::IndividualSpacings individual =
                props.try_get(options_gen::SPACING_INDIVIDUAL).value_or(graph::IndividualSpacings{});
            transform_option_entries(individual.properties, *entries);
            props.set(options_gen::SPACING_INDIVIDUAL, std::move(individual));
        }
    }

    read_shape(f, graph.node(node));

    if (const std::optional<js::CompactArray> ports = as_array(f.ports)) {
        for (const js::CompactValue& element : *ports) {
            const std::optional<js::CompactObject> port_object = element.as_object();
            // Ports that are no objects are skipped, but a port object without a usable "id" fails
            // the whole import.
            if (!port_object) continue;
            const ElementFields pf = scan(*port_object);
            const PortId port = graph.create_port(node);
            auto port_id = require_id_value(pf.id);
            if (!port_id) return std::unexpected(std::move(port_id.error()));
            graph.port(port).identifier = std::move(*port_id);
            // Ports have a table of their own, so a node and a port may carry the same identifier
            // without replacing each other.
            port_map_.insert_or_assign(graph, *graph.port(port).identifier, port);
            if (const std::optional<js::CompactObject> options = options_object(pf)) transform_option_entries(graph.port(port).properties, *options);
            read_shape(pf, graph.port(port));
            read_labels(graph, graph::LabelParent::port(port), pf.labels);
        }
    }

    // Read after the ports, so a node's own labels are created after the labels of its ports.
    read_labels(graph, graph::LabelParent::node(node), f.labels);
    return {};
}

void JsonImporter::transform_labels(graph::RuvGraph& graph, graph::LabelParent parent, const js::CompactObject& object) {
    // For callers that have the whole element object rather than its scanned fields.
    read_labels(graph, parent, object.find("labels"));
}

void JsonImporter::read_labels(graph::RuvGraph& graph, graph::LabelParent parent, const js::CompactValue* labels_value) {
    const std::optional<js::CompactArray> labels = as_array(labels_value);
    if (!labels) return;
    for (const js::CompactValue& element : *labels) {
        const std::optional<js::CompactObject> label_object = element.as_object();
        if (!label_object) continue;
        const ElementFields lf = scan(*label_object);
        // A missing text, or one that is no string, gives a label with empty text instead of an
        // error.
        const std::optional<std::string_view> text = lf.text != nullptr ? lf.text->as_string() : std::nullopt;
        const graph::LabelId label = graph.create_label(text.value_or(std::string_view()), parent);
        // Labels are treated more leniently than other elements: their identifier is optional,
        // does not enter a table, and a number keeps its JSON text, so 5.0 stays "5.0". A value of
        // another kind leaves the label without one.
        if (lf.id != nullptr) graph.label(label).identifier = id_string(*lf.id);
        if (const std::optional<js::CompactObject> options = options_object(lf)) transform_option_entries(graph.label(label).properties, *options);
        read_shape(lf, graph.label(label));
    }
}

void JsonImporter::transform_properties(graph::PropertyMap& properties, const js::CompactObject& object) const {
    if (const std::optional<js::CompactObject> options = options_object(scan(object))) transform_option_entries(properties, *options);
}

void JsonImporter::transform_option_entries(graph::PropertyMap& properties, const js::CompactObject& options) const {
    // Declared outside the loop so that its buffer is reused from entry to entry.
    std::string value_key;
    for (const js::CompactMember& member : options) {
        // Keys repeat on many elements, so the registry is asked once per distinct key. A key it
        // does not know is remembered too, with a null option; its key number 0 is not used,
        // because such entries are skipped below.
        auto known = option_by_key_.find(member.key);
        if (known == option_by_key_.end()) {
            const data::OptionData* found = registry_.option_by_suffix(member.key);
            known = option_by_key_.emplace(std::string(member.key), KnownOption{found, found != nullptr ? graph::intern_key(found->id) : 0}).first;
        }
        const data::OptionData* option = known->second.option;
        if (option == nullptr) continue;
        // The option's address and the value's kind and source text name one parse result (equal
        // source texts give equal value texts).
        value_key.assign(reinterpret_cast<const char*>(&option), sizeof option);
        const js::Kind kind = member.value.kind();
        value_key += static_cast<char>(kind);
        if (kind == js::Kind::NUMBER) {
            // The source text is used as it stands, which avoids building the canonical number
            // text on a hit. So 5 and 5.0 are two entries, each parsed once.
            value_key += *member.value.number_text();
        } else if (kind == js::Kind::STRING) {
            value_key += *member.value.as_string();
        } else {
            value_key += json_value_to_string(member.value);
        }
        auto parsed = value_by_text_.find(value_key);
        if (parsed == value_by_text_.end()) {
            // A null result is stored as well, so a text that cannot be parsed is not tried again
            // for the next element.
            parsed = value_by_text_.emplace(value_key, option->parse_value(json_value_to_string(member.value))).first;
        }
        // A value without a parse result is dropped silently, and the property is left as it was.
        if (parsed->second == nullptr) continue;
        properties.store_copy(known->second.key, *parsed->second);
    }
}

std::optional<ShapeId> JsonImporter::find_shape(const graph::RuvGraph& graph, std::string_view id) const {
    // Nodes come first: when a node and a port share an identifier, the reference means the node.
    if (const std::optional<NodeId> n = node_map_.find(graph, id)) return ShapeId::node(*n);
    if (const std::optional<PortId> p = port_map_.find(graph, id)) return ShapeId::port(*p);
    return std::nullopt;
}

std::expected<void, std::string> JsonImporter::transform_edges(graph::RuvGraph& graph, NodeId node,
                                                               const js::CompactObject& object) {
    struct Pending {
        NodeId node;
        js::CompactObject object;
    };
    // Walks the objects in the same pre-order as the nodes were created, each paired with its
    // node. A node's own edges are created before those of its descendants.
    std::vector<Pending> stack{{node, object}};
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const ElementFields f = scan(next.object);
        if (const std::optional<js::CompactArray> edges = as_array(f.edges)) {
            for (const js::CompactValue& element : *edges) {
                if (const std::optional<js::CompactObject> edge_object = element.as_object()) {
                    if (auto edge = transform_edge(graph, next.node, *edge_object); !edge) return edge;
                }
            }
        }
        const std::optional<js::CompactArray> children = as_array(f.children);
        if (!children) continue;
        std::vector<js::CompactObject> child_objects;
        // Filters exactly as fill_node does, so that positions match: in [A, 5, B], B is the
        // second object and belongs to the second child node.
        for (const js::CompactValue& element : *children) {
            if (const std::optional<js::CompactObject> child = element.as_object()) child_objects.push_back(*child);
        }
        // The reference stays valid through the loop below, as no nodes are created during this
        // walk.
        const std::vector<NodeId>& child_nodes = graph.node(next.node).children;
        // Guards the indexing below, which would otherwise run past the child list if the two
        // walks ever disagreed.
        if (child_objects.size() > child_nodes.size()) return std::unexpected("internal error: child count mismatch");
        // Runs from last to first so that the first child is visited next. The decrement inside
        // the condition lets the unsigned index stop after 0 and makes an empty list run no turn.
        for (std::size_t i = child_objects.size(); i-- > 0;) stack.push_back({child_nodes[i], child_objects[i]});
    }
    return {};
}

std::expected<void, std::string> JsonImporter::transform_edge(graph::RuvGraph& graph, NodeId node,
                                                              const js::CompactObject& object) {
    const ElementFields f = scan(object);
    // The edge is first placed in the node that declares it and moves to its final container at
    // the end, once its ends are known.
    const EdgeId edge = graph.create_edge(node);
    auto id = require_id_value(f.id);
    if (!id) return std::unexpected(std::move(id.error()));
    // Copied rather than moved, because the error text for missing ends still needs the
    // identifier.
    graph.edge(edge).identifier = *id;

    // The presence of either key selects this form, even if its value is no array. "source",
    // "target" and their points are then ignored.
    if (f.sources != nullptr || f.targets != nullptr) {
        // Sections form.
        auto add_ends = [&](const js::CompactValue* list, bool sources, std::string_view no_text) -> std::expected<void, std::string> {
            const std::optional<js::CompactArray> ends = as_array(list);
            if (!ends) return {};
            for (const js::CompactValue& element : *ends) {
                // Owns the text that the view refers to when the reference is a number, so it must
                // live as long as the view. String references are looked up without a copy.
                std::optional<std::string> number_ref;
                std::optional<std::string_view> ref = element.as_string();
                if (!ref) {
                    number_ref = id_string(element);
                    if (!number_ref) return std::unexpected(std::string(no_text));
                    ref = *number_ref;
                }
                std::optional<ShapeId> shape = find_shape(graph, *ref);
                // Every listed end has to resolve; one unknown name fails the import instead of
                // being left out.
                if (!shape) return std::unexpected("Referenced shape does not exist: " + std::string(*ref));
                if (sources) {
                    graph.add_edge_source(edge, *shape);
                } else {
                    graph.add_edge_target(edge, *shape);
                }
            }
            return {};
        };
        if (auto r = add_ends(f.sources, true, "edge source id must be string or number"); !r) return r;
        if (auto r = add_ends(f.targets, false, "edge target id must be string or number"); !r) return r;
        // Catches lists that are missing, empty or no arrays, all of which add_ends accepts
        // without adding anything.
        if (graph.edge(edge).sources.empty() || graph.edge(edge).targets.empty()) {
            return std::unexpected("An edge must have at least one source and one target (edge id: '" + *id + "').");
        }
        if (const std::optional<js::CompactObject> options = options_object(f)) transform_option_entries(graph.edge(edge).properties, *options);

        if (const std::optional<js::CompactArray> sections = as_array(f.sections)) {
            // Local to this edge: section references resolve only among the sections of the same
            // edge, and different edges may reuse section identifiers.
            std::unordered_map<std::string, SectionId> section_map;
            struct Link {
                SectionId section;
                std::string ref;
            };
            // References between sections are only collected here and resolved after the loop,
            // because a section may name one that comes later in the list.
            std::vector<Link> incoming_links;
            std::vector<Link> outgoing_links;
            for (const js::CompactValue& element : *sections) {
                const std::optional<js::CompactObject> section_object = element.as_object();
                if (!section_object) continue;
                const ElementFields sf = scan(*section_object);
                const SectionId section = graph.create_section(edge);
                auto section_id = require_id_value(sf.id);
                if (!section_id) return std::unexpected(std::move(section_id.error()));
                // Entered before the move on the next line empties the text. When an identifier is
                // repeated, later references find the last section that has it.
                section_map.insert_or_assign(*section_id, section);
                graph.section(section).identifier = std::move(*section_id);

                const js::CompactValue* start = sf.start_point;
                // Start and end must be objects, but their coordinates may be missing, as in any
                // point.
                if (start == nullptr || !start->is_object()) return std::unexpected("All edge sections need a start point.");
                const js::CompactValue* end = sf.end_point;
                if (end == nullptr || !end->is_object()) return std::unexpected("All edge sections need an end point.");
                graph.section(section).start = read_point(*start->as_object());
                graph.section(section).end = read_point(*end->as_object());
                read_bend_points(as_array(sf.bend_points), graph.section(section).bend_points);

                auto read_shape_ref = [&](const js::CompactValue* v, std::optional<ShapeId>& field) -> std::expected<void, std::string> {
                    if (v == nullptr) return {};
                    const std::optional<std::string_view> ref = v->as_string();
                    // Only a string counts here, unlike in the edge's own sources and targets: a
                    // number is ignored and the field stays empty. A string that names no shape is
                    // still an error.
                    if (!ref) return {};
                    std::optional<ShapeId> shape = find_shape(graph, *ref);
                    if (!shape) return std::unexpected("Referenced shape does not exist: " + std::string(*ref));
                    field = *shape;
                    return {};
                };
                if (auto r = read_shape_ref(sf.incoming_shape, graph.section(section).incoming_shape); !r) return r;
                if (auto r = read_shape_ref(sf.outgoing_shape, graph.section(section).outgoing_shape); !r) return r;

                auto read_links = [&](const js::CompactValue* list, std::vector<Link>& links) -> std::expected<void, std::string> {
                    const std::optional<js::CompactArray> refs = as_array(list);
                    if (!refs) return {};
                    for (const js::CompactValue& ref_value : *refs) {
                        std::optional<std::string> ref = id_string(ref_value);
                        if (!ref) return std::unexpected("section ref must be string or number");
                        // Paired with the section that holds the reference, so that the list can
                        // be resolved later without its JSON.
                        links.push_back({section, std::move(*ref)});
                    }
                    return {};
                };
                if (auto r = read_links(sf.incoming_sections, incoming_links); !r) return r;
                if (auto r = read_links(sf.outgoing_sections, outgoing_links); !r) return r;
            }
            auto resolve = [&](const std::vector<Link>& links, bool incoming) -> std::expected<void, std::string> {
                for (const Link& link : links) {
                    auto found = section_map.find(link.ref);
                    if (found == section_map.end()) return std::unexpected("Referenced edge section does not exist: " + link.ref);
                    // Looked up anew for each link, which adds the target to the list for its
                    // direction in document order.
                    graph::RuvEdgeSection& s = graph.section(link.section);
                    (incoming ? s.incoming_sections : s.outgoing_sections).push_back(found->second);
                }
                return {};
            };
            if (auto r = resolve(incoming_links, true); !r) return r;
            if (auto r = resolve(outgoing_links, false); !r) return r;
        }

        graph::RuvEdge& e = graph.edge(edge);
        // With one source, one target and one section, the section can only join those two shapes,
        // so they are filled in. With two sections it would be unclear which one touches which
        // end, so nothing is assumed.
        if (e.sources.size() == 1 && e.targets.size() == 1 && e.sections.size() == 1) {
            graph::RuvEdgeSection& s = graph.section(e.sections.front());
            // Applies only when both shapes are missing. If the document gives one of them, the
            // other stays empty.
            if (!s.incoming_shape && !s.outgoing_shape) {
                s.incoming_shape = e.sources.front();
                s.outgoing_shape = e.targets.front();
            }
        }
        read_labels(graph, graph::LabelParent::edge(edge), f.labels);
    } else {
        // Simple form.
        auto end_shape = [&](const js::CompactValue* node_value, const js::CompactValue* port_value, std::string_view no_node,
                             std::string_view foreign_port) -> std::expected<ShapeId, std::string> {
            // The node reference is required even when a port is given. It is searched among the
            // nodes only, so naming a port here gives the same error as naming nothing.
            std::optional<std::string> node_ref = node_value != nullptr ? id_string(*node_value) : std::nullopt;
            if (!node_ref) return std::unexpected(std::string(no_node));
            const std::optional<NodeId> found = node_map_.find(graph, *node_ref);
            if (!found) return std::unexpected(std::string(no_node));
            const NodeId end_node = *found;
            if (port_value != nullptr) {
                if (std::optional<std::string> port_ref = id_string(*port_value)) {
                    // A port reference that is unusable or unknown is not an error: the edge then
                    // ends at the node itself. Only a port that exists and belongs to another node
                    // is refused.
                    if (const std::optional<PortId> port = port_map_.find(graph, *port_ref)) {
                        if (graph.port(*port).parent != end_node) return std::unexpected(std::string(foreign_port));
                        return ShapeId::port(*port);
                    }
                }
            }
            return ShapeId::node(end_node);
        };
        auto source = end_shape(f.source, f.source_port, "An edge must have a source node.",
                                "The source port of an edge must be a port of the edge's source node.");
        if (!source) return std::unexpected(std::move(source.error()));
        graph.add_edge_source(edge, *source);
        auto target = end_shape(f.target, f.target_port, "An edge must have a target node.",
                                "The target port of an edge must be a port of the edge's target node.");
        if (!target) return std::unexpected(std::move(target.error()));
        graph.add_edge_target(edge, *target);

        if (const std::optional<js::CompactObject> options = options_object(f)) transform_option_entries(graph.edge(edge).properties, *options);

        const js::CompactValue* source_point = f.source_point;
        const js::CompactValue* target_point = f.target_point;
        const js::CompactValue* bend_points = f.bend_points;
        // Any one of the three members is enough for a section, even with a value of the wrong
        // kind, which then adds nothing. An end that is not given keeps the value a new section
        // has. No identifier is set here.
        if (source_point != nullptr || target_point != nullptr || bend_points != nullptr) {
            const SectionId section = graph.create_section(edge);
            // The reference may be held because no further section is created while it is in use.
            graph::RuvEdgeSection& s = graph.section(section);
            if (source_point != nullptr && source_point->is_object()) s.start = read_point(*source_point->as_object());
            if (target_point != nullptr && target_point->is_object()) s.end = read_point(*target_point->as_object());
            if (bend_points != nullptr) read_bend_points(bend_points->as_array(), s.bend_points);
        }
        read_labels(graph, graph::LabelParent::edge(edge), f.labels);
    }

    // Has to come after the ends are added, since they decide the container, and before the next
    // edge is created, since the quick removal expects this edge to be the last one of its
    // declaring node.
    move_to_best_container(graph, edge);
    return {};
}

}  // namespace morvik::core::json
