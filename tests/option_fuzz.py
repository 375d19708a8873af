"""Option-combination fuzzing of `ruv_layout_json`: random graphs and random option sets for all 13
layout algorithms, each laid out in a watched worker process.

A case is made from its seed alone (`case(seed)`): a random graph with ports on all four sides,
node, port and edge labels, self-loops, multi-edges and nested child graphs (whose levels sometimes
name another algorithm), and options drawn from the option registry snapshot through
bench/ruv_random.py, mostly valid values and sometimes extreme ones (0, -1, 1e308, NaN, Infinity,
the 32-bit integer ends). Options go on the root and on some nodes, ports, edges and labels.

Every case must hold, whatever the options:
- no abort (`morvik._native.Abort`, a BaseException) and no crash of the process;
- an answer within the time limit (far above what any case needs);
- a laid-out graph, or a RuntimeError with a message;
- finite numbers in the output when every number and option value of the input is finite
  (NaN, Infinity and 1e308 in an option count as non-finite input: such a case may fail with a
  RuntimeError or give null coordinates, but never abort or hang);
- every node, port, edge and label id of the input in the output, in the same kind;
- a route (an edge section) on every edge that the algorithm laying out its ends promises one, when
  every number and option value of the input is finite (see `unrouted_edges`).

    python3 tests/option_fuzz.py --seconds 600            # fuzz from random seeds, print counts
    python3 tests/option_fuzz.py --seeds 0-999            # a fixed range of seeds
    python3 tests/option_fuzz.py --show 1234              # the RUV JSON text of one case
Findings are written as small JSON files into the folder --out names (default: none written).
The module must be importable with the build's python folder on PYTHONPATH.
"""

import argparse
import json
import math
import os
import random
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bench"))
import ruv_random  # noqa: E402

R = ruv_random.PREFIX
ALGORITHMS = sorted(a[len(R):] for a in ruv_random.ALGORITHMS)
NON_FINITE_TEXTS = ("NaN", "Infinity", "-Infinity")
SIDES = ("NORTH", "EAST", "SOUTH", "WEST")


# Integer options that set an amount of work: the rules run that many iterations (or make that many
# bend points per edge, each a particle of the force layout's quadratic loop) whatever the graph, so
# 2^31 - 1 of them asks for days of work, not for a fault. The generator caps them (1000 iterations
# still end soon; 1000 bend points on each of a few dozen edges do not).
WORK_CAP = 1000
WORK_OPTIONS = {R + k: cap for k, cap in (("force.iterations", WORK_CAP), ("force.repulsivePower", 10),
                                          ("stress.iterationLimit", WORK_CAP), ("layered.thoroughness", WORK_CAP),
                                          ("layered.layering.nodePromotion.maxIterations", WORK_CAP),
                                          ("rectpacking.packing.compaction.iterations", WORK_CAP),
                                          ("overlapRemoval.maxIterations", WORK_CAP))}


def _capped(options):
    for key, cap in WORK_OPTIONS.items():
        if isinstance(options.get(key), int) and not isinstance(options[key], bool) and options[key] > cap:
            options[key] = cap
    # Stress sweeps until the stress stops falling by the fraction epsilon; at 0 or below, or so
    # small that every last-digit fall counts (1e-300), mostly the limit (2^31 - 1 by default) ends them.
    epsilon = options.get(R + "stress.epsilon")
    if isinstance(epsilon, (int, float)) and epsilon < 1e-9 and R + "stress.iterationLimit" not in options:
        options[R + "stress.iterationLimit"] = WORK_CAP
    return options


def _label(rng, owner, k):
    return {"id": f"{owner}L{k}", "text": "l", "width": rng.randint(1, 30), "height": rng.randint(1, 15)}


def _element_options(rng, algorithm, target, extreme):
    return _capped(ruv_random.random_options(rng, R + algorithm, rng.randint(1, 3), extreme, target=target))


