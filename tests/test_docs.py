"""The user documentation holds: the README's examples run as written, it names every algorithm by
an identifier that lays out, docs/options.md is the one the option registry, the option meanings and
the common tasks write, its links and the README's links into it lead somewhere, every snippet of its
common tasks lays out and shows what the task says, every algorithm's own default that a meaning
states (an @default line) lays out as the option unset, and the generator refuses meanings that are
missing, name what does not exist or state defaults it can tell are wrong."""

import copy
import functools
import importlib.util
import json
import os
import re
import subprocess
import sys

import pytest

import morvik._native as native
from option_claims import edge, find, lay_out, node

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = open(os.path.join(TOP, "README.md"), encoding="utf-8").read()
OPTIONS_DOC = os.path.join(TOP, "docs", "options.md")
GENERATOR = os.path.join(TOP, "scripts", "gen_options_doc.py")
MEANINGS = os.path.join(TOP, "scripts", "option_meanings")
BLOCKS = re.findall(r"^```python\n(.*?)^```", README, re.S | re.M)
ALGORITHMS = ["layered", "force", "stress", "radial", "rectpacking", "zevizu", "topdownpacking", "vovavCompaction",
              "vovavOverlap", "ridiv", "box", "fixed", "random"]


@pytest.mark.parametrize("number", range(len(BLOCKS)))
def test_readme_example_runs_as_written(number, tmp_path):
    # Each block is a script of its own, run where it may write files, with this build's module.
    script = tmp_path / f"example{number}.py"
    script.write_text(BLOCKS[number], encoding="utf-8")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(native.__file__)))
    run = subprocess.run([sys.executable, str(script)], cwd=tmp_path, env=env, capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr


def test_readme_examples_call_layout_and_depiction():
    assert any("ruv_layout_json" in b for b in BLOCKS) and any("depict_molecule" in b for b in BLOCKS)


@pytest.mark.parametrize("name", ALGORITHMS)
def test_readme_algorithm_identifier_lays_out_two_nodes(name):
    identifier = "org.vedidiz.ruv." + name
    assert f"`{identifier}`" in README
    graph = {"id": "g", "layoutOptions": {"org.vedidiz.ruv.algorithm": identifier},
             "children": [{"id": "a", "width": 30, "height": 20}, {"id": "b", "width": 30, "height": 20}],
             "edges": [{"id": "e", "sources": ["a"], "targets": ["b"]}]}
    laid_out = json.loads(native.ruv_layout_json(json.dumps(graph)))
    assert all(isinstance(n["x"], float | int) and isinstance(n["y"], float | int) for n in laid_out["children"])


def generate(*args):
    return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)


def test_options_doc_is_up_to_date():
    run = generate("--check")
    assert run.returncode == 0, run.stderr


def anchors_and_links(text):
    return set(re.findall(r'<a id="([^"]+)"></a>', text)), set(re.findall(r"\]\(#([^)]+)\)", text))


def test_options_doc_links_lead_to_anchors():
    anchors, links = anchors_and_links(open(OPTIONS_DOC, encoding="utf-8").read())
    assert links - anchors == set()
    readme_links = set(re.findall(r"\]\(docs/options\.md#([^)]+)\)", README))
    assert readme_links and readme_links - anchors == set()


def load_generator():
    spec = importlib.util.spec_from_file_location("gen_options_doc", GENERATOR)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


GEN = load_generator()
OPTIONS = GEN.read_registry()
PREFIX = "org.vedidiz.ruv."


# The common tasks of docs/options.md: every JSON snippet lays out as the section says. A snippet
# without children is a layoutOptions object for the root of SMALL (two components: a -> b, a -> c
# and d -> e).

SMALL = {"id": "root", "children": [node(n) for n in "abcde"],
         "edges": [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("de", "d", "e")]}


def task_snippets():
    text = open(OPTIONS_DOC, encoding="utf-8").read()
    section = text[text.index('<a id="common-tasks"></a>'):text.index("## What holds for every option")]
    parts = re.split(r'<a id="(task-[^"]+)"></a>', section)
    return [(anchor, number, snippet) for anchor, body in zip(parts[1::2], parts[2::2])
            for number, snippet in enumerate(re.findall(r"^```json\n(.*?)^```", body, re.S | re.M))]


SNIPPETS = task_snippets()


def box(laid_out, *idents):
    """left, top, right, bottom around the named nodes of the top level."""
    nodes = [find(laid_out, i) for i in idents]
    return (min(n["x"] for n in nodes), min(n["y"] for n in nodes),
            max(n["x"] + n["width"] for n in nodes), max(n["y"] + n["height"] for n in nodes))


