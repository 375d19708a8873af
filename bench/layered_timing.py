"""What the layered benchmarks share: their random DAG, the timing of one layout call and of dot
on the same graph, and the per-step times of the step bench."""

import os
import random
import subprocess
import tempfile
import time

import morvik._native as native


def time_ours(text):
    """Seconds of one ruv_layout_json call and None, or None and the error message."""
    start = time.perf_counter()
    try:
        native.ruv_layout_json(text)
    except RuntimeError as error:
        return None, str(error)
    return time.perf_counter() - start, None


def time_dot(text, timeout):
    """Seconds of `dot -Tplain` on the DOT text and whether it hit the timeout."""
    start = time.perf_counter()
    try:
        subprocess.run(["dot", "-Tplain"], input=text, capture_output=True, text=True, check=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return timeout, True
    return time.perf_counter() - start, False


STEPS_BENCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "bench",
                           "layered_steps_bench")


def run_steps_bench(text, timeout=600):
    """The step bench's report on the graph (one line a step, "<step> <ms> ms"), or None when the
    bench is not built or fails."""
    if not os.path.exists(STEPS_BENCH):
        return None
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        run = subprocess.run([STEPS_BENCH, path], capture_output=True, text=True, timeout=timeout, check=False)
    finally:
        os.unlink(path)
    return run.stdout if run.returncode == 0 else None


def random_dag(n, seed=1):
    """Edges (a, b) with a < b: a random spanning tree plus random edges up to 1.5 edges per node."""
    rng = random.Random(seed)
    edges = [(rng.randrange(i), i) for i in range(1, n)]
    present = set(edges)
    while len(edges) < int(1.5 * n):
        a, b = sorted(rng.sample(range(n), 2))
        if (a, b) not in present:
            present.add((a, b))
            edges.append((a, b))
    return edges