def case(seed):
    """(algorithm, RUV JSON text, whether every input number and option value is finite) of one seed."""
    rng = random.Random(seed)
    algorithm = ALGORITHMS[seed % len(ALGORITHMS)]
    extreme = rng.choice([0.0, 0.05, 0.2])
    n = rng.choice([1, 2, 2, 3, 4, 6, 8, 12, 20, 30])
    # Radial and zevizu lay out trees only; the others need sided ports outside the layered algorithm.
    tree_only = algorithm in ("radial", "zevizu") and rng.random() < 0.8
    doc = ruv_random.graph(rng, n, "tree" if tree_only else rng.choice(["tree", "dag", "general", "none"]),
                           labels=rng.choice([0.0, 0.3, 0.8]), ports=rng.choice([0.0, 0.3, 0.8]),
                           self_loops=rng.choice([0.0, 0.1, 0.4]), multi=rng.choice([0.0, 0.3]),
                           nesting=rng.choice([0.0, 0.0, 0.2, 0.5]), sizes=rng.choice([(10, 60), (0, 10), (1, 200)]),
                           sided_ports=1.0 if algorithm != "layered" and rng.random() < 0.9 else rng.random())
    edges = list(doc["edges"])
    for node in doc["children"]:
        edges.extend(node.get("edges", []))
    for node in doc["children"]:
        if rng.random() < 0.2:
            node["labels"] = [_label(rng, node["id"], k) for k in range(rng.randint(1, 2))]
        for port in node.get("ports", []):
            if rng.random() < 0.2:
                port["labels"] = [_label(rng, port["id"], 0)]
            if rng.random() < 0.1:
                port.setdefault("layoutOptions", {}).update(_element_options(rng, algorithm, "ports", extreme))
        if rng.random() < 0.15:
            node.setdefault("layoutOptions", {}).update(_element_options(rng, algorithm, "nodes", extreme))
        if "children" in node:
            inner = algorithm if rng.random() < 0.7 else rng.choice(ALGORITHMS)
            node.setdefault("layoutOptions", {})[R + "algorithm"] = inner
            if rng.random() < 0.3:
                node["layoutOptions"].update(
                    _capped(ruv_random.random_options(rng, R + inner, rng.randint(1, 3), extreme)))
    for edge in edges:
        for k, label in enumerate(edge.get("labels", [])):
            label["id"] = f"{edge['id']}L{k}"
            if rng.random() < 0.1:
                label["layoutOptions"] = _element_options(rng, algorithm, "labels", extreme)
        if rng.random() < 0.1:
            edge["layoutOptions"] = _element_options(rng, algorithm, "edges", extreme)
    doc["layoutOptions"] = {R + "algorithm": algorithm,
                            **_capped(ruv_random.random_options(rng, R + algorithm, rng.randint(0, 8), extreme))}
    return algorithm, json.dumps(doc), not _has_non_finite(doc)


def _has_non_finite(value):
    stack = [value]
    while stack:
        v = stack.pop()
        if isinstance(v, dict):
            stack.extend(v.values())
        elif isinstance(v, list):
            stack.extend(v)
        elif isinstance(v, str) and v.strip() in NON_FINITE_TEXTS:
            return True
        elif isinstance(v, (int, float)) and not isinstance(v, bool) and (not math.isfinite(v) or abs(v) >= 1e300):
            return True
    return False


def element_ids(doc):
    """The ids of every node, port, edge and label below the root, as a set of (kind, id)."""
    ids = set()
    stack = [doc]
    while stack:
        node = stack.pop()
        for kind, key in (("node", "children"), ("port", "ports"), ("edge", "edges"), ("label", "labels")):
            for element in node.get(key, []):
                ids.add((kind, element.get("id")))
                if kind in ("port", "edge"):
                    ids.update(("label", label.get("id")) for label in element.get("labels", []))
                if kind == "node":
                    stack.append(element)
    return ids


def non_finite_paths(doc):
    """Where the laid-out graph has a number that is not finite (the writer's null), option texts aside."""
    found = []
    stack = [(doc, "")]
    while stack:
        v, path = stack.pop()
        if isinstance(v, dict):
            stack.extend((x, f"{path}.{k}") for k, x in v.items() if k != "layoutOptions")
        elif isinstance(v, list):
            stack.extend((x, f"{path}[{i}]") for i, x in enumerate(v))
        elif v is None or (isinstance(v, float) and not math.isfinite(v)):
            found.append(path)
    return sorted(found)


# The edges each algorithm gives a section, when their two ends are children of the node it lays out
# (a port standing for its node), named by the edge's ends s and t and the laid-out node's options:
# the layered algorithm every edge it imports (also those that reach into nested graphs laid out in
# the same run, and those from a port of the laid-out node; see `unrouted_edges`); the tree algorithm
# every edge but a self-loop, unless its edge routing mode is NONE; force and stress every edge but a
# self-loop; random, RidIv (which creates an empty section where it finds none) and both VOVaV
# algorithms every edge. Radial routes the edges it meets walking down from its root along edges that
# leave a node itself (not one of its ports). Fixed, box, rectangle packing and top-down packing
# route nothing.
def _routes_all(node, s, t):
    return True


