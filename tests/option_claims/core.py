"""Claims of the core options."""

from option_claims import Case, chain, edge, find, graph, node  # noqa: F401

# The engine, layout-wide choices, the box algorithm and JSON output.
GENERAL = [
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm fails on a node with children",
         chain(2), {"algorithm": "noSuchAlgorithm"},
         error="Layout algorithm 'noSuchAlgorithm' not found"),
]

# Spacings, partitions, node and port labels, ports, node sizes, top-down sizing, self loops and
# edges.
from option_claims import PREFIX, lay_out, with_options  # noqa: E402


def labelled_node(labels, ports=(), width=60, height=40, **options):
    """Node "a" with labels (id, width, height[, options]) and ports (id, side, number of 10 x 8 labels)."""
    return node("a", width, height, layoutOptions={PREFIX + k: v for k, v in options.items()},
                labels=[{"id": i, "text": i, "width": w, "height": h, "x": 3, "y": 4,
                         "layoutOptions": {PREFIX + k: v for k, v in (rest[0] if rest else {}).items()}}
                        for i, w, h, *rest in labels],
                ports=[{"id": i, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": side},
                        "labels": [{"id": f"{i}l{k}", "text": "p", "width": 10, "height": 8} for k in range(n)]}
                       for i, side, n in ports])


def edge_label_graph(placement="CENTER", **edge_options):
    """a -> b with one labelled edge e0 (label "l")."""
    return graph([node("a"), node("b")],
                 [edge("e0", "a", "b", layoutOptions={PREFIX + k: v for k, v in edge_options.items()},
                       labels=[{"id": "l", "text": "l", "width": 20, "height": 10,
                                "layoutOptions": {PREFIX + "edgeLabels.placement": placement}}])])


def port_loop_graph(through_ports=True, **node_options):
    """Node "a" (80 x 60) whose self loop "s" is marked to run inside it, and a -> b."""
    ports = [{"id": "pa", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "EAST"}},
             {"id": "pb", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "WEST"}}]
    loop = edge("s", "pa", "pb") if through_ports else edge("s", "a", "a")
    loop["layoutOptions"] = {PREFIX + "insideSelfLoops.yo": True}
    a = node("a", 80, 60, ports=ports if through_ports else [],
             layoutOptions={PREFIX + "insideSelfLoops.activate": True,
                            **{PREFIX + k: v for k, v in node_options.items()}})
    return graph([a, node("b")], [loop, edge("e", "a", "b")])


def expect(condition):
    assert condition


def laid_out_with(graph_, **options):
    return lay_out(with_options(graph_, options))


def force_label_x():
    """Where force puts the centre label of edge_label_graph() with the defaults."""
    return find(laid_out_with(edge_label_graph(), algorithm="force"), "l")["x"]


def box_of(laid_out, ident):
    n = find(laid_out, ident)
    return (n.get("x"), n.get("y"), n.get("width"), n.get("height"))


TWO_PARTS = graph([node(f"n{i}") for i in range(4)], [edge("e0", "n0", "n1"), edge("e1", "n2", "n3")])
PASSING = graph([node(i) for i in "abcd"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c"),
                                            edge("e4", "a", "d"), edge("e5", "d", "c")])
BESIDE = graph([node(i) for i in "abcxy"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c"),
                                           edge("e4", "x", "c"), edge("e5", "x", "y"), edge("e6", "y", "c")])
TREE = graph([node(f"n{i}") for i in range(6)],
             [edge("e1", "n0", "n1"), edge("e2", "n0", "n2"), edge("e3", "n1", "n3"), edge("e4", "n1", "n4"),
              edge("e5", "n0", "n5"), edge("e6", "n3", "n0")])
FAN = graph([node("a"), node("b"), node("c")], [edge("e0", "a", "b"), edge("e1", "a", "c")])
SIZED = graph([node("a"), node("b")], [edge("e", "a", "b")],
              **{"nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(500,400)"})

