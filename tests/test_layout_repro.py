"""Small graphs that once aborted, hung or wrote non-finite numbers (tests/data/repro): each must lay
out with finite numbers in the output, or fail with a RuntimeError, and never abort or hang.

Each file runs in a worker process that is killed when it gives no answer within the limit, so a
hang fails its case instead of stalling the run. The limit is far above what any file needs.
"""

import glob
import os

import pytest

import option_fuzz

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = sorted(glob.glob(os.path.join(HERE, "data", "repro", "*.json")))
LIMIT = 60.0 if os.environ.get("MORVIK_SANITIZED") else 10.0


@pytest.fixture(scope="module")
def worker():
    w = option_fuzz.Worker()
    yield w
    w.stop()


@pytest.mark.parametrize("path", FILES, ids=[os.path.basename(f) for f in FILES])
def test_repro_file_lays_out_or_fails_with_a_message(worker, path):
    with open(path, encoding="utf-8") as f:
        text = " ".join(f.read().split("\n"))
    result = worker.run(text, LIMIT)
    assert result["kind"] in ("ok", "error"), result
    if result["kind"] == "error":
        assert result["message"]
    else:
        assert result["non_finite"] == []
        assert result["lost"] == []
