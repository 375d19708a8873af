/*
 * Writes a graph as JSON text in two passes that share the identifier tables kept in the exporter.
 * The first pass walks the node tree and gives nodes, ports, edges and, unless layout is omitted,
 * edge sections an identifier that is unique within its kind. The second pass streams the nodes
 * depth first and looks those identifiers up, so an edge can name a shape that is written later.
 * Edge identifiers are stored in visiting order instead of by edge index, which means both passes
 * must visit edges through the same function. The parsed form of a graph is obtained by reading
 * the written text back.
 */
#include "core/json/json_exporter.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/property.hpp"
#include "json/number_text.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"

namespace morvik::core::json {

namespace js = ::morvik::json;

using graph::EdgeId;
using graph::LabelId;
using graph::NodeId;
using graph::PortId;
using graph::SectionId;

namespace {

// Indexed by Kind, so the order must follow the values of that enumeration.
constexpr std::string_view PREFIXES[4] = {"n", "p", "e", "s"};

// {"x":..,"y":..}, put together in one piece.
void write_xy(js::Writer& w, const graph::KVector& p) {
    // Room for two numbers at full capacity plus the fixed characters, which take 11 of the 16
    // extra bytes. put does not check bounds, so longer member names need a larger buffer.
    char text[2 * js::DOUBLE_TEXT_CAPACITY + 16];
    char* end = text;
    const auto put = [&end](std::string_view part) {
        for (char c : part) *end++ = c;
    };
    put(R"({"x":)");
    end = js::write_double(end, p.x);
    put(R"(,"y":)");
    end = js::write_double(end, p.y);
    *end++ = '}';
    w.written_value(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// `key` is the member name as written, with its quotation marks and colon.
void write_point(js::Writer& w, std::string_view key, const graph::KVector& p) {
    w.written_key(key);
    write_xy(w, p);
}

// Gives shape_id something lasting to return a reference to when a shape has no identifier.
const std::string EMPTY_ID;

}  // namespace

// Makes room for count texts with at most half the slots used. The size stays a power of two
// because index_of masks the hash with it: a count of 10 gives 32 slots. A table that is already
// large enough is left alone.
void JsonExporter::TakenTexts::reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        count_ = 0;
        // The new table is at least twice the old one, so these insertions cannot trigger another
        // growth. Each text keeps its underscore count.
        for (const Slot& slot : old) {
            if (!slot.used) continue;
            bool inserted = false;
            find_or_insert(slot.text, inserted) = slot.taken;
        }
    }
}

// Passing the current slot count as the number of texts doubles the table, 16 slots becoming 32.
// An empty table starts at 16.
void JsonExporter::TakenTexts::grow() { reserve(slots_.empty() ? 8 : slots_.size()); }

// Requires a table with slots. Probing ends because at least half the slots stay unused, and since
// texts are not removed, the first unused slot proves that the text is absent.
std::size_t JsonExporter::TakenTexts::index_of(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::hash<std::string_view>{}(text) & mask;
    while (slots_[i].used && slots_[i].text != text) i = (i + 1) & mask;
    return i;
}

// The returned reference is valid until the table next grows, which any later insertion may cause.
std::size_t& JsonExporter::TakenTexts::find_or_insert(std::string_view text, bool& inserted) {
    // Growth is checked before the lookup, since it moves the slots. With 16 slots and 8 texts, 2
    // * 9 > 16 doubles the table, even if the text turns out to be known.
    if (2 * (count_ + 1) > slots_.size()) grow();
    Slot& slot = slots_[index_of(text)];
    inserted = !slot.used;
    if (inserted) {
        slot = Slot{text, 0, true};
        ++count_;
    }
    return slot.taken;
}

// The emptiness test must come first, because index_of cannot mask with a table of no slots.
bool JsonExporter::TakenTexts::contains(std::string_view text) const {
    return !slots_.empty() && slots_[index_of(text)].used;
}

// Starts from the given identifier, or from the prefix and a counter, and appends underscores
// until the text is new within its kind. Three nodes named a become a, a_ and a__. A generated
// text takes the same path, as it may match an identifier given earlier.
void JsonExporter::assign_id_into(const std::optional<std::string>& identifier, Kind kind, std::string& slot) {
    if (identifier) {
        slot = *identifier;
    } else {
        slot.assign(PREFIXES[kind]);
        // Holds any 64-bit counter, which needs at most 20 characters, so the conversion cannot
        // run out of room.
        char digits[24];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, counters_[kind]);
        slot.append(digits, written.ptr);
        ++counters_[kind];
    }
    TakenTexts& used = used_[kind];
    bool is_new = false;
    std::size_t& known = used.find_or_insert(slot, is_new);
    if (is_new) {
        // The count stored with a text is the number of underscores the next duplicate starts
        // with.
        known = 1;
        return;
    }
    // Texts are only ever added, so the underscores already known taken after this text need not
    // be tried again: the work stays proportional to the identifiers written.
    std::size_t taken = known;
    // After a and a_ have been given, a second a tries a_, finds it taken and settles on a__. The
    // count for a then becomes 3.
    slot.append(taken, '_');
    while (used.contains(slot)) {
        slot += '_';
        ++taken;
    }
    // `known` may have moved while the table grew: look the text's count up again.
    used.find_or_insert(std::string_view(slot).substr(0, slot.size() - taken), is_new) = taken + 1;
    // The text is entered once it has its final form, so that a later a_ also counts as a
    // duplicate and gets its own underscore.
    used.find_or_insert(slot, is_new) = 1;
}

