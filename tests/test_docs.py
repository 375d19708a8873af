"""The user documentation holds: the README's examples run as written, it names every algorithm by
an identifier that lays out, and docs/options.md is the one the option registry writes."""

import json
import os
import re
import subprocess
import sys

import pytest

import morvik._native as native

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = open(os.path.join(TOP, "README.md"), encoding="utf-8").read()
BLOCKS = re.findall(r"^```python\n(.*?)^```", README, re.S | re.M)
ALGORITHMS = ["layered", "force", "stress", "radial", "rectpacking", "zevizu", "topdownpacking", "vovavCompaction",
              "vovavOverlap", "ridiv", "box", "fixed", "random"]


@pytest.mark.parametrize("number", range(len(BLOCKS)))
def test_readme_example_runs_as_written(number, tmp_path):
    # Each block is a script of its own, run where it may write files, with this build's module.
    script = tmp_path / f"example{number}.py"
    script.write_text(BLOCKS[number], encoding="utf-8")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(native.__file__)))
    run = subprocess.run([sys.executable, str(script)], cwd=tmp_path, env=env, capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr


def test_readme_examples_call_layout_and_depiction():
    assert any("ruv_layout_json" in b for b in BLOCKS) and any("depict_molecule" in b for b in BLOCKS)


@pytest.mark.parametrize("name", ALGORITHMS)
def test_readme_algorithm_identifier_lays_out_two_nodes(name):
    identifier = "org.vedidiz.ruv." + name
    assert f"`{identifier}`" in README
    graph = {"id": "g", "layoutOptions": {"org.vedidiz.ruv.algorithm": identifier},
             "children": [{"id": "a", "width": 30, "height": 20}, {"id": "b", "width": 30, "height": 20}],
             "edges": [{"id": "e", "sources": ["a"], "targets": ["b"]}]}
    laid_out = json.loads(native.ruv_layout_json(json.dumps(graph)))
    assert all(isinstance(n["x"], float | int) and isinstance(n["y"], float | int) for n in laid_out["children"])


def test_options_doc_is_up_to_date():
    run = subprocess.run([sys.executable, os.path.join(TOP, "scripts", "gen_options_doc.py"), "--check"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