def flows_down(laid_out):
    a, b, c = (find(laid_out, i) for i in "abc")
    assert b["y"] >= a["y"] + a["height"] and c["y"] >= a["y"] + a["height"]


def spaced(laid_out):
    a, b, c = (find(laid_out, i) for i in "abc")
    assert b["x"] == c["x"] and abs(c["y"] - b["y"]) - 20 == 40  # nodes of one layer
    assert b["x"] - (a["x"] + a["width"]) >= 60  # layers
    assert box(laid_out, "a", "b", "c")[1] - box(laid_out, "d", "e")[3] == 50  # components, stacked


def splines(laid_out):
    sections = [s for e in laid_out["edges"] for s in e["sections"]]
    assert sections and all((len(s.get("bendPoints", [])) + 1) % 3 == 0 for s in sections)
    assert any(s.get("bendPoints") for s in sections)


def order(laid_out):
    return "".join(sorted("bcd", key=lambda i: find(laid_out, i)["y"]))


def input_order(laid_out):
    assert order(laid_out) == "bcd"
    graph = snippet_of("task-input-order", 0)
    graph["layoutOptions"] = {}
    assert order(lay_out(graph)) == "bdc"
    graph["layoutOptions"] = {PREFIX + "layered.considerModelOrder.strategy": "NODES_AND_EDGES"}
    assert order(lay_out(graph)) == "dcb"


def ports_kept(laid_out):
    p1, p2, w = (find(laid_out, i) for i in ("p1", "p2", "w"))
    assert p1["x"] == p2["x"] == find(laid_out, "a")["width"] and p1["y"] < p2["y"]  # east, as listed
    assert w["x"] < 0  # still west, though its edge leads to the next layer


def labels_placed(laid_out):
    a, b = find(laid_out, "a"), find(laid_out, "b")
    label = a["labels"][0]
    assert (label["x"] + label["width"] / 2, label["y"] + label["height"] / 2) == (a["width"] / 2, a["height"] / 2)
    head = find(laid_out, "ab")["labels"][0]
    assert 0 <= b["x"] - (head["x"] + head["width"]) < head["x"] - (a["x"] + a["width"])  # nearer the target


def routed_across(laid_out):
    assert find(laid_out, "ax").get("sections")
    unset = copy.deepcopy(snippet_of("task-hierarchy", 0))
    del unset["layoutOptions"]
    assert "sections" not in find(lay_out(unset), "ax")


def side_by_side(laid_out):
    assert box(laid_out, "d", "e")[2] < box(laid_out, "a", "b", "c")[0]


def same_bytes(laid_out):
    text = json.dumps(graph_of(snippet_of("task-reproducible", 0)))
    assert native.ruv_layout_json(text) == native.ruv_layout_json(text)


# What each snippet shows, by its task's anchor and its place in the task.
SHOWS = {
    ("task-direction", 0): flows_down,
    ("task-spacing", 0): spaced,
    ("task-edge-routing", 0): splines,
    ("task-input-order", 0): input_order,
    ("task-ports", 0): ports_kept,
    ("task-labels", 0): labels_placed,
    ("task-hierarchy", 0): routed_across,
    ("task-components", 0): side_by_side,
    ("task-reproducible", 0): same_bytes,
}


def snippet_of(anchor, number):
    return next(json.loads(s) for a, n, s in SNIPPETS if (a, n) == (anchor, number))


def graph_of(snippet):
    if "children" in snippet:
        return snippet
    graph = copy.deepcopy(SMALL)
    graph["layoutOptions"] = snippet
    return graph


def assert_options_kept(given, laid_out):
    """Every option the snippet gives comes back on its element (a value that does not parse for its
    option would be dropped)."""
    assert given.get("id") == laid_out.get("id")
    for key in given.get("layoutOptions", {}):
        assert key in laid_out.get("layoutOptions", {}), (given.get("id"), key)
    for kind in ("children", "edges", "ports", "labels"):
        assert len(given.get(kind, [])) == len(laid_out.get(kind, []))
        for element, element_laid_out in zip(given.get(kind, []), laid_out.get(kind, [])):
            assert_options_kept(element, element_laid_out)


def test_every_task_snippet_has_its_check():
    assert set(SHOWS) <= {(anchor, number) for anchor, number, _ in SNIPPETS}


