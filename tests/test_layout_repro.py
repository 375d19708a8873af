"""Small graphs that once aborted, hung, wrote non-finite numbers or lost an edge's route
(tests/data/repro): each must lay out with finite numbers and a route on every edge that its
algorithm routes (option_fuzz.unrouted_edges), or fail with a RuntimeError, and never abort or hang.
Files listed in EXPECTED_ERRORS must fail with a message that holds the given text.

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
# Files whose layout must fail, with a text the message must hold: the option to blame.
EXPECTED_ERRORS = {
    "error_ridiv_padding_nan.json": "org.vedidiz.ruv.padding",
}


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
    expected = EXPECTED_ERRORS.get(os.path.basename(path))
    if expected is not None:
        assert result["kind"] == "error" and expected in result["message"], result
    assert result["kind"] in ("ok", "error"), result
    if result["kind"] == "error":
        assert result["message"]
    else:
        assert result["non_finite"] == []
        assert result["lost"] == []
        assert result["unrouted"] == []
