"""Writes docs/options.md: every layout option with identifier, type, default, targets and the
algorithms that read it.

    python3 scripts/gen_options_doc.py           # writes docs/options.md
    python3 scripts/gen_options_doc.py --check   # exit 1 when docs/options.md is out of date

The options, their types, defaults and targets come from the option registry's snapshot
(layout-engine/tests/options/option_registry.txt, which a C++ test keeps equal to the registry the
module builds). Which algorithms read an option is found in the sources: an algorithm reads it when
code in its folder names one of the option's typed keys (the constants declared with the option's
identifier) or the identifier itself; options the engine reads for every algorithm say so.
"""

import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
REGISTRY = os.path.join(TOP, "layout-engine", "tests", "options", "option_registry.txt")
SRC = os.path.join(TOP, "layout-engine", "src")
DOC = os.path.join(TOP, "docs", "options.md")
PREFIX = "org.vedidiz.ruv."

# Folders below layout-engine/src and the algorithms whose code they hold.
FOLDERS = [
    ("alg_force/stress", ["stress"]),
    ("alg_force", ["force", "stress"]),
    ("alg_layered", ["layered"]),
    ("alg_radial", ["radial"]),
    ("alg_rectpacking", ["rectpacking"]),
    ("alg_zevizu", ["zevizu"]),
    ("alg_topdownpacking", ["topdownpacking"]),
    ("alg_vovav", ["vovavCompaction", "vovavOverlap"]),
    ("alg_ridiv", ["ridiv"]),
    ("core/providers/box", ["box"]),
    ("core/providers/fixed", ["fixed"]),
    ("core/providers/random", ["random"]),
    ("core/engine", ["(engine)"]),
    ("core/json", ["(engine)"]),
    ("core/duvaved", ["(sizing)"]),
    ("alg_common/nodespacing", ["(sizing)"]),
]
ALGORITHMS = ["layered", "force", "stress", "radial", "rectpacking", "zevizu", "topdownpacking", "vovavCompaction",
              "vovavOverlap", "ridiv", "box", "fixed", "random"]
DECLARATION = re.compile(r"constinit\s+const\s+[^;{]*?\b([A-Z][A-Z0-9_]*)\s*\{\s*\"(" + re.escape(PREFIX) + r"[^\"]+)\"",
                         re.S)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def read_registry():
    rows = []
    with open(REGISTRY, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 5 and parts[0].startswith(PREFIX):
                rows.append((parts[0], parts[1], parts[3].removeprefix("targets="), parts[4].removeprefix("default=")))
    return rows


def sources():
    for folder, _, files in os.walk(SRC):
        for name in sorted(files):
            if name.endswith((".cpp", ".hpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    yield os.path.relpath(path, SRC).replace(os.sep, "/"), COMMENT.sub("", f.read())


def algorithms_of(path):
    for folder, names in FOLDERS:
        if path.startswith(folder + "/") or path.startswith(folder + "_"):
            return names
    return []


def readers(rows):
    texts = dict(sources())
    keys = {}  # identifier -> constant names declaring it
    for text in texts.values():
        for name, identifier in DECLARATION.findall(text):
            keys.setdefault(identifier, set()).add(name)
    result = {}
    for identifier, *_ in rows:
        words = [re.compile(r"\b" + re.escape(n) + r"\b") for n in sorted(keys.get(identifier, ()))]
        found = set()
        for path, text in texts.items():
            algorithms = algorithms_of(path)
            if not algorithms or "_options." in path:
                continue
            if f'"{identifier}"' in text or any(w.search(text) for w in words):
                found.update(algorithms)
        result[identifier] = found
    return result


def cell(text):
    return text.replace("|", "\\|") if text else ""


def render():
    rows = read_registry()
    found = readers(rows)
    out = [
        "# Layout options",
        "",
        "Every option of `ruv_layout_json`, as the option registry of the module holds it: the full",
        "identifier, the value type (enumerations list their members), the default (none: the option has",
        "no default and is unset unless given), the graph elements it may be set on, and the algorithms",
        "whose code reads it (\"engine\" marks options that the engine reads for every algorithm).",
        "",
        "A key in `layoutOptions` is the full identifier or a suffix of it that starts after a `.` and",
        "matches exactly one option; an ambiguous or unknown key, and a value that does not parse, are",
        "dropped without a message. Use full identifiers.",
        "",
        "This file is written by `python3 scripts/gen_options_doc.py`; a test checks that it is up to date.",
        "",
        "| identifier | type | default | targets | read by |",
        "|---|---|---|---|---|",
    ]
    for identifier, kind, targets, default in rows:
        names = found[identifier]
        listed = ["engine"] if "(engine)" in names else []
        listed += ["node sizing"] if "(sizing)" in names else []
        listed += [a for a in ALGORITHMS if a in names]
        out.append(f"| `{identifier}` | {cell(kind)} | {cell(default)} | {cell(targets)} | {', '.join(listed)} |")
    return "\n".join(out) + "\n"


def main(argv):
    text = render()
    if "--check" in argv:
        current = open(DOC, encoding="utf-8").read() if os.path.exists(DOC) else ""
        if current != text:
            print("docs/options.md is out of date: run python3 scripts/gen_options_doc.py", file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(DOC), exist_ok=True)
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