namespace {

template <class Id>
std::optional<std::string>& id_slot(std::vector<std::optional<std::string>>& ids, Id id) {
    // The vector grows on demand, so the returned reference is valid until a later call resizes
    // it.
    const std::size_t i = graph::to_index(id);
    if (i >= ids.size()) ids.resize(i + 1);
    return ids[i];
}

}  // namespace

// Assigns the identifier on the first request and returns the same one afterwards. The order of
// first requests therefore decides which of two equal identifiers gets the underscore.
const std::string& JsonExporter::section_id(const graph::RuvGraph& graph, SectionId section) {
    std::optional<std::string>& slot = id_slot(section_ids_, section);
    if (!slot) assign_id_into(graph.section(section).identifier, SECTIONS, slot.emplace());
    return *slot;
}

bool JsonExporter::is_written_option(std::string_view id) const {
    // Individual spacings are kept out of the layout options because write_node_tail writes them
    // as a member of their own.
    if (id == options_gen::SPACING_INDIVIDUAL.id()) return false;
    return !settings_.omit_unknown_layout_options || registry_.option_by_suffix(id) != nullptr;
}

// Caches, per key, whether the option is written and its member name as JSON text with the colon.
// The decision is made once, so later changes to the settings would not affect a key already seen.
// The reference is valid until a larger key resizes the vector.
JsonExporter::OptionText& JsonExporter::option_text(graph::KeyId key) {
    if (key >= option_texts_.size()) option_texts_.resize(key + 1);
    OptionText& option = option_texts_[key];
    if (option.state == OptionText::UNKNOWN) {
        const std::string_view id = graph::key_text(key);
        option.state = is_written_option(id) ? OptionText::WRITTEN : OptionText::LEFT_OUT;
        js::append_string(option.key, id);
        option.key += ':';
    }
    return option;
}

void JsonExporter::write_properties(js::Writer& w, const graph::PropertyMap& properties) {
    // An element without properties gets no member. One whose options are all left out still gets
    // an empty object, since filtering happens inside it.
    if (properties.empty()) return;
    w.written_key(R"("layoutOptions":)");
    w.begin_object();
    for (const graph::PropertyMap::Entry& entry : properties.raw_entries()) {
        OptionText& option = option_text(entry.key);
        if (option.state != OptionText::WRITTEN) continue;
        w.written_key(option.key);
        // The text of the last value is kept per option, so neighbouring elements with the same
        // value are converted just once.
        if (!option.last.same_bits(entry.value)) {
            option.last = entry.value;
            option.last_text.clear();
            js::append_string(option.last_text, entry.value.to_java_string());
        }
        w.written_value(option.last_text);
    }
    w.end_object();
}

