"""A flat graph of 1,000,000 nodes through ruv_layout_json with the fixed algorithm: every node and
edge comes back in order with its geometry, and the call's peak memory stays within a small
multiple of the text (the input document is released before the layout, the output is written
as text directly). The sanitizer run takes a tenth of the size and measures nothing."""

import json
import os

import morvik._native as native

SANITIZED = os.environ.get("MORVIK_SANITIZED") is not None
NODES = 100_000 if SANITIZED else 1_000_000


def flat_graph(n):
    nodes = ",".join(f'{{"id":"n{i}","x":{i % 1000},"y":{i // 1000},"width":10,"height":5}}' for i in range(n))
    edges = ",".join(f'{{"id":"e{i}","sources":["n{i}"],"targets":["n{i + 1}"]}}' for i in range(0, n - 1, 2))
    return f'{{"id":"root","layoutOptions":{{"algorithm":"fixed"}},"children":[{nodes}],"edges":[{edges}]}}'


def status_kb(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def reset_peak():
    """Resets the peak resident size where the system allows it (Linux)."""
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
    except OSError:
        return False
    return status_kb("VmHWM") is not None


def test_a_million_nodes_round_trip_in_little_memory():
    text = flat_graph(NODES)
    measured = reset_peak()
    before = status_kb("VmRSS") if measured else None
    out = native.ruv_layout_json(text)
    peak_kb = status_kb("VmHWM") - before if measured else None
    result = json.loads(out)
    children = result["children"]
    assert len(children) == NODES
    assert [c["id"] for c in children[:3]] == ["n0", "n1", "n2"]
    last = children[-1]
    assert (last["id"], last["x"], last["y"], last["width"], last["height"]) == (
        f"n{NODES - 1}", float((NODES - 1) % 1000), float((NODES - 1) // 1000), 10.0, 5.0)
    edges = result["edges"]
    assert len(edges) == NODES // 2
    assert (edges[-1]["id"], edges[-1]["sources"], edges[-1]["targets"]) == (
        f"e{NODES - 2}", [f"n{NODES - 2}"], [f"n{NODES - 1}"])
    if peak_kb is not None and not SANITIZED:
        # The document, the graph and the written text together: about 9 times the text, as
        # much as Python's own json.loads and json.dumps of it.
        assert peak_kb * 1024 < 12 * len(text), (peak_kb, len(text))
