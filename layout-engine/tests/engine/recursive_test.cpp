// The recursive engine: resolution of algorithm names, the not-found and default messages, levels
// laid out bottom-up with fresh providers, hierarchy handling, scale factors and inside self loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/resolved_algorithm.hpp"
#include "core/engine/recursive_graph_layout_engine.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::core::AlgorithmData;
using morvik::core::LayoutProvider;
using morvik::core::RecursiveGraphLayoutEngine;
using morvik::core::SupportedFeatures;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;
using ruv_fixture::compact;
using ruv_fixture::layout;
namespace opt = morvik::core::options_gen;

// Every provider call, as "<algorithm>:<node>" followed by the sizes of the node's children as the
// provider sees them.
std::vector<std::string> calls;

// Identifiers are optional; a node without one is logged as "?".
std::string node_name(const RuvGraph& g, NodeId n) { return g.node(n).identifier.value_or("?"); }

// Records its call, sizes the node 10 x 10 and gives each of the node's inside self loops a route
// in the node's own coordinates, with one junction point.
class Recorder final : public LayoutProvider {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    // The entry is stored before the failure check, so a failing call is logged too. Widths are
    // cut to whole numbers, and because the children are read at call time, the entry shows
    // whether they were already laid out and scaled.
    std::expected<void, std::string> layout(RuvGraph& g, NodeId n) override {
        std::string entry = name_ + ":" + node_name(g, n);
        for (NodeId c : g.node(n).children) {
            entry += " " + node_name(g, c) + "=" + std::to_string(static_cast<int>(g.node(c).width));
        }
        calls.push_back(entry);
        if (name_ == "fail") return std::unexpected("provider says no at " + node_name(g, n));
        // The fixed size leaves a trace in the parent's entry: a child reads as 10 after its own
        // layout, or 20 with a scale factor of 2, while an untouched one keeps its input width.
        g.node(n).width = 10.0;
        g.node(n).height = 10.0;
        for (morvik::graph::EdgeId e : g.node(n).outgoing_edges) {
            if (!morvik::core::is_self_loop(g, e)) continue;
            const auto s = g.first_edge_section(e, true);
            g.section(s).start = {1, 1};
            g.section(s).bend_points = {{2, 2}};
            g.section(s).end = {3, 3};
            // Junction points are a property of the edge and not part of its section, so the
            // engine has to move them separately; the distinct values 1 to 4 show which point
            // ended up where.
            g.edge(e).properties.set(opt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{4, 4}}});
        }
        return {};
    }

private:
    std::string name_;
};

// Every call of the factory makes a new Recorder from the captured name. Nothing can be kept in a
// provider between levels, which is why the log is a variable outside the class.
morvik::core::LayoutProviderFactory recorder(std::string name) {
    return [name] { return std::unique_ptr<LayoutProvider>(std::make_unique<Recorder>(name)); };
}

// The engine's own algorithms plus recording ones: "test.plain" (no features), "test.compound"
// (compound graphs), "test.loops" (inside self loops), "test.fail", and a stand-in for the default
// "org.vedidiz.ruv.layered".
const morvik::core::Ruv& test_engine() {
    // Built on first use and then shared by the tests as a constant, so a test must not depend on
    // registering something of its own here.
    static const morvik::core::Ruv ruv = [] {
        morvik::core::Ruv r;
        r.algorithms.push({"test.plain", "Plain", recorder("plain"), {0}});
        r.algorithms.push({"test.compound", "Compound", recorder("compound"), {SupportedFeatures::COMPOUND}});
        r.algorithms.push({"test.loops", "Loops", recorder("loops"), {SupportedFeatures::INSIDE_SELF_LOOPS}});
        r.algorithms.push({"test.fail", "Fail", recorder("fail"), {0}});
        r.algorithms.push({"org.vedidiz.ruv.layered", "Default", recorder("default"), {0}});
        return r;
    }();
    return ruv;
}

std::string run(std::string_view document) {
    // The log is global, so it is emptied first; after several runs in one test it describes the
    // last one.
    calls.clear();
    return layout(document, test_engine());
}

// The unknown name "nope" raises no error because a root without children needs no algorithm. The
// output also shows no resolved algorithm.
TEST(RecursiveEngine, RootWithoutChildrenRunsNothing) {
    EXPECT_EQ(run(R"J({"id":"r","layoutOptions":{"algorithm":"nope"}})J"), compact(R"J({"id":"r",
        "layoutOptions":{"org.vedidiz.ruv.algorithm":"nope"},"x":0.0,"y":0.0,"width":0.0,"height":0.0})J"));
    EXPECT_TRUE(calls.empty());
}

