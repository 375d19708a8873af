"""Random RUV graphs with random option sets, drawn from the option registry snapshot.

One generator for everything that lays out many random graphs: the corpus comparison of
bench/corpus.py (output bytes of two builds on the same inputs) and the option-combination tests.
Everything is drawn from a `random.Random` seeded by the caller, so the same seed gives the same
documents on every machine and Python version.

    import ruv_random
    rng = random.Random(7)
    text = ruv_random.document(rng, "org.vedidiz.ruv.radial", shape="tree")
"""

import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
REGISTRY = os.path.join(HERE, "..", "layout-engine", "tests", "options", "option_registry.txt")
PREFIX = "org.vedidiz.ruv."

ALGORITHMS = {
    # algorithm id: the option prefixes (after PREFIX) that belong to it
    "org.vedidiz.ruv.layered": ("layered.",),
    "org.vedidiz.ruv.force": ("force.",),
    "org.vedidiz.ruv.stress": ("stress.",),
    "org.vedidiz.ruv.radial": ("radial.",),
    "org.vedidiz.ruv.rectpacking": ("rectpacking.",),
    "org.vedidiz.ruv.zevizu": ("zevizu.",),
    "org.vedidiz.ruv.topdownpacking": ("topdownpacking.", "topdown."),
    "org.vedidiz.ruv.vovavCompaction": ("vovav.",),
    "org.vedidiz.ruv.vovavOverlap": ("vovav.",),
    "org.vedidiz.ruv.ridiv": ("ridiv.",),
    "org.vedidiz.ruv.box": ("box.",),
    "org.vedidiz.ruv.fixed": ("fixed.",),
    "org.vedidiz.ruv.random": ("random.",),
}

# Shared options that steer the result and are worth varying for every family.
SHARED = ("direction", "aspectRatio", "padding", "spacing.nodeNode", "spacing.edgeNode", "spacing.edgeEdge",
          "spacing.componentComponent", "randomSeed", "separateConnectedComponents", "edgeRouting",
          "nodeSize.constraints", "nodeSize.minimum", "nodeLabels.placement", "portConstraints",
          "hierarchyHandling", "interactive", "priority", "scaleFactor", "alignment", "edgeLabels.placement",
          "portLabels.placement", "spacing.labelNode", "spacing.portPort")
# Options that name other things, make a layout non-reproducible, or only serve debugging.
SKIP = ("algorithm", "resolvedAlgorithm", "labelManager", "debugMode", "position", "bendPoints",
        "junctionPoints", "noLayout", "animate", "progressBar", "underlyingLayoutAlgorithm", "layoutAncestors",
        "ridiv.componentCompaction.componentLayoutAlgorithm", "ridiv.debug.ridivGraph", "ridiv.debug.ridivPolys",
        "topdown.sizeApproximator", "validateGraph", "validateOptions")