SPACING_AND_PORTS = [
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered: not read without separate components",
         TWO_PARTS, {"separateConnectedComponents": False, "spacing.componentComponent": 5},
         same={"separateConnectedComponents": False, "spacing.componentComponent": 60}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered: NaN leaves the second component without x",
         TWO_PARTS, {"spacing.componentComponent": "NaN"},
         check=lambda g: expect(box_of(g, "n0")[0] is not None and box_of(g, "n2")[0] is None)),
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv fails on a spacing that is not finite",
         TWO_PARTS, {"algorithm": "ridiv", "spacing.componentComponent": "Infinity"},
         error="RidIv: the component spacing Infinity gives no finite cell size; choose a finite "
               "org.vedidiz.ruv.spacing.componentComponent"),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "a negative value counts as 2",
         PASSING, {"spacing.edgeEdge": -5}, same={"spacing.edgeEdge": 2}),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "acts under polyline routing too",
         BESIDE, {"edgeRouting": "POLYLINE", "spacing.edgeEdge": 10},
         differs={"edgeRouting": "POLYLINE", "spacing.edgeEdge": 40}),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force reads it on the edge: a value on the parent changes nothing",
         edge_label_graph(), {"algorithm": "force", "spacing.edgeLabel": 40}, same={"algorithm": "force"}),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force: set on the edge, it moves the label",
         edge_label_graph(**{"spacing.edgeLabel": 40}), {"algorithm": "force"},
         check=lambda g: expect(find(g, "l")["x"] != force_label_x())),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: a centre label sits this + 1 (half the thickness) off the edge",
         edge_label_graph(), {"spacing.edgeLabel": 20},
         check=lambda g: expect(find(g, "l")["y"] - find(g, "e0")["sections"][0]["startPoint"]["y"] == 21)),
    Case("org.vedidiz.ruv.spacing.edgeNode", "the tree reads it only under AVOID_OVERLAP routing",
         TREE, {"algorithm": "zevizu", "zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE", "spacing.edgeNode": 1},
         same={"algorithm": "zevizu", "zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE", "spacing.edgeNode": 40}),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: NaN leaves nodes without coordinates",
         PASSING, {"spacing.edgeNode": "NaN"}, check=lambda g: expect(box_of(g, "d")[1] is None)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force: 0 reads as 80",
         TREE, {"algorithm": "force", "spacing.nodeNode": 0}, same={"algorithm": "force", "spacing.nodeNode": 80}),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force (Fruchterman-Reingold): a negative value spreads the nodes apart",
         TREE, {"algorithm": "force", "spacing.nodeNode": -10}, check=lambda g: expect(g["width"] > 10000)),
    Case("org.vedidiz.ruv.spacing.labelNode", "a node's own value is not read",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[OUTSIDE, V_TOP, H_LEFT]",
                                                  "spacing.labelNode": 17})]), {"algorithm": "force"},
         check=lambda g: expect(find(g, "la")["y"] == -13)),
    Case("org.vedidiz.ruv.spacing.individual", "a node's override moves its neighbours in a layer",
         graph([node("a"), node("b", individualSpacings={"spacing.nodeNode": 60}), node("c")], FAN["edges"]),
         check=lambda g: expect(box_of(g, "c")[1] - box_of(g, "b")[1] == 80)),
    Case("org.vedidiz.ruv.spacing.individual", "given in layoutOptions it stores no override",
         graph([node("a"), node("b", layoutOptions={PREFIX + "spacing.individual": "{nodeNode=60}"}), node("c")],
               FAN["edges"]),
         check=lambda g: expect(box_of(g, "c")[1] - box_of(g, "b")[1] == 40)),
    Case("org.vedidiz.ruv.spacing.individual", "ignored by other algorithms than layered (force)",
         graph([node("a"), node("b", individualSpacings={"spacing.nodeNode": 60}), node("c")], FAN["edges"]),
         {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "c") == box_of(laid_out_with(FAN, algorithm="force"), "c"))),
    Case("org.vedidiz.ruv.partitioning.partition", "a single partition value constrains nothing",
         graph([node("n0", layoutOptions={PREFIX + "partitioning.partition": 1}), node("n1"), node("n2")],
               [edge("e0", "n0", "n1"), edge("e1", "n1", "n2")]),
         {"partitioning.activate": True}, same={}),
    Case("org.vedidiz.ruv.nodeLabels.padding", "sides not named are 0, not 5",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"})]),
         {"algorithm": "force", "nodeLabels.padding": "[top=20]"},
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (0, 20))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set on the node fails",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})]),
         error="Invalid node label placement: [H_LEFT, V_TOP, INSIDE, OUTSIDE]"),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set on a label leaves the label in place",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})])]),
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (3, 4))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "NODE_LABELS alone with unplaced labels gives 0 x 0",
         graph([labelled_node([("la", 25, 8)], **{"nodeSize.constraints": "NODE_LABELS"})]), {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: PORT_LABELS alone gives 0 x 0",
         graph([labelled_node([("la", 25, 8)], **{"nodeSize.constraints": "PORT_LABELS"})]), {"algorithm": "box"},
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "stress drops MINIMUM_SIZE of the node it lays out",
         SIZED, {"algorithm": "stress"}, check=lambda g: expect(g["width"] < 500)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "stress keeps MINIMUM_SIZE of the node it lays out when interactive",
         SIZED, {"algorithm": "stress", "interactive": True},
         check=lambda g: expect((g["width"], g["height"]) == (500, 400))),
    Case("org.vedidiz.ruv.nodeSize.options", "a set replaces the default DEFAULT_MINIMUM_SIZE",
         graph([node("a", layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                         PREFIX + "nodeSize.options": "[ASYMMETRICAL]"})]),
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "fixed: a positioned child gets exactly its minimum, also a smaller one",
         graph([node("a", 60, 40, layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                 PREFIX + "nodeSize.minimum": "(10,10)",
                                                 PREFIX + "position": "(5,5)"})]),
         {"algorithm": "fixed"}, check=lambda g: expect(box_of(g, "a") == (5, 5, 10, 10))),
    Case("org.vedidiz.ruv.edgeLabels.placement", "force puts a HEAD label where a CENTER label goes",
         edge_label_graph("HEAD"), {"algorithm": "force"},
         check=lambda g: expect(find(g, "l")["x"] == force_label_x())),
    Case("org.vedidiz.ruv.port.side", "node sizing fails on a port without a side",
         graph([node("a", ports=[{"id": "p", "width": 6, "height": 6, "x": 30, "y": 10}]), node("b")],
               [edge("e", "p", "b")]), {"algorithm": "zevizu"},
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.port.side", "layered ignores a given side under the default port constraints",
         graph([node("a", ports=[{"id": "p", "width": 6, "height": 6,
                                  "layoutOptions": {PREFIX + "port.side": "NORTH"}}]), node("b")],
               [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "EAST")),
    Case("org.vedidiz.ruv.port.borderOffset", "layered derives it from the position of a port without a side",
         graph([node("a", 30, 30, ports=[{"id": "p", "width": 6, "height": 6, "x": 40, "y": 10}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["x"] == 40)),
    Case("org.vedidiz.ruv.portLabels.placement", "INSIDE with OUTSIDE fails",
         graph([labelled_node([], [("p0", "EAST", 1)], **{"portLabels.placement": "[INSIDE, OUTSIDE]"})]),
         error="Invalid port label placement: [OUTSIDE, INSIDE]"),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "false centres only the first label of an inside east port",
         graph([labelled_node([], [("p0", "EAST", 2)], **{"portLabels.placement": "[INSIDE]",
                                                         "portLabels.treatAsGroup": False})]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "p0l0")["y"], find(g, "p0l1")["y"]) == (-1, 7))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "children take the cell size, whatever their own",
         chain(2), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 100,
                    "topdown.hierarchicalNodeAspectRatio": 2},
         check=lambda g: expect(box_of(g, "n0")[2:] == (100, 50))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a negative width gives negative sizes",
         chain(2), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": -50},
         check=lambda g: expect(box_of(g, "n0")[2] == -50)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", "0 reads as 1.414",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 0},
         same={"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 1.414}),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "a marked loop from the node to itself fails",
         port_loop_graph(through_ports=False),
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "a childless node takes the size its inside loops need",
         port_loop_graph(), check=lambda g: expect(box_of(g, "a")[2] < 80 and find(g, "s")["sections"])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "under another algorithm for the content the loop gets no route",
         port_loop_graph(algorithm="force"), check=lambda g: expect("sections" not in find(g, "s"))),
    Case("org.vedidiz.ruv.edge.thickness", "RidIv fails on an infinite thickness",
         graph([node("a"), node("b")], [edge("e0", "a", "b", layoutOptions={PREFIX + "edge.thickness": "Infinity"})]),
         {"algorithm": "ridiv"},
         error="RidIv: the thickness Infinity of edge 'e0' gives no finite cell size; choose a finite "
               "org.vedidiz.ruv.edge.thickness"),
    Case("org.vedidiz.ruv.edge.thickness", "layered: head labels keep the whole thickness from the edge",
         edge_label_graph("HEAD", **{"edge.thickness": 5}),
         check=lambda g: expect(find(g, "l")["y"] - find(g, "e0")["sections"][0]["startPoint"]["y"] == 7)),
]

CASES = GENERAL + SPACING_AND_PORTS