// A document and the error it must end with, given without the "error: " prefix that the test
// adds.
struct MessageCase {
    std::string document;
    std::string message;
};

class EngineMessages : public testing::TestWithParam<MessageCase> {};

// Compares the complete output, so an error has to replace the layout and not accompany it.
TEST_P(EngineMessages, EndTheLayout) { EXPECT_EQ(run(GetParam().document), "error: " + GetParam().message); }

// Beyond the wording, the cases fix several rules. The path escapes quotes in identifiers. A
// leading blank is not trimmed from a name. Activating inside self loops makes a leaf's algorithm
// matter. A root with noLayout does not spare its descendants from name resolution. Topdown layout
// has a separate message when combined with INCLUDE_CHILDREN. A provider's own message passes
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Messages, EngineMessages,
    testing::Values(
        MessageCase{R"J({"id":"r","children":[{"id":"a","layoutOptions":{"algorithm":"nope"},"children":[{"id":"x"}]}]})J",
                    R"J(Layout algorithm 'nope' not found for "r > a")J"},
        MessageCase{R"J({"id":"r","children":[{"id":"a\"b","layoutOptions":{"algorithm":" plain"},"children":[{"id":"x"}]}]})J",
                    R"J(Layout algorithm ' plain' not found for "r > a\"b")J"},
        MessageCase{R"J({"id":"r","children":[{"id":"a","layoutOptions":{"algorithm":"nope","insideSelfLoops.activate":true}}]})J",
                    R"J(Layout algorithm 'nope' not found for "r > a")J"},
        MessageCase{R"J({"id":"r","layoutOptions":{"noLayout":true},"children":[{"id":"a","layoutOptions":{"algorithm":"x"},
                        "children":[{"id":"b"}]}]})J",
                    R"J(Layout algorithm 'x' not found for "r > a")J"},
        MessageCase{R"J({"id":"r","layoutOptions":{"algorithm":"plain","topdownLayout":true},"children":[{"id":"a"}]})J",
                    "Topdown layout is not implemented yet in gorsan."},
        MessageCase{R"J({"id":"r","layoutOptions":{"algorithm":"compound","topdownLayout":true,
                        "hierarchyHandling":"INCLUDE_CHILDREN"},"children":[{"id":"a"}]})J",
                    "Topdown layout cannot be used together with hierarchy handling."},
        MessageCase{R"J({"id":"r","layoutOptions":{"algorithm":"plain"},"children":[{"id":"a","layoutOptions":{"algorithm":"fail"},
                        "children":[{"id":"x"}]}]})J",
                    "provider says no at a"}));

// A plain leaf is not laid out itself, so its algorithm name does not have to exist. Six
// characters are enough to tell a JSON result from one starting with "error:".
TEST(RecursiveEngine, UnknownNameOnALeafIsIgnored) {
    EXPECT_EQ(run(R"J({"id":"r","layoutOptions":{"algorithm":"plain"},"children":[{"id":"a","layoutOptions":{"algorithm":"nope"}}]})J")
                  .substr(0, 6),
              "{\"id\":");
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:r a=0"}));
}

TEST(RecursiveEngine, BlankNameMeansTheDefaultAlgorithm) {
    // The JSON parser turns \t into a tab, so the name consists of whitespace alone and counts as
    // unset, unlike " plain" in the message cases.
    const std::string out = run(R"J({"id":"r","layoutOptions":{"algorithm":" \t "},"children":[{"id":"a"}]})J");
    EXPECT_EQ(calls, (std::vector<std::string>{"default:r a=0"}));
    EXPECT_NE(out.find(R"J("org.vedidiz.ruv.resolvedAlgorithm":"Layout Algorithm: org.vedidiz.ruv.layered")J"), std::string::npos);
}

