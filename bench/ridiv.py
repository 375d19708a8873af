"""RidIv packing: time and peak memory of one layout run as the number of components grows.

Generated levels (seeded):
  mixed N:   N components of 1 to 5 nodes (30..90 x 20..50), chained inside by edges with a bend
             point, every tenth component also tied by a straight edge to one of eight ports on
             the parent's left or top side;
  ported N:  the mixed components, each tied instead by a straight edge to a parent port of its
             own, on the four sides in turn (every component then packs with an extension strip);
  singles N: N unconnected nodes.
Each size runs in its own process, so the peak resident memory (ru_maxrss) is that run's own;
the figure "grid" is the nominal packing grid W x H in cells, which the store never allocates.
No other engine packs rigid components, so there is no peer to compare with; the goals are 1,000
mixed components within 2 s, and memory that follows the cells the components cover (about 100
per component), not the nominal grid (4 * 10^8 cells at 1,000 single nodes, 10^10 at 5,000).

Growth: a component is drawn in about 100 cells. Placing the k-th one walks the rings of offsets
around the centre until one is free: about 100 k candidates, each refused at its first colliding
row, unless an equal polyomino was placed before, whose walk it resumes (cells are never freed,
so every offset refused for the earlier one stays refused). Mixed components are mostly unequal
and their time grows about quadratically (0.02 s, 0.3 s, 0.6 s for 100, 500, 1,000 on the
development machine; 0.8 s with a strip for every one of 1,000); equal single nodes resume their
walks and grow about linearly (0.15 s and 0.8 s for 1,000 and 5,000). Memory grows linearly with
the covered cells, the strips' ranges and the JSON text (+18 MiB at 1,000 mixed, +28 MiB with
1,000 strips, +12 MiB at 5,000 singles), whatever the nominal grid.

Run: PYTHONPATH=build/python python3 bench/ridiv.py
"""

import json
import random
import resource
import subprocess
import sys
import time

CASES = (("mixed", 100), ("mixed", 500), ("mixed", 1_000), ("ported", 1_000), ("singles", 1_000), ("singles", 5_000))


def mixed(n, seed=11):
    rng = random.Random(seed)
    children, edges = [], []
    ports = [{"id": f"P{k}", "x": 0, "y": 40 * k, "width": 6, "height": 6} for k in range(4)]
    ports += [{"id": f"P{k}", "x": 40 * k, "y": 0, "width": 6, "height": 6} for k in range(4, 8)]
    for c in range(n):
        x0, y0 = rng.uniform(0, 3000), rng.uniform(0, 3000)
        size = rng.randint(1, 5)
        for i in range(size):
            w, h = rng.randint(30, 90), rng.randint(20, 50)
            children.append({"id": f"c{c}n{i}", "x": x0 + 120 * i, "y": y0, "width": w, "height": h})
            if i > 0:
                sx, sy = x0 + 120 * (i - 1) + 30, y0 + 10
                tx, ty = x0 + 120 * i, y0 + 10
                edges.append({"id": f"c{c}e{i}", "sources": [f"c{c}n{i - 1}"], "targets": [f"c{c}n{i}"],
                              "sections": [{"id": f"c{c}s{i}", "startPoint": {"x": sx, "y": sy},
                                            "bendPoints": [{"x": (sx + tx) / 2, "y": sy + 15}],
                                            "endPoint": {"x": tx, "y": ty}}]})
        if c % 10 == 0:
            port = ports[rng.randrange(len(ports))]
            edges.append({"id": f"c{c}p", "sources": [port["id"]], "targets": [f"c{c}n0"],
                          "sections": [{"id": f"c{c}ps", "startPoint": {"x": port["x"], "y": port["y"]},
                                        "endPoint": {"x": x0, "y": y0 + 5}}]})
    return {"id": "root", "width": 400, "height": 400, "ports": ports,
            "layoutOptions": {"algorithm": "ridiv"}, "children": children, "edges": edges}


def ported(n):
    graph = mixed(n)
    graph["edges"] = [e for e in graph["edges"] if not e["id"].endswith("p")]
    graph["ports"] = []
    for c in range(n):
        x, y = [(0, c), (c, 0), (400, c), (c, 400)][c % 4]
        graph["ports"].append({"id": f"Q{c}", "x": x, "y": y, "width": 4, "height": 4})
        graph["edges"].append({"id": f"c{c}q", "sources": [f"Q{c}"], "targets": [f"c{c}n0"],
                               "sections": [{"id": f"c{c}qs", "startPoint": {"x": x, "y": y},
                                             "endPoint": {"x": 100, "y": 100}}]})
    return graph


def singles(n, seed=13):
    rng = random.Random(seed)
    return {"id": "root", "layoutOptions": {"algorithm": "ridiv"},
            "children": [{"id": f"n{i}", "width": rng.randint(20, 120), "height": rng.randint(15, 80)}
                         for i in range(n)]}


def run_one(kind, n):
    import morvik._native as native

    text = json.dumps({"mixed": mixed, "ported": ported, "singles": singles}[kind](n))
    base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    start = time.perf_counter()
    result = json.loads(native.ruv_layout_json(text))
    elapsed = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    polys = result["layoutOptions"]["org.vedidiz.ruv.ridiv.debug.ridivPolys"]
    cells = sum(line.count("X") + line.count("0") - (line[:1] in "X0") for line in polys.split("\n")[1:])
    print(f"{kind:8} {n:6,} components: {elapsed:7.3f} s, peak memory +{(peak - base) / 1024:7.1f} MiB "
          f"(process {peak / 1024:7.1f} MiB), ~{cells:,} polyomino cells")


def main():
    if len(sys.argv) == 3:
        run_one(sys.argv[1], int(sys.argv[2]))
        return
    for kind, n in CASES:
        subprocess.run([sys.executable, __file__, kind, str(n)], check=True)


if __name__ == "__main__":
    main()
