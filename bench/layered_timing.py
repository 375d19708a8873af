"""Timing of one layout call and of dot on the same graph, shared by the layered benchmarks."""

import subprocess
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