def _routes_all_but_self_loops(node, s, t):
    return s is not t


def _routes_tree(node, s, t):
    return s is not t and _option(node, "zevizu.edgeRoutingMode") != "NONE"


ROUTING_RULES = {"layered": _routes_all, "zevizu": _routes_tree, "force": _routes_all_but_self_loops,
                 "stress": _routes_all_but_self_loops, "random": _routes_all, "ridiv": _routes_all,
                 "vovavCompaction": _routes_all, "vovavOverlap": _routes_all}


def _option(element, key):
    """An option of a laid-out element as the output writes it (text), or None."""
    value = element.get("layoutOptions", {}).get(R + key)
    return value.strip() if isinstance(value, str) else value


def _flag(element, key):
    value = _option(element, key)
    return value is True or value == "true"


def unrouted_edges(doc):
    """The ids of the edges of a laid-out graph that came back without a section although the graph
    they lie in was laid out by an algorithm that gives them one (ROUTING_RULES, radial).

    An edge counts when it has one source and one target, it and its end nodes are not `noLayout`,
    it is not an inside self-loop, and its two end nodes are children of one node P (a port stands
    for its node) that was laid out: P and its ancestors are not `noLayout` and P's algorithm was
    resolved. When P is a nested level that a layered run with INCLUDE_CHILDREN laid out together
    with the levels above it, that run's rule applies, and the run also promises a route to an edge
    whose ends lie in two of its levels, or that leaves a port of the run's own node (not the root)
    for one of its levels. Everything is read from the output, which carries the options the engine
    resolved (the algorithm, the hierarchy handling)."""
    parent, nodes, owner, contained = {}, {}, {}, []
    stack = [(doc, None)]
    while stack:
        node, up = stack.pop()
        if node.get("id") in nodes or node.get("id") in owner:
            return []  # ids used twice: ends cannot be told apart
        nodes[node.get("id")] = node
        parent[node.get("id")] = up
        for port in node.get("ports", []):
            if port.get("id") in nodes or port.get("id") in owner:
                return []
            owner[port.get("id")] = node.get("id")
        contained.extend((edge, node) for edge in node.get("edges", []))
        stack.extend((child, node) for child in node.get("children", []))

    def node_of(end):
        return nodes.get(owner.get(end, end))

    def algorithm(node):
        resolved = _option(node, "resolvedAlgorithm")
        return resolved.rsplit(R, 1)[-1] if isinstance(resolved, str) and R in resolved else None

    def blocked(node):
        """Whether the node or one above it is `noLayout`: then nothing below it is laid out."""
        while node is not None:
            if _flag(node, "noLayout"):
                return True
            node = parent[node.get("id")]
        return False

    def included(node):
        """Whether the node's children are laid out by the layered run of a node above it."""
        up = parent[node.get("id")]
        return (up is not None and _option(node, "hierarchyHandling") == "INCLUDE_CHILDREN"
                and _option(up, "hierarchyHandling") == "INCLUDE_CHILDREN" and algorithm(up) == "layered")

    def run_of(node):
        while included(node):
            node = parent[node.get("id")]
        return node

    radial = {}  # laid-out node id -> the ids of the edges its radial run routes
    incoming, outgoing = set(), {}  # nodes with an edge in (at them or their ports); edges out of each

    def radial_routes(level):
        if not incoming and not outgoing:
            for edge, _ in contained:
                for end in edge.get("targets", []):
                    if node_of(end) is not None:
                        incoming.add(node_of(end).get("id"))
                for end in edge.get("sources", []):
                    if node_of(end) is not None:
                        outgoing.setdefault(node_of(end).get("id"), []).append(edge)
        root = next((c for c in level.get("children", []) if c.get("id") not in incoming), None)
        routed, seen, todo = set(), set(), [root] if root is not None else []
        while todo:
            n = todo.pop()
            if n.get("id") in seen:
                continue
            seen.add(n.get("id"))
            for edge in outgoing.get(n.get("id"), []):
                ends = [node_of(e) for e in edge.get("sources", []) + edge.get("targets", [])]
                if edge["sources"][0] in owner or not edge.get("targets") or None in ends:
                    continue
                if any(parent[e.get("id")] is not parent[ends[0].get("id")] for e in ends):
                    continue  # hierarchical: skipped, and not followed
                routed.add(edge.get("id"))
                todo.append(node_of(edge["targets"][0]))
        return routed

    missing = []
    for edge, container in contained:
        if edge.get("sections") or _flag(edge, "noLayout") or _flag(edge, "insideSelfLoops.yo"):
            continue
        if len(edge.get("sources", [])) != 1 or len(edge.get("targets", [])) != 1:
            continue
        s, t = node_of(edge["sources"][0]), node_of(edge["targets"][0])
        if s is None or t is None or _flag(s, "noLayout") or _flag(t, "noLayout"):
            continue
        up_s, up_t = parent[s.get("id")], parent[t.get("id")]
        if up_s is not None and up_s is up_t:
            run = run_of(up_s)
            if blocked(up_s) or algorithm(run) is None or container is not up_s:
                continue
            kind = algorithm(run)
            if kind == "radial":
                if run.get("id") not in radial:
                    radial[run.get("id")] = radial_routes(run)
                promised = edge.get("id") in radial[run.get("id")]
            else:
                promised = kind in ROUTING_RULES and ROUTING_RULES[kind](up_s, s, t)
        else:
            # Ends on two levels: only a layered run that imports both ends routes the edge.
            run = run_of(container)
            if blocked(container) or algorithm(run) != "layered":
                continue

            def imported(end, n):
                if n is run:
                    return end in owner and parent[run.get("id")] is not None
                up = parent[n.get("id")]
                return up is not None and not blocked(up) and run_of(up) is run
            promised = imported(edge["sources"][0], s) and imported(edge["targets"][0], t)
        if promised:
            missing.append(edge.get("id"))
    return sorted(str(m) for m in missing)