void JsonExporter::write_shape_layout(js::Writer& w, double x, double y, double width, double height) const {
    // Member names as written.
    const auto field = [&w](std::string_view key, double value) {
        w.written_key(key);
        w.number(value);
    };
    // Omitting layout drops the position but not the size.
    if (!settings_.omit_layout) {
        // Each coordinate is judged on its own: with zero positions omitted, x = 0 and y = 5
        // writes y alone. Negative zero compares equal to zero and is omitted too.
        if (!(settings_.omit_zero_positions && x == 0.0)) field(R"("x":)", x);
        if (!(settings_.omit_zero_positions && y == 0.0)) field(R"("y":)", y);
    }
    if (!(settings_.omit_zero_dimension && width == 0.0)) field(R"("width":)", width);
    if (!(settings_.omit_zero_dimension && height == 0.0)) field(R"("height":)", height);
}

template <class Visit>
void JsonExporter::for_each_written_edge(const graph::RuvGraph& graph, NodeId node, Visit&& visit) const {
    // The visiting order is a contract between assign_ids and write_node_tail, which pair edges
    // with identifiers by position. It must depend on nothing that changes between the two passes.
    for (EdgeId edge : graph.node(node).contained_edges) visit(edge);
    // The root also takes the edges that have no containing node, in index order, so that they are
    // not lost from the output.
    if (node != graph.root) return;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const EdgeId edge = graph::from_index<EdgeId>(i);
        if (!graph.edge(edge).containing_node) visit(edge);
    }
}

// Must run before anything is written. Nodes and their ports are numbered in depth-first
// pre-order, and edges and sections follow in a second loop over the same node order.
void JsonExporter::assign_ids(const graph::RuvGraph& graph) {
    node_ids_.resize(std::max(node_ids_.size(), graph.nodes.size()));
    port_ids_.resize(std::max(port_ids_.size(), graph.ports.size()));
    section_ids_.resize(std::max(section_ids_.size(), graph.sections.size()));
    edge_id_start_.assign(graph.nodes.size(), 0);
    used_[NODES].reserve(graph.nodes.size());
    used_[PORTS].reserve(graph.ports.size());
    used_[EDGES].reserve(graph.edges.size());
    used_[SECTIONS].reserve(graph.sections.size());
    std::vector<NodeId> order;
    // An explicit stack keeps deeply nested graphs from exhausting the call stack.
    std::vector<NodeId> stack{graph.root};
    while (!stack.empty()) {
        const NodeId n = stack.back();
        stack.pop_back();
        order.push_back(n);
        const graph::RuvNode& record = graph.node(n);
        // emplace replaces an identifier left by an earlier call.
        assign_id_into(record.identifier, NODES, id_slot(node_ids_, n).emplace());
        for (PortId port : record.ports) {
            assign_id_into(graph.port(port).identifier, PORTS, id_slot(port_ids_, port).emplace());
        }
        // Children are pushed in reverse so that the first is popped first, which matches the
        // order in which write_graph opens the nodes.
        for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) stack.push_back(*it);
    }
    for (const NodeId n : order) {
        // Edges get their identifiers in pre-order of the nodes but are written when a node
        // closes, after its children. The start position lets the node find its own stretch of
        // edge_ids_, which is not cleared here and may already hold entries.
        edge_id_start_[graph::to_index(n)] = edge_ids_.size();
        for_each_written_edge(graph, n, [&](EdgeId edge) {
            const graph::RuvEdge& record = graph.edge(edge);
            assign_id_into(record.identifier, EDGES, edge_ids_.emplace_back());
            // Without layout no sections are written, so they use up no identifiers or counter
            // values.
            if (settings_.omit_layout) return;
            // All sections of the edge get their identifiers first, so that links to later sections
            // of the same edge name the identifiers those sections are written with.
            for (SectionId section : record.sections) section_id(graph, section);
            for (SectionId section : record.sections) {
                const graph::RuvEdgeSection& s = graph.section(section);
                // A linked section may belong to another edge. It gets its identifier now, and
                // that edge later finds it already set.
                for (SectionId linked : s.incoming_sections) section_id(graph, linked);
                for (SectionId linked : s.outgoing_sections) section_id(graph, linked);
            }
        });
    }
}

