"""RUV JSON through the layout engine against Python's json and orjson on the same text.

Generated graphs of 1,000, 10,000, 100,000 and 1,000,000 nodes: nested three levels deep (groups
of about ten nodes inside groups of about ten), 1.5 edges per node (most between siblings, some
across groups, some through ports), a label on every node and on every other edge, two ports per
node. Every compound node asks for the fixed algorithm, so the engine reads the whole graph, lays
out every level, and writes the whole graph back.

Each figure comes from a fresh subprocess that reads the text from a file and then runs one of
  morvik:  morvik._native.ruv_layout_json(text)
  python:  json.dumps(json.loads(text))
  orjson:  orjson.dumps(orjson.loads(text))
Memory is the peak resident size during the first call above the resident size just before it
(the peak is reset through /proc/self/clear_refs and read as VmHWM, since ru_maxrss is inherited
across fork and exec); time is the best of several calls. The largest size runs only where the
machine has the memory for it (--max-nodes lowers the limit).

Run: PYTHONPATH=build/python python3 bench/ruv_roundtrip.py [--max-nodes N]
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import time

SIZES = (1_000, 10_000, 100_000, 1_000_000)
GROUP = 10
ROUNDS = {1_000: 20, 10_000: 5, 100_000: 3, 1_000_000: 1}
PEERS = ("morvik", "python", "orjson")


def generate(n, seed=7):
    rng = random.Random(seed)
    leaves = []
    root = {"id": "root", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": []}
    groups = []
    # Top groups hold sub-groups, sub-groups hold the leaves.
    count = 0
    while count < n:
        top = {"id": f"g{len(groups)}", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": [],
               "labels": [{"text": f"group {len(groups)}", "width": 40, "height": 12}]}
        groups.append(top)
        root["children"].append(top)
        for _ in range(GROUP):
            if count >= n:
                break
            sub = {"id": f"s{count}", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": [],
                   "x": rng.uniform(0, 500), "y": rng.uniform(0, 500)}
            top["children"].append(sub)
            members = []
            for _ in range(GROUP):
                if count >= n:
                    break
                node = {
                    "id": f"n{count}",
                    "x": round(rng.uniform(0, 300), 2), "y": round(rng.uniform(0, 300), 2),
                    "width": 30, "height": 20,
                    "labels": [{"text": f"node {count}", "x": 2, "y": 2, "width": 26, "height": 10}],
                    "ports": [{"id": f"n{count}.in", "x": -4, "y": 8, "width": 4, "height": 4},
                              {"id": f"n{count}.out", "x": 30, "y": 8, "width": 4, "height": 4}],
                }
                sub["children"].append(node)
                members.append(node)
                leaves.append((node, sub, top))
                count += 1
            # Edges between siblings, declared in their group.
            for i, node in enumerate(members):
                if len(members) < 2:
                    break
                other = members[(i + 1 + rng.randrange(len(members) - 1)) % len(members)]
                edge = {"id": f"e{node['id']}", "source": node["id"], "target": other["id"]}
                if i % 2 == 0:
                    edge["labels"] = [{"text": "x", "width": 6, "height": 8}]
                sub["edges"].append(edge)
    # Another half edge per node: through ports and across groups, declared in the root.
    for i in range(n // 2):
        a, _, _ = leaves[rng.randrange(len(leaves))]
        b, _, _ = leaves[rng.randrange(len(leaves))]
        edge = {"id": f"x{i}", "sources": [a["id"] + ".out"], "targets": [b["id"] + ".in"]}
        if i % 3 == 0:
            edge["sections"] = [{"id": f"x{i}s", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 10, "y": 10},
                                 "bendPoints": [{"x": 5, "y": 0}]}]
        root["edges"].append(edge)
    return json.dumps(root)


def status_kb(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} in /proc/self/status")


def measure(peer, path, rounds):
    """Runs in the subprocess: peak memory of the first call, best time of `rounds` calls."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if peer == "morvik":
        import morvik._native as native

        def call():
            return native.ruv_layout_json(text)
    elif peer == "python":
        def call():
            return json.dumps(json.loads(text))
    else:
        import orjson

        def call():
            return orjson.dumps(orjson.loads(text))
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")  # resets the peak resident size to the current one
    before = status_kb("VmRSS")
    start = time.perf_counter()
    out = call()
    best = time.perf_counter() - start
    peak = status_kb("VmHWM") - before
    assert len(out) > 0
    del out
    for _ in range(rounds - 1):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    print(json.dumps({"peak_kb": peak, "seconds": best}))


def run_peer(peer, path, rounds):
    done = subprocess.run([sys.executable, __file__, "--measure", peer, path, str(rounds)],
                          check=True, capture_output=True, text=True)
    return json.loads(done.stdout.strip().splitlines()[-1])


def available_kb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1])
    return 0


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--measure":
        measure(sys.argv[2], sys.argv[3], int(sys.argv[4]))
        return 0
    max_nodes = max(SIZES)
    if len(sys.argv) >= 3 and sys.argv[1] == "--max-nodes":
        max_nodes = int(sys.argv[2])
    import morvik._native as native

    header = (f"{'nodes':>9} {'text MB':>8} | {'morvik MB':>9} {'python MB':>9} {'orjson MB':>9} | "
              f"{'morvik ms':>9} {'python ms':>9} {'orjson ms':>9} | {'mem/py':>6} {'time/py':>7} {'time/orj':>8}")
    print(header)
    with tempfile.TemporaryDirectory() as tmp:
        for n in SIZES:
            if n > max_nodes:
                continue
            text = generate(n)
            # About 40 times the text for the largest peer, with room to spare.
            if available_kb() * 1024 < 40 * len(text):
                print(f"{n:>9} skipped: not enough memory")
                continue
            if n <= 10_000:
                assert json.loads(native.ruv_layout_json(text))["id"] == "root"
            path = os.path.join(tmp, f"graph{n}.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            figures = {peer: run_peer(peer, path, ROUNDS[n]) for peer in PEERS}
            mb = {peer: figures[peer]["peak_kb"] / 1024 for peer in PEERS}
            ms = {peer: figures[peer]["seconds"] * 1e3 for peer in PEERS}
            print(f"{n:>9} {len(text) / 1e6:>8.1f} | {mb['morvik']:>9.1f} {mb['python']:>9.1f} {mb['orjson']:>9.1f} | "
                  f"{ms['morvik']:>9.1f} {ms['python']:>9.1f} {ms['orjson']:>9.1f} | "
                  f"{mb['morvik'] / mb['python']:>6.2f} {ms['morvik'] / ms['python']:>7.2f} "
                  f"{ms['morvik'] / ms['orjson']:>8.2f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