def check(text):
    """Lays one RUV JSON text out in this process; returns the outcome as a dict ("kind" first)."""
    import morvik._native as native
    try:
        out = native.ruv_layout_json(text)
    except RuntimeError as e:
        return {"kind": "error", "message": str(e)}
    except BaseException as e:  # noqa: BLE001 - an abort is what this looks for
        return {"kind": "abort", "message": f"{type(e).__name__}: {e}"}
    laid_out = json.loads(out)
    lost = sorted(f"{k} {i}" for k, i in element_ids(json.loads(text)) - element_ids(laid_out))
    return {"kind": "ok", "non_finite": non_finite_paths(laid_out)[:5], "lost": lost[:5],
            "unrouted": unrouted_edges(laid_out)[:5]}


class Worker:
    """A child process that lays texts out one at a time; a case that outlives its time limit kills it."""

    def __init__(self):
        self.proc = None

    def _start(self):
        self.proc = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--worker"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def run(self, text, limit):
        if self.proc is None or self.proc.poll() is not None:
            self._start()
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], limit)
        if not ready:
            self.stop()
            return {"kind": "hang", "message": f"no answer within {limit} s"}
        line = self.proc.stdout.readline()
        if not line:
            code = self.proc.wait()
            self.proc = None
            return {"kind": "crash", "message": f"the process ended with code {code}"}
        return json.loads(line)

    def stop(self):
        if self.proc is not None:
            self.proc.kill()
            self.proc.wait()
            self.proc = None


def verdict(result, finite_input):
    """The fault a result shows ("abort", "hang", "crash", "non-finite", "lost", "unrouted"), or None."""
    if result["kind"] in ("abort", "hang", "crash"):
        return result["kind"]
    if result["kind"] == "ok":
        if result["lost"]:
            return "lost"
        if result["non_finite"] and finite_input:
            return "non-finite"
        if result["unrouted"] and finite_input:
            return "unrouted"
    return None


def _reduce(doc, still_fails):
    """Drops elements, options and nested graphs from a failing document while it still fails."""
    def candidates(d):
        # (container, key) pairs that can be deleted, the deepest last
        found = []
        stack = [d]
        while stack:
            node = stack.pop()
            for key in ("children", "edges", "ports", "labels"):
                for i in range(len(node.get(key, [])) - 1, -1, -1):
                    found.append((node[key], i))
                    stack.append(node[key][i])
            for key in list(node.get("layoutOptions", {})):
                if not key.endswith(".algorithm"):
                    found.append((node["layoutOptions"], key))
        return found

    changed = True
    while changed:
        changed = False
        for container, key in candidates(doc):
            kept = container[key]
            del container[key]
            if still_fails(json.dumps(doc)):
                changed = True
                break
            if isinstance(container, list):
                container.insert(key, kept)
            else:
                container[key] = kept
    return doc