namespace {

// More bytes than writing the graph adds to the text it was read from: the elements' fixed members,
// their options and points at generous lengths. A text that outgrows its buffer is copied into one
// twice the size.
std::size_t generous_text_size(const graph::RuvGraph& graph) {
    // The result is used just for a reservation, so the byte figures need not be exact. A node
    // with two options counts 160 + 2 * 112 = 384.
    std::size_t options = 0;
    std::size_t bytes = 0;
    for (const graph::RuvNode& n : graph.nodes) {
        options += n.properties.size();
        bytes += 160;
    }
    for (const graph::RuvPort& p : graph.ports) {
        options += p.properties.size();
        bytes += 160;
    }
    for (const graph::RuvLabel& l : graph.labels) {
        options += l.properties.size();
        // Text counts double to leave room for characters that take two when escaped, such as
        // quotation marks.
        bytes += 160 + 2 * l.text.size() + (l.identifier ? 2 * l.identifier->size() : 0);
    }
    for (const graph::RuvEdge& e : graph.edges) {
        options += e.properties.size();
        bytes += 96 + 48 * (e.sources.size() + e.targets.size());
    }
    for (const graph::RuvEdgeSection& s : graph.sections) {
        options += s.properties.size();
        bytes += 200 + 56 * (s.bend_points.size() + s.incoming_sections.size() + s.outgoing_sections.size());
    }
    return bytes + 112 * options;
}

}  // namespace

std::string JsonExporter::export_text(const graph::RuvGraph& graph, std::size_t expected_size) {
    std::string out;
    // A generous reservation is only cheap where the allocator maps fresh pages for it (large
    // sizes); a smaller one may take memory already in use by the process and would keep it from
    // the allocations that follow.
    constexpr std::size_t FRESH_PAGES = std::size_t{64} << 20;
    // expected_size stands for the text the graph was read from, and the estimate for what writing
    // adds. Neither affects the content of the result.
    const std::size_t generous = expected_size + generous_text_size(graph);
    out.reserve(generous >= FRESH_PAGES ? generous : expected_size);
    write_graph(graph, out);
    return out;
}

js::Value JsonExporter::export_graph(const graph::RuvGraph& graph) {
    // The depth limit is lifted because each level of nested nodes adds an object and an array,
    // and the exporter itself sets no limit on nesting.
    auto value = js::parse(export_text(graph), {.max_depth = std::numeric_limits<int>::max()});
    // The dereference below relies on fail not returning.
    if (!value) fail("JsonExporter: written text does not read back: " + value.error());
    return std::move(*value);
}

void JsonExporter::write_graph(const graph::RuvGraph& graph, std::string& out) {
    assign_ids(graph);
    js::Writer w(out);
    // Nodes in depth-first pre-order; a node's object is closed once its children are written.
    struct Open {
        NodeId node;
        std::size_t next_child;
    };
    std::vector<Open> stack;
    // Writes everything up to the children. A leaf is closed at once and does not enter the stack,
    // so each stacked node has an open children array.
    const auto open = [&](NodeId node) {
        write_node_head(w, graph, node);
        if (graph.node(node).children.empty()) {
            write_node_tail(w, graph, node);
            return;
        }
        w.written_key(R"("children":)");
        w.begin_array();
        stack.push_back({node, 0});
    };
    open(graph.root);
    while (!stack.empty()) {
        Open& top = stack.back();
        const graph::RuvNode& record = graph.node(top.node);
        if (top.next_child < record.children.size()) {
            // next_child advances before open runs, because open may push to the stack and
            // invalidate top. For the same reason top is not used after this call.
            open(record.children[top.next_child++]);
            continue;
        }
        // Copied before the pop, which destroys the entry that top refers to.
        const NodeId node = top.node;
        stack.pop_back();
        w.end_array();
        write_node_tail(w, graph, node);
    }
}