TEST(RecursiveEngine, DefaultAlgorithmMissing) {
    // This instance has the engine's own algorithms without the recorders, so nothing is
    // registered under the default name.
    const morvik::core::Ruv bare;
    EXPECT_EQ(layout(R"J({"id":"r","children":[{"id":"a","children":[{"id":"x"}]}]})J", bare),
              R"J(error: Unable to load default layout algorithm org.vedidiz.ruv.layered for unconfigured node "r")J");
    // The root's "box" resolves here, so the error moves down to a, the first node that has
    // children but no algorithm.
    EXPECT_EQ(layout(R"J({"id":"r","layoutOptions":{"algorithm":"box"},"children":[{"id":"a","children":[{"id":"x"}]}]})J", bare),
              R"J(error: Unable to load default layout algorithm org.vedidiz.ruv.layered for unconfigured node "a")J");
    // With the root configured and a being a leaf, the default is not needed and the layout
    // succeeds.
    EXPECT_EQ(layout(R"J({"id":"r","layoutOptions":{"algorithm":"random"},"children":[{"id":"a"}]})J", bare).substr(0, 6),
              "{\"id\":");
}

TEST(RecursiveEngine, LevelsBottomUpWithScaleFactors) {
    // "test.plain" and "plain" reach the same recorder, so a name may be given by its last part.
    const std::string out = run(R"J({"id":"r","layoutOptions":{"algorithm":"test.plain"},"children":[
        {"id":"a","layoutOptions":{"algorithm":"plain","ruv.scaleFactor":2},"children":[{"id":"a1","width":3,"layoutOptions":{"ruv.scaleFactor":3}}]},
        {"id":"b","width":5,"layoutOptions":{"ruv.scaleFactor":2},
         "ports":[{"id":"p","x":1,"y":2,"width":3,"height":4,"layoutOptions":{"port.anchor":"(1,1)"},"labels":[{"text":"l","x":1,"width":2}]}],
         "labels":[{"text":"m","y":1,"height":2}]}]})J");
    // a1 (a leaf) is scaled before a is laid out, a before r; scaling keeps positions.
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:a a1=9", "plain:r a=20 b=10"}));
    // The rule about positions concerns the node itself. What hangs on it scales in full: b's port
    // goes from (1,2) to (2,4) and from 3 x 4 to 6 x 8, and the port's anchor and label double as
    // well.
    EXPECT_NE(out.find(R"J("id":"p","labels":[{"text":"l","x":2.0,"y":0.0,"width":4.0,"height":0.0}],)J"
                       R"J("layoutOptions":{"org.vedidiz.ruv.port.anchor":"(2.0,2.0)"},"x":2.0,"y":4.0,"width":6.0,"height":8.0})J"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(R"J({"text":"m","x":0.0,"y":2.0,"width":0.0,"height":4.0})J"), std::string::npos) << out;
}

TEST(RecursiveEngine, HierarchyHandlingIsWrittenBack) {
    const std::string out = run(R"J({"id":"r","layoutOptions":{"algorithm":"plain"},"children":[
        {"id":"a","layoutOptions":{"algorithm":"plain"},"children":[{"id":"x"}]}]})J");
    // a did not set hierarchyHandling, yet the value that took effect appears in its options. The
    // algorithm name stays as written, while the resolved entry carries the full id.
    EXPECT_NE(out.find(R"J("id":"a","children":[{"id":"x","x":0.0,"y":0.0,"width":0.0,"height":0.0}],"layoutOptions":{)J"
                       R"J("org.vedidiz.ruv.algorithm":"plain","org.vedidiz.ruv.resolvedAlgorithm":"Layout Algorithm: test.plain",)J"
                       R"J("org.vedidiz.ruv.hierarchyHandling":"SEPARATE_CHILDREN"})J"),
              std::string::npos)
        << out;
}

TEST(RecursiveEngine, IncludeChildrenLaysOutOtherAlgorithmsFirst) {
    const std::string doc = R"J({"id":"r","layoutOptions":{"algorithm":"ALG","hierarchyHandling":"INCLUDE_CHILDREN"},"children":[
        {"id":"a","children":[{"id":"g","layoutOptions":{"algorithm":"plain"},"children":[{"id":"x"}]},{"id":"h","children":[{"id":"y"}]}]},
        {"id":"b","layoutOptions":{"hierarchyHandling":"SEPARATE_CHILDREN"},"children":[{"id":"z"}]}]})J";
    // Works on a copy of the document, so the placeholder is still there for the second algorithm.
    // The search is case-sensitive and does not hit the "algorithm" keys.
    auto with = [&](const char* algorithm) {
        std::string d = doc;
        d.replace(d.find("ALG"), 3, algorithm);
        return d;
    };
    // The compound algorithm takes the whole hierarchy in one call, so the separate parts b and g
    // must be finished before it. b reads as 10 there, while a still reads as 0 because no
    // provider ran on it.
    const std::string out = run(with("compound"));
    // b is separate by its own option; g names another algorithm; a and h belong to the root's layout.
    EXPECT_EQ(calls, (std::vector<std::string>{"default:b z=0", "plain:g x=0", "compound:r a=0 b=10"}));
    EXPECT_NE(out.find(R"J("id":"g","children":[{"id":"x","x":0.0,"y":0.0,"width":0.0,"height":0.0}],"layoutOptions":{)J"
                       R"J("org.vedidiz.ruv.algorithm":"plain","org.vedidiz.ruv.resolvedAlgorithm":"Layout Algorithm: test.plain",)J"
                       R"J("org.vedidiz.ruv.hierarchyHandling":"SEPARATE_CHILDREN"})J"),
              std::string::npos);
    // "plain" does not support compound graphs, so INCLUDE_CHILDREN has no effect and the levels
    // run one by one, children before parents. a and h do not inherit the root's algorithm and
    // fall back to the default.
    run(with("plain"));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:g x=0", "default:h y=0", "default:a g=10 h=10", "default:b z=0",
                                               "plain:r a=10 b=10"}));
}

