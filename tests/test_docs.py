"""The user documentation holds: the README's examples run as written, it names every algorithm by
an identifier that lays out, docs/options.md is the one the option registry and the option meanings
write, its links and the README's links into it lead somewhere, and the generator refuses meanings
that are missing or name what does not exist."""

import importlib.util
import json
import os
import re
import subprocess
import sys

import pytest

import morvik._native as native

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = open(os.path.join(TOP, "README.md"), encoding="utf-8").read()
OPTIONS_DOC = os.path.join(TOP, "docs", "options.md")
GENERATOR = os.path.join(TOP, "scripts", "gen_options_doc.py")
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


def generate(*args):
    return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)


def test_options_doc_is_up_to_date():
    run = generate("--check")
    assert run.returncode == 0, run.stderr


def anchors_and_links(text):
    return set(re.findall(r'<a id="([^"]+)"></a>', text)), set(re.findall(r"\]\(#([^)]+)\)", text))


def test_options_doc_links_lead_to_anchors():
    anchors, links = anchors_and_links(open(OPTIONS_DOC, encoding="utf-8").read())
    assert links - anchors == set()
    readme_links = set(re.findall(r"\]\(docs/options\.md#([^)]+)\)", README))
    assert readme_links and readme_links - anchors == set()


# The generator on stand-in meanings: one entry per registered option, each with a text of its own.

def registered_options():
    spec = importlib.util.spec_from_file_location("gen_options_doc", GENERATOR)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.read_registry()


OPTIONS = registered_options()


def stand_in_entries():
    entries = {}
    for number, option in enumerate(OPTIONS):
        text = f"Stand-in meaning {number}, unlike `org.vedidiz.ruv.spacing.nodeNode`."
        if option.members:
            text += f"\n- {option.members[0]}: the first member\n  of the option."
        entries[option.identifier] = text
    return entries


def write_stand_ins(folder, entries):
    folder.mkdir()
    text = "# stand-ins\n" + "".join(f"== {identifier}\n{meaning}\n\n" for identifier, meaning in entries.items())
    (folder / "all.txt").write_text(text, encoding="utf-8")


def test_generator_accepts_complete_meanings(tmp_path):
    write_stand_ins(tmp_path / "meanings", stand_in_entries())
    doc = tmp_path / "options.md"
    written = generate("--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert written.returncode == 0, written.stderr
    checked = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert checked.returncode == 0, checked.stderr
    text = doc.read_text(encoding="utf-8")
    anchors, links = anchors_and_links(text)
    assert links - anchors == set()
    for option in OPTIONS:
        # One full entry per option, its member meaning under it.
        assert text.count(f"### `{option.identifier}`") == 1
    assert "- `UNDEFINED`: the first member of the option." in text

    doc.write_text(text.replace("Stand-in meaning 7,", "Stand-in meaning 7 changed,"), encoding="utf-8")
    stale = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    assert stale.returncode == 1 and "is out of date" in stale.stderr


def drop(entries):
    del entries["org.vedidiz.ruv.spacing.nodeNode"]


def unregistered_entry(entries):
    entries["org.vedidiz.ruv.noSuchOption"] = "A meaning of nothing."


def unregistered_reference(entries):
    entries["org.vedidiz.ruv.direction"] += " See `org.vedidiz.ruv.noSuchOption`."


def unknown_member(entries):
    entries["org.vedidiz.ruv.direction"] += "\n- SIDEWAYS: no such direction."


def member_of_a_number(entries):
    entries["org.vedidiz.ruv.spacing.edgeEdge"] += "\n- WIDE: a double has no members."


def same_text(entries):
    entries["org.vedidiz.ruv.spacing.edgeNode"] = entries["org.vedidiz.ruv.spacing.edgeEdge"]


def out_of_order(entries):
    text = entries.pop("org.vedidiz.ruv.algorithm")
    entries["org.vedidiz.ruv.algorithm"] = text


@pytest.mark.parametrize("change, message", [
    (drop, "org.vedidiz.ruv.spacing.nodeNode has no meaning"),
    (unregistered_entry, "org.vedidiz.ruv.noSuchOption is not a registered option"),
    (unregistered_reference, "names org.vedidiz.ruv.noSuchOption, which is not a registered option"),
    (unknown_member, "org.vedidiz.ruv.direction explains SIDEWAYS, which is not one of its members"),
    (member_of_a_number, "org.vedidiz.ruv.spacing.edgeEdge explains WIDE, which is not one of its members"),
    (same_text, "the same meaning text for org.vedidiz.ruv.spacing.edgeEdge, org.vedidiz.ruv.spacing.edgeNode"),
    (out_of_order, "org.vedidiz.ruv.algorithm is listed after"),
])
def test_generator_refuses_wrong_meanings(tmp_path, change, message):
    entries = stand_in_entries()
    change(entries)
    write_stand_ins(tmp_path / "meanings", entries)
    doc = tmp_path / "options.md"
    written = generate("--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    checked = generate("--check", "--meanings", str(tmp_path / "meanings"), "--doc", str(doc))
    for run in (written, checked):
        assert run.returncode == 1 and message in run.stderr, run.stderr