@pytest.mark.parametrize("anchor, number, snippet", SNIPPETS, ids=[f"{a}-{n}" for a, n, _ in SNIPPETS])
def test_task_snippet_lays_out(anchor, number, snippet):
    graph = graph_of(json.loads(snippet))
    laid_out = lay_out(graph)
    assert_options_kept(graph, laid_out)
    if (anchor, number) in SHOWS:
        SHOWS[anchor, number](laid_out)


# An algorithm's own default (an @default line with a value): the option unset and the option given
# that value lay out the same, but for the option itself, on a few small graphs chosen so that most
# options change something in them.

def label(text, **options):
    return {"text": text, "width": 12, "height": 8, "layoutOptions": {PREFIX + k: v for k, v in options.items()}}


def port(ident, side):
    return {"id": ident, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side},
            "labels": [label(ident)]}


SIZED = {PREFIX + "nodeSize.constraints": "[NODE_LABELS, PORTS, PORT_LABELS, MINIMUM_SIZE]"}
CENTRED = {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"}
FIXTURES = {
    # A DAG with a long edge, labels, ports on two sides and a sized node (the tree and radial
    # algorithms refuse it).
    "dag": {"id": "root", "children": [
        node("a", x=0, y=0, labels=[label("A", **CENTRED)], ports=[port("ap", "EAST"), port("aq", "SOUTH")],
             layoutOptions=SIZED),
        node("b", 40, 30, x=60, y=10), node("c", x=20, y=50), node("d", 20, 40, x=70, y=60), node("e", x=100, y=0)],
        "edges": [edge("ab", "ap", "b", labels=[label("ab")]), edge("ac", "aq", "c"), edge("ad", "a", "d"),
                  edge("bd", "b", "d"), edge("cd", "c", "d"), edge("ae", "ap", "e"), edge("de", "d", "e")]},
    "tree": {"id": "root", "children": [
        node("a", x=0, y=0, labels=[label("A", **CENTRED)], ports=[port("ap", "EAST")], layoutOptions=SIZED),
        node("b", 40, 30, x=60, y=10), node("c", x=20, y=50), node("d", 20, 40, x=70, y=60), node("e", x=0, y=90)],
        "edges": [edge("ab", "ap", "b", labels=[label("ab")]), edge("ac", "a", "c"), edge("cd", "c", "d"),
                  edge("ce", "c", "e")]},
    "components": {"id": "root", "children": [
        node("a", x=0, y=0), node("b", 50, 20, x=10, y=30), node("c", x=80, y=0), node("d", 20, 40, x=90, y=40),
        node("e", x=120, y=10), node("f", 10, 10, x=60, y=60)],
        "edges": [edge("ab", "a", "b"), edge("cd", "c", "d"), edge("ce", "c", "e")]},
    "nested": {"id": "root", "children": [
        node("a", x=0, y=0),
        node("n", 100, 80, x=50, y=0, labels=[label("N", **CENTRED)],
             children=[node("x", x=10, y=10), node("y", 40, 20, x=50, y=10), node("z", x=10, y=50)],
             edges=[edge("xy", "x", "y"), edge("xz", "x", "z")]),
        node("b", x=0, y=100)],
        "edges": [edge("an", "a", "n"), edge("ab", "a", "b")]},
}


def parents(graph):
    """The root and every node with children: where an option set on parents is read."""
    found, stack = [], [graph]
    while stack:
        element = stack.pop()
        if element is graph or element.get("children"):
            found.append(element)
        stack.extend(element.get("children", []))
    return found


def elements(graph, kind):
    found, stack = [], [graph]
    while stack:
        element = stack.pop()
        if kind == "nodes" and element is not graph:
            found.append(element)
        if kind in ("edges", "ports", "labels"):
            found += element.get(kind, [])
        if kind == "labels":
            found += [lb for x in element.get("edges", []) + element.get("ports", []) for lb in x.get("labels", [])]
        stack.extend(element.get("children", []))
    return found


def with_algorithm(name, algorithm):
    graph = copy.deepcopy(FIXTURES[name])
    for parent in parents(graph):
        parent.setdefault("layoutOptions", {})[PREFIX + "algorithm"] = PREFIX + algorithm
    return graph


def json_value(text):
    """A value as a user gives it in JSON: numbers and Booleans as such, everything else as text."""
    try:
        value = json.loads(text)
    except ValueError:
        return text
    return value if isinstance(value, bool | int | float | str) else text


def without(value, identifier):
    """The laid-out graph without the option, and without the options objects it leaves empty."""
    if isinstance(value, dict):
        kept = {k: without(v, identifier) for k, v in value.items() if k != identifier}
        return {k: v for k, v in kept.items() if not (k in ("layoutOptions", "properties") and v == {})}
    if isinstance(value, list):
        return [without(v, identifier) for v in value]
    return value


@functools.cache
def unset_layout(name, algorithm):
    """The fixture laid out without the option, or None when the algorithm refuses the fixture."""
    try:
        return lay_out(with_algorithm(name, algorithm))
    except RuntimeError:
        return None


def assert_default_holds(option, algorithm, value):
    compared = []
    for name in FIXTURES:
        unset = unset_layout(name, algorithm)
        if unset is None:
            continue
        graph = with_algorithm(name, algorithm)
        kinds = option.targets.split(",")
        places = parents(graph) if "parents" in kinds else [e for kind in kinds for e in elements(graph, kind)]
        for place in places:
            place.setdefault("layoutOptions", {})[option.identifier] = json_value(value)
        given = lay_out(graph)
        assert without(given, option.identifier) == without(unset, option.identifier), \
            f"{option.identifier} = {value} under {algorithm} lays {name} out otherwise than unset"
        compared.append(name)
    assert compared, f"{algorithm} lays out none of the fixtures"


def stated_defaults(folder):
    """(option, algorithm, value) of every @default line with a value in a meanings folder."""
    by_id = {o.identifier: o for o in OPTIONS}
    return [(by_id[m.identifier], algorithm, value)
            for m in GEN.read_meanings(folder, []) if m.identifier in by_id
            for _, algorithms, value in m.defaults if value and not GEN.is_phrase(value)
            for algorithm in algorithms if algorithm in ALGORITHMS]


DEFAULTS = stated_defaults(MEANINGS)


@pytest.mark.parametrize("option, algorithm, value", DEFAULTS,
                         ids=[f"{o.identifier.removeprefix(PREFIX)}-{a}" for o, a, _ in DEFAULTS])
def test_stated_default_lays_out_as_unset(option, algorithm, value):
    assert_default_holds(option, algorithm, value)


# The generator on stand-in meanings: one entry per registered option, each with a text of its own.


def stand_in_entries():
    entries = {}
    for number, option in enumerate(OPTIONS):
        text = f"Stand-in meaning {number}, unlike `org.vedidiz.ruv.spacing.nodeNode`."
        if option.members:
            text += f"\n- {option.members[0]}: the first member\n  of the option."
        entries[option.identifier] = text
    return entries


def write_stand_ins(folder, entries):
    folder.mkdir()
    text = "# stand-ins\n" + "".join(f"== {identifier}\n{meaning}\n\n" for identifier, meaning in entries.items())
    (folder / "all.txt").write_text(text, encoding="utf-8")


def test_generator_accepts_complete_meanings(tmp_path):
    write_stand_ins(tmp_path / "meanings", stand_in_entries())
    doc = tmp_path / "options.md"
    written = generate("--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert written.returncode == 0, written.stderr
    checked = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert checked.returncode == 0, checked.stderr
    text = doc.read_text(encoding="utf-8")
    anchors, links = anchors_and_links(text)
    assert links - anchors == set()
    for option in OPTIONS:
        # One full entry per option, its member meaning under it.
        assert text.count(f"### `{option.identifier}`") == 1
    assert "- `UNDEFINED`: the first member of the option." in text

    doc.write_text(text.replace("Stand-in meaning 7,", "Stand-in meaning 7 changed,"), encoding="utf-8")
    stale = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert stale.returncode == 1 and "is out of date" in stale.stderr


# @default lines known to hold (each checked by layouts below), one inside a member meaning.
NODE_NODE, PADDING, DIRECTION = PREFIX + "spacing.nodeNode", PREFIX + "padding", PREFIX + "direction"
KNOWN_DEFAULTS = {
    NODE_NODE: "@default force, stress: 80\n@default rectpacking, box: 15\n@default vovavCompaction, vovavOverlap: 8\n",
    PADDING: "@default force, stress: [top=50,left=50,bottom=50,right=50]\n",
}


def test_generator_shows_stated_defaults_that_lay_out_as_stated(tmp_path):
    entries = stand_in_entries()
    for identifier, lines in KNOWN_DEFAULTS.items():
        entries[identifier] = lines + entries[identifier]
    entries[DIRECTION] = (entries[DIRECTION].replace("\n  of the option.", "\n@default zevizu: DOWN\n  of the option.")
                          + "\n@default layered: (from `org.vedidiz.ruv.aspectRatio`: RIGHT for 1 or more, else DOWN)")
    write_stand_ins(tmp_path / "meanings", entries)
    doc = tmp_path / "options.md"
    written = generate("--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert written.returncode == 0, written.stderr
    text = doc.read_text(encoding="utf-8")
    assert ("*default* `20.0` (force, stress: `80`; rectpacking, box: `15`; vovavCompaction, vovavOverlap: `8`)"
            " ·") in text
    assert ("*default* `UNDEFINED` (zevizu: `DOWN`; layered: *from [`org.vedidiz.ruv.aspectRatio`]"
            "(#org.vedidiz.ruv.aspectRatio): RIGHT for 1 or more, else DOWN*) ·") in text
    direction = text[text.index(f"### `{DIRECTION}`"):]
    assert "- `UNDEFINED`: the first member of the option." in direction[:direction.index("\n### ")]
    assert "@default" not in text

    stated = stated_defaults(tmp_path / "meanings")
    assert len(stated) == 9
    for option, algorithm, value in stated:
        assert_default_holds(option, algorithm, value)
    with pytest.raises(AssertionError, match="lays .* out otherwise than unset"):
        assert_default_holds(next(o for o in OPTIONS if o.identifier == NODE_NODE), "force", "20")


def drop(entries):
    del entries["org.vedidiz.ruv.spacing.nodeNode"]


def unregistered_entry(entries):
    entries["org.vedidiz.ruv.noSuchOption"] = "A meaning of nothing."


def unregistered_reference(entries):
    entries["org.vedidiz.ruv.direction"] += " See `org.vedidiz.ruv.noSuchOption`."


def unknown_member(entries):
    entries["org.vedidiz.ruv.direction"] += "\n- SIDEWAYS: no such direction."


def member_of_a_number(entries):
    entries["org.vedidiz.ruv.spacing.edgeEdge"] += "\n- WIDE: a double has no members."


def same_text(entries):
    entries["org.vedidiz.ruv.spacing.edgeNode"] = entries["org.vedidiz.ruv.spacing.edgeEdge"]


def out_of_order(entries):
    text = entries.pop("org.vedidiz.ruv.algorithm")
    entries["org.vedidiz.ruv.algorithm"] = text


def default_of_no_algorithm(entries):
    entries[NODE_NODE] = "@default force, tree: 80\n" + entries[NODE_NODE]


def default_not_read(entries):
    entries[NODE_NODE] = "@default fixed: 80\n" + entries[NODE_NODE]


def default_twice(entries):
    entries[NODE_NODE] = "@default force: 80\n@default stress, force: 80\n" + entries[NODE_NODE]


def default_not_a_value(entries):
    entries[PREFIX + "edgeRouting"] = "@default layered: ORTHOGONNAL\n" + entries[PREFIX + "edgeRouting"]


@pytest.mark.parametrize("change, message", [
    (drop, "org.vedidiz.ruv.spacing.nodeNode has no meaning"),
    (unregistered_entry, "org.vedidiz.ruv.noSuchOption is not a registered option"),
    (unregistered_reference, "names org.vedidiz.ruv.noSuchOption, which is not a registered option"),
    (unknown_member, "org.vedidiz.ruv.direction explains SIDEWAYS, which is not one of its members"),
    (member_of_a_number, "org.vedidiz.ruv.spacing.edgeEdge explains WIDE, which is not one of its members"),
    (same_text, "the same meaning text for org.vedidiz.ruv.spacing.edgeEdge, org.vedidiz.ruv.spacing.edgeNode"),
    (out_of_order, "org.vedidiz.ruv.algorithm is listed after"),
    (default_of_no_algorithm, "@default line of org.vedidiz.ruv.spacing.nodeNode names tree, which is not an algorithm"),
    (default_not_read, "@default line of org.vedidiz.ruv.spacing.nodeNode names fixed, which does not read the option"),
    (default_twice, "the @default line of org.vedidiz.ruv.spacing.nodeNode names force a second time"),
    (default_not_a_value, "the @default line of org.vedidiz.ruv.edgeRouting gives ORTHOGONNAL, which is not a value"),
])
def test_generator_refuses_wrong_meanings(tmp_path, change, message):
    entries = stand_in_entries()
    change(entries)
    write_stand_ins(tmp_path / "meanings", entries)
    doc = tmp_path / "options.md"
    written = generate("--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    checked = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    for run in (written, checked):
        assert run.returncode == 1 and message in run.stderr, run.stderr
