"""A fixed sample of the option-combination fuzzer (tests/option_fuzz.py): 60 random graphs with
random options (15 in the sanitizer build) for each of the 13 algorithms, each laid out in a watched
worker process. No case may abort, crash, outlive the time limit, write non-finite numbers for finite
input or lose an input element; a RuntimeError with a message is an answer. The long run is
`python3 tests/option_fuzz.py --seconds N` (`make fuzz` runs it too).
"""

import os

import pytest

import option_fuzz

SANITIZED = os.environ.get("MORVIK_SANITIZED") is not None
CASES_PER_ALGORITHM = 15 if SANITIZED else 60
SEEDS = range(CASES_PER_ALGORITHM * len(option_fuzz.ALGORITHMS))
LIMIT = 120.0 if SANITIZED else 20.0


@pytest.fixture(scope="module")
def worker():
    w = option_fuzz.Worker()
    yield w
    w.stop()


@pytest.mark.parametrize("seed", SEEDS)
def test_random_options_lay_out_or_fail_with_a_message(worker, seed):
    algorithm, text, finite_input = option_fuzz.case(seed)
    result = worker.run(text, LIMIT)
    fault = option_fuzz.verdict(result, finite_input)
    assert fault is None, f"{algorithm} case of seed {seed}: {fault} {result}"