void JsonExporter::write_labels(js::Writer& w, const graph::RuvGraph& graph, const std::vector<LabelId>& labels) {
    if (labels.empty()) return;
    w.written_key(R"("labels":)");
    w.begin_array();
    for (LabelId label : labels) write_label(w, graph, label);
    w.end_array();
}

void JsonExporter::write_node_head(js::Writer& w, const graph::RuvGraph& graph, NodeId node) {
    const graph::RuvNode& record = graph.node(node);
    w.begin_object();
    w.written_key(R"("id":)");
    // The dereference relies on assign_ids having reached this node from the root, as the writing
    // pass visits the same tree.
    w.string(*node_ids_[graph::to_index(node)]);
    write_labels(w, graph, record.labels);
    if (!record.ports.empty()) {
        w.written_key(R"("ports":)");
        w.begin_array();
        for (PortId port : record.ports) write_port(w, graph, port);
        w.end_array();
    }
}

void JsonExporter::write_node_tail(js::Writer& w, const graph::RuvGraph& graph, NodeId node) {
    const graph::RuvNode& record = graph.node(node);
    write_properties(w, record.properties);
    // Spacings set for this node alone are written as a nested object, and an empty set gets no
    // member.
    if (const graph::IndividualSpacings* individual = record.properties.find(options_gen::SPACING_INDIVIDUAL);
        individual != nullptr && !individual->properties.empty()) {
        w.written_key(R"("individualSpacings":)");
        w.begin_object();
        for (const graph::PropertyMap::Entry& entry : individual->properties.raw_entries()) {
            const std::string_view id = graph::key_text(entry.key);
            // Applies the same filter for unknown options as is_written_option, but asks the
            // registry each time instead of using the cache. If nothing passes, the object stays
            // empty.
            if (settings_.omit_unknown_layout_options && registry_.option_by_suffix(id) == nullptr) continue;
            w.key(id);
            w.string(entry.value.to_java_string());
        }
        w.end_object();
    }
    write_shape_layout(w, record.x, record.y, record.width, record.height);
    // The n-th edge visited here takes the n-th identifier from the node's start position.
    std::size_t next_id = edge_id_start_[graph::to_index(node)];
    bool any = false;
    for_each_written_edge(graph, node, [&](EdgeId edge) {
        // The array is opened by the first edge visited, so a node without edges gets no member.
        if (!any) {
            w.written_key(R"("edges":)");
            w.begin_array();
            any = true;
        }
        write_edge(w, graph, edge, edge_ids_[next_id++]);
    });
    if (any) w.end_array();
    w.end_object();
}

void JsonExporter::write_port(js::Writer& w, const graph::RuvGraph& graph, PortId port) {
    const graph::RuvPort& record = graph.port(port);
    w.begin_object();
    w.written_key(R"("id":)");
    w.string(*port_ids_[graph::to_index(port)]);
    write_labels(w, graph, record.labels);
    write_properties(w, record.properties);
    write_shape_layout(w, record.x, record.y, record.width, record.height);
    w.end_object();
}

void JsonExporter::write_label(js::Writer& w, const graph::RuvGraph& graph, LabelId label) {
    const graph::RuvLabel& record = graph.label(label);
    w.begin_object();
    w.written_key(R"("text":)");
    w.string(record.text);
    // Label identifiers are written as given and not made unique, unlike those of the other
    // elements. A missing or empty one is left out.
    if (record.identifier && !record.identifier->empty()) {
        w.written_key(R"("id":)");
        w.string(*record.identifier);
    }
    write_properties(w, record.properties);
    write_shape_layout(w, record.x, record.y, record.width, record.height);
    w.end_object();
}