def _without_empty(value):
    if isinstance(value, dict):
        return {k: _without_empty(v) for k, v in value.items() if v not in ([], {})}
    if isinstance(value, list):
        return [_without_empty(v) for v in value]
    return value


def _worker_main():
    for line in sys.stdin:
        print(json.dumps(check(line.rstrip("\n"))), flush=True)


def _error_kind(message):
    """A short class of an error message: its first words, without ids and numbers."""
    words = [w for w in message.replace(":", " ").split() if not any(c.isdigit() for c in w)]
    return " ".join(words[:6])


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=float, help="fuzz from random seeds for this long")
    ap.add_argument("--seeds", help="a range of seeds, FIRST-LAST")
    ap.add_argument("--limit", type=float, default=10.0, help="seconds a case may take (default 10)")
    ap.add_argument("--out", help="folder for the faulty cases found")
    ap.add_argument("--show", type=int, help="print the text of one seed's case")
    ap.add_argument("--reduce", type=int, help="print one seed's case made as small as it still fails the same way")
    ap.add_argument("--worker", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args(argv)
    if args.worker:
        _worker_main()
        return 0
    if args.show is not None:
        print(case(args.show)[1])
        return 0
    try:
        import morvik._native  # noqa: F401  (the workers import it; without it every case would "crash")
    except ImportError as error:
        print(f"option_fuzz: cannot import morvik._native ({error}); put a build's python folder on "
              "PYTHONPATH, e.g. PYTHONPATH=build/python", file=sys.stderr)
        return 2
    if args.reduce is not None:
        _, text, finite_input = case(args.reduce)
        worker = Worker()
        try:
            first = worker.run(text, args.limit)
            fault = verdict(first, finite_input)
            if fault is None:
                print("the case does not fail", file=sys.stderr)
                return 1
            head = first.get("message", "")[:40]

            def still_fails(t):
                r = worker.run(t, args.limit)
                return verdict(r, True if fault == "non-finite" else finite_input) == fault and \
                    r.get("message", "")[:40] == head
            print(json.dumps(_without_empty(_reduce(json.loads(text), still_fails))))
        finally:
            worker.stop()
        return 0
    if args.seeds:
        first, last = (int(x) for x in args.seeds.split("-"))
        seeds = iter(range(first, last + 1))
    else:
        start = random.SystemRandom().randrange(2**40)
        seeds = iter(range(start, start + 2**40))
    deadline = time.monotonic() + args.seconds if args.seconds else None
    columns = ["cases", "ok", "error", "abort", "hang", "crash", "non-finite", "lost", "unrouted"]
    counts = {a: dict.fromkeys(columns, 0) for a in ALGORITHMS}
    errors = {}
    faults = 0
    worker = Worker()
    try:
        for seed in seeds:
            if deadline is not None and time.monotonic() > deadline:
                break
            algorithm, text, finite_input = case(seed)
            result = worker.run(text, args.limit)
            row = counts[algorithm]
            row["cases"] += 1
            row[result["kind"]] += 1
            if result["kind"] == "error":
                key = (algorithm, _error_kind(result["message"]))
                errors[key] = errors.get(key, 0) + 1
            fault = verdict(result, finite_input)
            if fault is None:
                continue
            if fault in ("non-finite", "lost", "unrouted"):
                row[fault] += 1
            faults += 1
            print(f"seed {seed} {algorithm}: {fault} {result.get('message', '')}"
                  f"{result.get('non_finite', '') if fault == 'non-finite' else ''}"
                  f"{result.get('lost', '') if fault == 'lost' else ''}"
                  f"{result.get('unrouted', '') if fault == 'unrouted' else ''}", flush=True)
            if args.out:
                os.makedirs(args.out, exist_ok=True)
                with open(os.path.join(args.out, f"{fault}_{algorithm}_{seed}.json"), "w", encoding="utf-8") as f:
                    f.write(text + "\n")
    finally:
        worker.stop()
    print(f"{'algorithm':<18}" + "".join(f"{c:>11}" for c in columns))
    for a in ALGORITHMS:
        print(f"{a:<18}" + "".join(f"{counts[a][c]:>11}" for c in columns))
    total = {c: sum(counts[a][c] for a in ALGORITHMS) for c in columns}
    print(f"{'all':<18}" + "".join(f"{total[c]:>11}" for c in columns))
    print("errors by kind:")
    for (a, kind), count in sorted(errors.items(), key=lambda x: (x[0][0], -x[1])):
        print(f"  {a:<18} {count:>6}  {kind}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