TEST(RecursiveEngine, InsideSelfLoopsMoveWithTheirNode) {
    const char* doc = R"J({"id":"r","layoutOptions":{"algorithm":"plain"},"children":[
        {"id":"a","x":100,"y":200,"layoutOptions":{"algorithm":"ALG","insideSelfLoops.activate":true},
         "edges":[{"id":"e","source":"a","target":"a","layoutOptions":{"insideSelfLoops.yo":true}}]}]})J";
    std::string loops = doc;
    loops.replace(loops.find("ALG"), 3, "loops");
    const std::string moved = run(loops);
    // a has no children but still gets a call, because it activates inside self loops and its
    // algorithm supports them. This happens before the root's level, like any nested layout.
    EXPECT_EQ(calls, (std::vector<std::string>{"loops:a", "plain:r a=10"}));
    // The recorder's route is relative to a, and the engine adds a's position (100,200): the start
    // (1,1) becomes (101,201) and the junction point (4,4) becomes (104,204), both in its own
    // field and in the options. The loop also ends up with noLayout set to true.
    EXPECT_NE(moved.find(R"J("sections":[{"id":"s0","startPoint":{"x":101.0,"y":201.0},"endPoint":{"x":103.0,"y":203.0},)J"
                         R"J("bendPoints":[{"x":102.0,"y":202.0}]}],"junctionPoints":[{"x":104.0,"y":204.0}],)J"
                         R"J("layoutOptions":{"org.vedidiz.ruv.insideSelfLoops.yo":"true","org.vedidiz.ruv.junctionPoints":"(104.0,204.0)",)J"
                         R"J("org.vedidiz.ruv.noLayout":"true"})J"),
              std::string::npos)
        << moved;
    std::string plain = doc;
    plain.replace(plain.find("ALG"), 3, "plain");
    const std::string kept = run(plain);
    // Without support for inside self loops a is treated as an ordinary leaf: no call for it, and
    // the edge stays without a route.
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:r a=0"}));
    EXPECT_EQ(kept.find("sections"), std::string::npos);
}

TEST(RecursiveEngine, ResolvedAlgorithmMustBeKnown) {
    const RecursiveGraphLayoutEngine engine(test_engine().algorithms);
    ruv_fixture::RuvBuilder b;
    b.node("a", 0, 0, 1, 1);
    // layout_recursively expects the algorithms to be resolved beforehand and reports an error if
    // the root has none.
    auto missing = engine.layout_recursively(b.g, b.root());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Resolved algorithm is not set; resolve the layout algorithm before computing layout.");
    // Stores an id that is not registered. Since resolution is skipped, it is noticed at the
    // lookup for the layout, which explains the different message.
    b.g.node(b.root()).properties.set(morvik::core::options::RESOLVED_ALGORITHM, {"test.gone"});
    auto unknown = engine.layout(b.g);  // a stored root value skips the resolution
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "Unknown algorithm test.gone");
}

TEST(RecursiveEngine, NodePathUsesIndexesForNodesWithoutIdentifier) {
    ruv_fixture::RuvBuilder b;
    auto a = b.node("a", 0, 0, 1, 1);
    auto x = b.g.create_node(a);
    // The number is the node's index in the whole graph and not its place among its siblings: x is
    // a's first child but the third node created, hence #2.
    EXPECT_EQ(morvik::core::node_path(b.g, x), "#0 > a > #2");
}

}  // namespace
