"""The whole layout call of every family, RUV JSON text in and text out, and the share of it spent
around the family's own steps, with OGDF (ogdf-py) and igraph on the same graphs in the same run.

For each family and size (1,000 / 10,000 / 100,000 nodes) one random graph of bench/ruv_random.py is
laid out (a tree for the tree and radial families, sparse graphs of 1 to 2 edges per node for the
others, no edges for the packing families), 10 to 60 wide boxes, default options:
  morvik:  build/bench/layout_call_bench on the text (a subprocess with a time cap, CALL_CAP seconds,
           default 300): the best call of a few, and the family's own steps in that call, counted by
           the engine's phase clock. "outside" is the rest of the call: reading and writing the
           text, the engine, node sizing, the family's import and write-back.
  ogdf:    the matching OGDF layout built from a Python edge list, sizes set, coordinates read back
           (TreeLayout, RadialTreeLayout, SugiyamaLayout, FMMMLayout, StressMinimization);
  igraph:  the matching igraph layout from the same edge list (Reingold-Tilford, its circular
           form, Sugiyama, Fruchterman-Reingold, Kamada-Kawai);
figures are the best of a few rounds (one above 10,000 nodes). Each peer runs in a subprocess under a
time cap (PEER_CAP seconds, default 60; a capped run prints "> cap"). Peers above PEER_CAP_NODES
nodes (default 10,000) run only for OGDF's linear layouts (tree, radial, FMMM). A family without a
peer in either library shows only its own figures.

Run: PYTHONPATH=build/python python3 bench/family_call_vs_peers.py [family ...] [--sizes 1000,10000]
(build the C++ driver first: cmake --build build --target layout_call_bench)
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ruv_random  # noqa: E402

R = "org.vedidiz.ruv."
SIZES = (1_000, 10_000, 100_000)
CALL_CAP = float(os.environ.get("CALL_CAP", "300"))
PEER_CAP_NODES = int(os.environ.get("PEER_CAP_NODES", "10000"))
PEER_CAP = float(os.environ.get("PEER_CAP", "60"))
HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.environ.get("LAYOUT_CALL_BENCH", os.path.join(HERE, "..", "build", "bench", "layout_call_bench"))

# family: (algorithm, graph shape, OGDF layout, igraph layout, peers linear enough for 100,000 nodes)
FAMILIES = {
    "zevizu": (R + "zevizu", "tree", "TreeLayout", "layout_reingold_tilford", True),
    "radial": (R + "radial", "tree", "RadialTreeLayout", "layout_reingold_tilford_circular", True),
    "layered": (R + "layered", "dag", "SugiyamaLayout", "layout_sugiyama", False),
    "force": (R + "force", "general", "FMMMLayout", "layout_fruchterman_reingold", False),
    "stress": (R + "stress", "general", "StressMinimization", "layout_kamada_kawai", False),
    "rectpacking": (R + "rectpacking", "none", None, None, False),
    "topdownpacking": (R + "topdownpacking", "none", None, None, False),
    "vovav": (R + "vovavOverlap", "none", None, None, False),
    "ridiv": (R + "ridiv", "general", None, None, False),
}


def make_graph(family, n, seed=5):
    algorithm, shape, *_ = FAMILIES[family]
    rng = random.Random(seed)
    doc = ruv_random.graph(rng, n, shape)
    if family == "vovav":
        for node in doc["children"]:
            node["x"], node["y"] = rng.uniform(0, 30 * n ** 0.5), rng.uniform(0, 30 * n ** 0.5)
    doc["layoutOptions"] = {R + "algorithm": algorithm}
    edges = [(int(e["sources"][0][1:]), int(e["targets"][0][1:])) for e in doc["edges"]]
    sizes = [(c["width"], c["height"]) for c in doc["children"]]
    return json.dumps(doc), edges, sizes


def best(fn, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def ours(text, rounds):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        done = subprocess.run([DRIVER, path, str(rounds)], capture_output=True, text=True, timeout=CALL_CAP)
    except subprocess.TimeoutExpired:
        return None
    finally:
        os.unlink(path)
    if done.returncode != 0:
        return {"error": done.stderr.strip().splitlines()[-1] if done.stderr.strip() else "failed"}
    return json.loads(done.stdout.strip().splitlines()[-1])


def ogdf_call(name, n, edges, sizes):
    import ogdf

    def run():
        g, mapping = ogdf.from_edges(edges, nodes=range(n))
        ga = ogdf.GraphAttributes(g, ogdf.ALL_ATTRIBUTES)
        for i in range(n):
            v = mapping[i]
            ga.set_width(v, float(sizes[i][0]))
            ga.set_height(v, float(sizes[i][1]))
        getattr(ogdf, name)().call(ga)
        return [(ga.x(mapping[i]), ga.y(mapping[i])) for i in range(n)]
    return run


def igraph_call(name, n, edges):
    import igraph

    def run():
        g = igraph.Graph(n=n, edges=edges, directed=True)
        if name.startswith("layout_reingold_tilford"):
            layout = getattr(g, name)(root=[0])
        else:
            layout = getattr(g, name)()
        return list(layout.coords)
    return run


def peer(library, name, n, edges, sizes, rounds):
    """Seconds of the peer's best round in a subprocess, or a short text when it fails or is capped."""
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"n": n, "edges": edges, "sizes": sizes}, f)
        path = f.name
    try:
        done = subprocess.run([sys.executable, os.path.abspath(__file__), "--peer", library, name, path, str(rounds)],
                              capture_output=True, text=True, timeout=PEER_CAP)
    except subprocess.TimeoutExpired:
        return f"> {PEER_CAP:.0f} s"
    finally:
        os.unlink(path)
    if done.returncode != 0:
        last = done.stderr.strip().splitlines()[-1] if done.stderr.strip() else "failed"
        return last.split(":")[0][:9]
    return float(done.stdout.strip().splitlines()[-1])