// Prefers the assigned identifier, which may carry underscores, so that edges name shapes exactly
// as they are written. A shape outside the tree under the root has none and falls back to its own
// identifier, or to an empty text.
const std::string& JsonExporter::shape_id(const graph::RuvGraph& graph, graph::ShapeId shape) const {
    const std::optional<std::string>* identifier = nullptr;
    if (shape.is_port()) {
        const std::size_t i = graph::to_index(shape.as_port());
        if (i < port_ids_.size() && port_ids_[i]) return *port_ids_[i];
        identifier = &graph.port(shape.as_port()).identifier;
    } else {
        const std::size_t i = graph::to_index(shape.as_node());
        if (i < node_ids_.size() && node_ids_[i]) return *node_ids_[i];
        identifier = &graph.node(shape.as_node()).identifier;
    }
    return *identifier ? **identifier : EMPTY_ID;
}

void JsonExporter::write_edge(js::Writer& w, const graph::RuvGraph& graph, EdgeId edge, const std::string& id) {
    const graph::RuvEdge& record = graph.edge(edge);
    w.begin_object();
    w.written_key(R"("id":)");
    w.string(id);
    w.written_key(R"("sources":)");
    w.begin_array();
    for (graph::ShapeId shape : record.sources) w.string(shape_id(graph, shape));
    w.end_array();
    w.written_key(R"("targets":)");
    w.begin_array();
    for (graph::ShapeId shape : record.targets) w.string(shape_id(graph, shape));
    w.end_array();
    write_labels(w, graph, record.labels);
    // Omitting layout drops the sections and junction points, while the edge's end shapes, labels
    // and options are still written.
    if (!settings_.omit_layout) {
        if (!record.sections.empty()) {
            w.written_key(R"("sections":)");
            w.begin_array();
            for (SectionId section : record.sections) write_section(w, graph, section);
            w.end_array();
        }
        if (const graph::KVectorChain* junctions = record.properties.find(options_gen::JUNCTION_POINTS);
            junctions != nullptr && !junctions->empty()) {
            w.written_key(R"("junctionPoints":)");
            w.begin_array();
            for (const graph::KVector& p : *junctions) write_xy(w, p);
            w.end_array();
        }
    }
    write_properties(w, record.properties);
    w.end_object();
}

void JsonExporter::write_section(js::Writer& w, const graph::RuvGraph& graph, SectionId section) {
    const graph::RuvEdgeSection& record = graph.section(section);
    w.begin_object();
    w.written_key(R"("id":)");
    // assign_ids has already given this section its identifier, so the call looks it up, and links
    // written earlier name the same text.
    w.string(section_id(graph, section));
    write_point(w, R"("startPoint":)", record.start);
    write_point(w, R"("endPoint":)", record.end);
    if (!settings_.omit_layout && !record.bend_points.empty()) {
        w.written_key(R"("bendPoints":)");
        w.begin_array();
        for (const graph::KVector& p : record.bend_points) write_xy(w, p);
        w.end_array();
    }
    if (record.incoming_shape) {
        w.written_key(R"("incomingShape":)");
        w.string(shape_id(graph, *record.incoming_shape));
    }
    if (record.outgoing_shape) {
        w.written_key(R"("outgoingShape":)");
        w.string(shape_id(graph, *record.outgoing_shape));
    }
    // Writes the identifiers of linked sections, or no member if there are none.
    const auto links = [&](std::string_view key, const std::vector<SectionId>& sections) {
        if (sections.empty()) return;
        w.written_key(key);
        w.begin_array();
        for (SectionId s : sections) w.string(section_id(graph, s));
        w.end_array();
    };
    links(R"("incomingSections":)", record.incoming_sections);
    links(R"("outgoingSections":)", record.outgoing_sections);
    write_properties(w, record.properties);
    w.end_object();
}

}  // namespace morvik::core::json