def _read_registry():
    options = []
    with open(REGISTRY, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5 or not parts[0].startswith(PREFIX):
                continue
            key, kind = parts[0], parts[1]
            targets = parts[3].removeprefix("targets=").split(",")
            default = parts[4].removeprefix("default=")
            options.append((key, kind, targets, default))
    return options


OPTIONS = _read_registry()


def _enum_members(kind):
    inner = kind[kind.index("(") + 1:kind.rindex(")")]
    return [m.strip() for m in inner.replace("[", "").replace("]", "").split(",") if m.strip()]


def option_value(rng, kind, default, extreme=0.0):
    """A value for an option of the given registry type; `extreme` is the chance of an odd one."""
    odd = rng.random() < extreme
    if kind == "Boolean":
        return rng.random() < 0.5
    if kind == "Int":
        if odd:
            return rng.choice([0, -1, 1, 2**31 - 1, -2**31, 1000])
        return rng.randint(0, 10)
    if kind == "Double":
        if odd:
            return rng.choice([0.0, -1.0, 1e-300, 1e9, 1e308, "NaN", "Infinity", "-Infinity"])
        base = None
        try:
            base = float(default)
        except ValueError:
            pass
        if base is None or base == 0.0:
            return round(rng.uniform(0.0, 50.0), 2)
        return round(base * rng.uniform(0.25, 3.0), 3)
    if kind.startswith("EnumSet"):
        members = _enum_members(kind)
        return ", ".join(sorted(set(rng.sample(members, rng.randint(0, min(3, len(members)))))))
    if kind.startswith("Enum"):
        return rng.choice(_enum_members(kind))
    if kind.startswith("Object(margin)"):
        v = [rng.choice([0, 5, 12, 30]) for _ in range(4)]
        return f"[top={v[0]},left={v[1]},bottom={v[2]},right={v[3]}]"
    if kind.startswith("Object(kvector)"):
        return f"({rng.randint(0, 50)},{rng.randint(0, 50)})"
    return None


def options_for(algorithm):
    """The registry options that belong to an algorithm, and the shared ones worth varying."""
    own = ALGORITHMS.get(algorithm, ())
    chosen = []
    for key, kind, targets, default in OPTIONS:
        short = key[len(PREFIX):]
        if short in SKIP or kind in ("Unparseable", "String") or kind.startswith("Object(kvectorchain"):
            continue
        if short.startswith(own) or short in SHARED:
            chosen.append((key, kind, targets, default))
    return chosen


def random_options(rng, algorithm, count, extreme=0.0, target="parents"):
    picked = {}
    candidates = [o for o in options_for(algorithm) if target in o[2]]
    for key, kind, _targets, default in rng.sample(candidates, min(count, len(candidates))):
        value = option_value(rng, kind, default, extreme)
        if key.endswith(".randomSeed") and value == 0:
            value = 1  # a seed of 0 draws its seed from the clock: no two runs would compare equal
        if value is not None:
            picked[key] = value
    return picked


def graph(rng, n, shape="general", labels=0.0, ports=0.0, self_loops=0.0, multi=0.0, nesting=0.0,
          sizes=(10, 60), sided_ports=0.5):
    """A random graph of n nodes as a RUV JSON dict (without layout options).

    shape: "tree" (node i under a uniformly drawn earlier node), "dag" (edges from lower to higher
    index), "general" (any direction), "none" (no edges). The floats are the chances that a node gets
    ports, an edge a label, a node a self-loop, an edge a twin, a node a nested child graph; sided_ports
    is the chance that a node's ports name their sides (algorithms other than layered need sides).
    """
    def box(i, prefix="n"):
        return {"id": f"{prefix}{i}", "width": rng.randint(*sizes), "height": rng.randint(*sizes)}

    nodes = [box(i) for i in range(n)]
    port_ids = {}
    for node in nodes:
        if rng.random() < ports:
            count = rng.randint(1, 4)
            node["ports"] = [{"id": f"{node['id']}p{k}", "width": 4, "height": 4} for k in range(count)]
            if rng.random() < sided_ports:
                for port in node["ports"]:
                    port["layoutOptions"] = {PREFIX + "port.side": rng.choice(["NORTH", "EAST", "SOUTH", "WEST"])}
            port_ids[node["id"]] = [p["id"] for p in node["ports"]]
    edges = []

    def end(node_id):
        if node_id in port_ids and rng.random() < 0.7:
            return rng.choice(port_ids[node_id])
        return node_id

    def add(a, b):
        edge = {"id": f"e{len(edges)}", "sources": [end(f"n{a}")], "targets": [end(f"n{b}")]}
        if rng.random() < labels:
            edge["labels"] = [{"text": "l", "width": rng.randint(5, 30), "height": rng.randint(5, 15)}]
        edges.append(edge)

    if shape == "tree":
        for i in range(1, n):
            add(rng.randrange(i), i)
    elif shape in ("dag", "general"):
        for _ in range(int(n * rng.uniform(1.0, 2.0))):
            if n < 2:
                break
            a, b = rng.sample(range(n), 2)
            if shape == "dag" and a > b:
                a, b = b, a
            add(a, b)
            if rng.random() < multi:
                add(a, b)
    for i in range(n):
        if rng.random() < self_loops:
            add(i, i)
    for node in nodes:
        if rng.random() < nesting:
            inner = [box(k, node["id"] + "c") for k in range(rng.randint(1, 4))]
            node["children"] = inner
            node["edges"] = [{"id": f"{node['id']}e{k}", "sources": [inner[k]["id"]], "targets": [inner[k + 1]["id"]]}
                             for k in range(len(inner) - 1)]
    return {"id": "root", "children": nodes, "edges": edges}


def document(rng, algorithm, n=None, shape=None, option_count=None, extreme=0.0, **features):
    """One random RUV JSON text: a random graph laid out by `algorithm` with random options."""
    n = n if n is not None else rng.randint(1, 40)
    shape = shape or rng.choice(["tree", "dag", "general", "none"])
    doc = graph(rng, n, shape, **features)
    options = {"org.vedidiz.ruv.algorithm": algorithm}
    options.update(random_options(rng, algorithm, option_count if option_count is not None else rng.randint(0, 6),
                                  extreme))
    doc["layoutOptions"] = options
    return json.dumps(doc)