def run_peer(library, name, path, rounds):
    with open(path) as f:
        graph = json.load(f)
    n, edges, sizes = graph["n"], [tuple(e) for e in graph["edges"]], graph["sizes"]
    make = ogdf_call(name, n, edges, sizes) if library == "ogdf" else igraph_call(name, n, edges)
    print(best(make, rounds))
    return 0


def main(argv):
    if argv and argv[0] == "--peer":
        return run_peer(argv[1], argv[2], argv[3], int(argv[4]))
    sizes = SIZES
    families = []
    i = 0
    while i < len(argv):
        if argv[i] == "--sizes":
            sizes = tuple(int(s) for s in argv[i + 1].split(","))
            i += 2
            continue
        families.append(argv[i])
        i += 1
    families = families or list(FAMILIES)
    if not os.path.exists(DRIVER):
        print(f"{DRIVER} is missing: cmake --build build --target layout_call_bench")
        return 1
    print(f"{'family':>14} {'nodes':>7} | {'morvik s':>9} {'outside':>8} | {'ogdf s':>9} {'x ogdf':>7} | "
          f"{'igraph s':>9} {'x igraph':>8}")
    for family in families:
        _, _, ogdf_name, igraph_name, linear_peers = FAMILIES[family]
        for n in sizes:
            text, edges, box_sizes = make_graph(family, n)
            rounds = 3 if n <= 10_000 else 1
            mine = ours(text, rounds)
            if mine is None:
                print(f"{family:>14} {n:>7} | over the {CALL_CAP:.0f} s cap", flush=True)
                continue
            if "error" in mine:
                print(f"{family:>14} {n:>7} | {mine['error']}", flush=True)
                continue
            seconds = mine["seconds"]
            outside = 1.0 - mine["phase_seconds"] / seconds
            line = f"{family:>14} {n:>7} | {seconds:>9.3f} {outside:>8.1%} |"
            for library, name in (("ogdf", ogdf_name), ("igraph", igraph_name)):
                if name is None or not (n <= PEER_CAP_NODES or (linear_peers and library == "ogdf")):
                    line += f" {'-':>9} {'-':>7} |"
                    continue
                theirs = peer(library, name, n, edges, box_sizes, rounds)
                if isinstance(theirs, str):
                    line += f" {theirs:>9} {'-':>7} |"
                else:
                    line += f" {theirs:>9.3f} {seconds / theirs:>7.2f} |"
            print(line.rstrip("|"), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
