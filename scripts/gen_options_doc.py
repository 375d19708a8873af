"""Writes docs/options.md: the common tasks and the layout options that answer them, then every
layout option with its identifier, type, default, targets, the algorithms that read it and what it
does.

    python3 scripts/gen_options_doc.py           # writes docs/options.md
    python3 scripts/gen_options_doc.py --check   # exit 1 when docs/options.md is out of date or a
                                                 # meaning is missing or names what does not exist

`--meanings DIR` reads the meanings from another folder, `--tasks FILE` the common tasks from
another file and `--doc FILE` writes or checks another file (the tests use them).

Sources.
- The options, their types, defaults and targets come from the option registry's snapshot
  (layout-engine/tests/options/option_registry.txt, which a C++ test keeps equal to the registry
  the module builds), in registry order.
- What an option does comes from the text files of scripts/option_meanings/ (one per option family:
  core.txt, layered.txt, force.txt ...). A line starting with '#' is a comment. "== <identifier>"
  starts an option's entry; the lines up to the next entry are its meaning in Markdown inline syntax,
  joined with a space, a blank line starting a new paragraph. A line "- NAME: text" names a member of
  the option's enumeration (or enumeration set) and starts that member's meaning; the lines that
  follow it, up to a blank line or the next member, continue it. A full identifier written in
  backticks becomes a link to that option (or, for an algorithm identifier, to its section). Each
  file lists its options in registry order.
- An algorithm's own default of an option is a line of the option's entry (usually right after its
  "== <identifier>" line, but anywhere in the entry is read the same):
      @default <algorithm>[, <algorithm> ...]: <value>
      @default <algorithm>[, <algorithm> ...]: (<phrase>)
  <algorithm> is the last part of an algorithm identifier (layered, force, ..., random). <value> is
  the value as a user gives it in JSON (`80`, `ORTHOGONAL`, `[top=50,left=50,bottom=50,right=50]`,
  `true`) and says: for these algorithms, leaving the option unset lays out exactly as giving this
  value (tests/test_docs.py checks that by layouts). A phrase in parentheses describes an unset value
  that no single value reproduces. The header line shows them after the registry's default, in the
  order written: `*default* `20` (force, stress: `80`; rectpacking, box: `15`)`. An @default line is
  never part of the meaning text; it does not end the paragraph or member meaning around it.
- Which algorithms read an option is found in the sources: an algorithm reads it when code in its
  folder (layout-engine/src/alg_<family>, core/providers/<name>) names the option's identifier in
  quotes or one of its typed keys (the constants declared with the identifier, or declared from
  another key of it). Comments, the member lists of enumerations, enumeration members written after
  their type (`Kind::NAME`) and names that a file declares as constants of its own are not counted.
  The engine (core/engine, and core/json, which reads and writes the graph) and node sizing
  (core/duvaved, alg_common/nodespacing, and the port order core/adapters/default_port_comparator
  gives it) are listed as readers of their own.
- The common tasks come from scripts/option_tasks.md, Markdown written as it is to appear: a first
  paragraph that introduces the section, then one task per "## <title> {#<anchor>}" heading. The
  generator lists the tasks at the section's head, writes each heading with its anchor, links the
  full identifiers written in backticks outside code blocks, and copies code blocks unchanged. The
  ```json blocks are snippets that tests/test_docs.py lays out: a whole graph, or a layoutOptions
  object that the test puts on the root of a small graph of its own.
- The known engine faults come from scripts/option_faults.md, Markdown written as it is to appear
  (an intro, then one list item per fault, no headings); full identifiers in backticks are linked.

Placement. Every option appears once, in full, in the section where a reader looks first:
1. An option that an algorithm family declares (its typed key with the identifier is declared in the
   family's folder, and none in layout-engine/src/core) belongs to that family's first algorithm, in
   the order of ALGORITHMS, that reads it, or to the family's first algorithm when none reads it
   (the force family's options thus go to force, not stress).
2. A core option (declared in layout-engine/src/core) belongs to the first shared section that fits:
   to "Algorithm, hierarchy and the engine" when the engine's layout loop (core/engine) reads it; to
   "Direction, spacing and routing" when it is set on parents and two or more algorithms read it
   (node sizing not counted), or when it is a spacing (spacing.*) set on parents that an algorithm
   but not node sizing reads: these steer how a whole level is laid out; to "Nodes, edges, ports and
   labels" when node sizing reads it, or when it is set on elements only (not parents) and two or
   more algorithms read it. A core option that exactly one algorithm reads belongs to that
   algorithm, and one that nothing reads to "Accepted but not read".
Each algorithm's section then links to every option placed elsewhere that the algorithm reads.
Within a section the options keep their registry order. The common tasks and an index of the
sections head the file, and an alphabetical list of all options ends it.

--check fails (exit 1, naming the options) when the file is out of date, when a registered option
has no meaning or two meanings, when a meaning names an option that is not registered, when a
member meaning names a member that the option does not have, when two options have the same
meaning text, when a file does not list its options in registry order, or when an @default line is
wrong: not of the form above, an algorithm that does not exist or does not read the option (node
sizing reading it counts for the algorithms it sizes), an algorithm named twice for one option, no value, or a value that does not parse for the option's type
(checked for enumerations, Boolean, Int, Double, margins and vectors). It fails too when the tasks
name an option that is not registered, lack their intro or a task, or give two tasks one anchor.
Without --check the file is written all the same (an option without a meaning says so) and the same
problems give exit 1.
"""

import argparse
import collections
import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
REGISTRY = os.path.join(TOP, "layout-engine", "tests", "options", "option_registry.txt")
SRC = os.path.join(TOP, "layout-engine", "src")
DOC = os.path.join(TOP, "docs", "options.md")
MEANINGS = os.path.join(TOP, "scripts", "option_meanings")
TASKS = os.path.join(TOP, "scripts", "option_tasks.md")
FAULTS = os.path.join(TOP, "scripts", "option_faults.md")
PREFIX = "org.vedidiz.ruv."

# Folders below layout-engine/src and the algorithms whose code they hold (the first match wins).
FOLDERS = [
    ("alg_force/stress", ["stress"]),
    ("alg_force", ["force", "stress"]),
    ("alg_layered", ["layered"]),
    ("alg_radial", ["radial"]),
    ("alg_rectpacking", ["rectpacking"]),
    ("alg_zevizu", ["zevizu"]),
    ("alg_topdownpacking", ["topdownpacking"]),
    ("alg_vovav/compaction_provider", ["vovavCompaction"]),
    ("alg_vovav/overlap_removal_provider", ["vovavOverlap"]),
    ("alg_vovav", ["vovavCompaction", "vovavOverlap"]),
    ("alg_ridiv", ["ridiv"]),
    ("core/providers/box", ["box"]),
    ("core/providers/fixed", ["fixed"]),
    ("core/providers/random", ["random"]),
    ("core/engine", ["(engine)"]),
    ("core/json", ["(json)"]),
    ("core/duvaved", ["(sizing)"]),
    ("alg_common/nodespacing", ["(sizing)"]),
    # The order node sizing gives each side's ports (by index, else by position).
    ("core/adapters/default_port_comparator", ["(sizing)"]),
]
# The algorithms whose levels node sizing sizes (the layered one inside its own pipeline): an
# option that node sizing reads is read for them too.
SIZED_BY_NODE_SIZING = ["layered", "zevizu", "radial", "force", "stress", "rectpacking"]
ALGORITHMS = ["layered", "force", "stress", "radial", "rectpacking", "zevizu", "topdownpacking", "vovavCompaction",
              "vovavOverlap", "ridiv", "box", "fixed", "random"]
TITLES = {
    "layered": "Layered", "force": "Force", "stress": "Stress", "radial": "Radial",
    "rectpacking": "Rectangle packing", "zevizu": "Tree (Ze. Vizu)", "topdownpacking": "Top-down packing",
    "vovavCompaction": "VOVaV compaction", "vovavOverlap": "VOVaV overlap removal", "ridiv": "RidIv",
    "box": "Box", "fixed": "Fixed", "random": "Random",
}
# The shared sections, in document order: (key, anchor, title, what the index says of them).
SHARED = [
    ("engine", "engine", "Algorithm, hierarchy and the engine",
     "which algorithm lays out a level, nested graphs, what the engine skips"),
    ("level", "direction-spacing-routing", "Direction, spacing and routing",
     "set on the root or a parent node, read by several algorithms: direction, edge routing, spacing, "
     "padding, aspect ratio, components, seeds"),
    ("elements", "nodes-ports-labels", "Nodes, edges, ports and labels",
     "node sizes, ports, labels and what else is set on single elements"),
]
UNREAD = ("unread", "accepted-but-not-read", "Accepted but not read", "")

# A typed key declared with an identifier, and one declared from another key of the same option.
DECLARATION = re.compile(r"constinit\s+const\s+[^;{]*?\b([A-Z][A-Z0-9_]*)\s*\{\s*\"(" + re.escape(PREFIX) + r"[^\"]+)\"",
                         re.S)
ALIAS = re.compile(r"constinit\s+const\s+[^;{]*?\b([A-Z][A-Z0-9_]*)\s*\{\s*(?:[a-z_][a-z0-9_]*::)*([A-Z][A-Z0-9_]*)\s*[,}]")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r"\"(?:[^\"\\\n]|\\.)*\"")
ENUM_LIST = re.compile(r"MORVIK_RUV_ENUM\s*\([^)]*\)")
# A name in upper case, with the qualifier written before it (if any).
NAME = re.compile(r"((?:\b[A-Za-z_][A-Za-z0-9_]*\s*::\s*)*)\b([A-Z][A-Z0-9_]*)\b")
LOCAL_CONSTANT = re.compile(r"\b(?:constexpr|const)\b[^;{}()=]*?\b([A-Z][A-Z0-9_]*)\s*(?:=|\{)")
REFERENCE = re.compile(r"`(" + re.escape(PREFIX) + r"[A-Za-z0-9_.]*)`")
MEMBER = re.compile(r"^- ([A-Z][A-Z0-9_]*):(.*)$")
DEFAULT_LINE = re.compile(r"^@default\s+([^:]*):(.*)$")
TASK = re.compile(r"^## (.+?)\s*\{#([A-Za-z0-9_.-]+)\}\s*$")


# ----------------------------------------------------------------------------------------------
# The registry


class Option:
    def __init__(self, position, identifier, kind, targets, default):
        self.position = position
        self.identifier = identifier
        self.kind = kind
        self.targets = targets
        self.default = default
        self.members = members_of(kind)
        self.readers = set()
        self.family = []  # algorithms of the family that declares it; empty for a core option
        self.home = None


def members_of(kind):
    """The members of an Enum(...) or EnumSet([...], ...) kind, or None for other kinds."""
    match = re.fullmatch(r"(Enum|EnumSet)\((.*)\)", kind)
    if not match:
        return None
    return [m.strip().strip("[]").strip() for m in match.group(2).split(",") if m.strip()]


def read_registry():
    options = []
    with open(REGISTRY, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 5 and parts[0].startswith(PREFIX):
                options.append(Option(len(options), parts[0], parts[1], parts[3].removeprefix("targets="),
                                      parts[4].removeprefix("default=")))
    return options


# ----------------------------------------------------------------------------------------------
# Readers, from the sources


def algorithms_of(path):
    for folder, names in FOLDERS:
        if path.startswith(folder + "/") or path.startswith(folder + "_") or path.startswith(folder + "."):
            return names
    return []


class Source:
    """One source file: its declarations, the quoted identifiers and the names its code uses."""

    def __init__(self, path, text):
        self.path = path
        self.algorithms = algorithms_of(path)
        self.declarations = DECLARATION.findall(text)
        self.aliases = ALIAS.findall(text)
        self.quoted = {m[1:-1] for m in STRING.findall(text) if m.startswith('"' + PREFIX)}
        code = ENUM_LIST.sub(" ", STRING.sub('""', text))
        local = {name for name in LOCAL_CONSTANT.findall(code)}
        self.names = set()
        for qualifier, name in NAME.findall(code):
            qualifier = qualifier.replace(" ", "")
            last = qualifier.rstrip(":").rsplit("::", 1)[-1]
            if last[:1].isupper():
                continue  # Kind::NAME, a member of an enumeration
            if not qualifier and name in local:
                continue  # a constant of the file's own
            self.names.add(name)


def sources():
    for folder, dirs, files in os.walk(SRC):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".hpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    yield Source(os.path.relpath(path, SRC).replace(os.sep, "/"), COMMENT.sub("", f.read()))


def find_readers(options):
    files = list(sources())
    keys = {}  # identifier -> constant names of its typed keys
    declared_in = {}  # identifier -> paths of the declarations with the identifier itself
    for source in files:
        for name, identifier in source.declarations:
            keys.setdefault(identifier, set()).add(name)
            declared_in.setdefault(identifier, []).append(source.path)
    of_name = {}
    for identifier, names in keys.items():
        for name in names:
            of_name.setdefault(name, set()).add(identifier)
    for source in files:
        for alias, name in source.aliases:
            for identifier in of_name.get(name, ()):
                keys[identifier].add(alias)
    for option in options:
        names = keys.get(option.identifier, set())
        for source in files:
            if not source.algorithms or "_options." in source.path:
                continue
            if option.identifier in source.quoted or not names.isdisjoint(source.names):
                option.readers.update(source.algorithms)
        paths = declared_in.get(option.identifier, [])
        if paths and not any(p.startswith("core/") for p in paths):
            option.family = [a for a in algorithms_of(paths[0]) if a in ALGORITHMS]


def place(options):
    for option in options:
        read = [a for a in ALGORITHMS if a in option.readers]
        on_parents = "parents" in option.targets.split(",")
        if option.family:
            option.home = next((a for a in option.family if a in option.readers), option.family[0])
        elif "(engine)" in option.readers:
            option.home = "engine"
        elif on_parents and (len(read) >= 2 or (read and option.identifier.startswith(PREFIX + "spacing.")
                                                   and "(sizing)" not in option.readers)):
            option.home = "level"
        elif "(sizing)" in option.readers or (not on_parents and len(read) >= 2):
            option.home = "elements"
        elif read:
            option.home = read[0]
        else:
            option.home = UNREAD[0]


# ----------------------------------------------------------------------------------------------
# Meanings


class Meaning:
    def __init__(self, identifier, path, line):
        self.identifier = identifier
        self.path = path
        self.line = line
        self.blocks = []  # ("text", [lines]) paragraphs and ("member", name, [lines]) member meanings
        self.defaults = []  # (line number, [algorithms], value or "(phrase)") of its @default lines

    def text(self):
        return " ".join(" ".join(block[-1]) for block in self.blocks if block[0] == "text")


def read_meanings(folder, problems):
    meanings = []
    if not os.path.isdir(folder):
        problems.append(f"{folder}: no such folder")
        return meanings
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        path = os.path.join(folder, name)
        current = None
        block = None  # the block that the next text line continues
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n").rstrip()
                if line.startswith("#"):
                    continue
                if line.startswith("== "):
                    current = Meaning(line[3:].strip(), name, number)
                    meanings.append(current)
                    block = None
                    continue
                if line.lstrip().startswith("@"):
                    # An @default line belongs to the entry but not to its text: the block around it
                    # goes on after it.
                    if current is None:
                        problems.append(f"{name}:{number}: an @default line before the first '== <identifier>' line")
                        continue
                    match = DEFAULT_LINE.match(line.strip())
                    if match is None:
                        problems.append(f"{name}:{number}: the line '{line.strip()}' in the entry of "
                                        f"{current.identifier} is not "
                                        "'@default <algorithm>[, <algorithm> ...]: <value>'")
                    else:
                        current.defaults.append((number, [a.strip() for a in match.group(1).split(",")],
                                                 match.group(2).strip()))
                    continue
                if not line.strip():
                    block = None
                    continue
                if current is None:
                    problems.append(f"{name}:{number}: text before the first '== <identifier>' line")
                    continue
                member = MEMBER.match(line)
                if member:
                    block = ("member", member.group(1), [member.group(2).strip()])
                    current.blocks.append(block)
                elif block is None:
                    block = ("text", [line.strip()])
                    current.blocks.append(block)
                else:
                    block[-1].append(line.strip())
    return meanings


def is_phrase(value):
    return value.startswith("(") and value.endswith(")")


NUMBER = r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?"


def parses(option, value):
    """Whether a value text parses for the option's type (String, Unparseable and the other objects
    are not checked)."""
    value = value[1:-1] if len(value) >= 2 and value[0] == value[-1] == '"' else value
    kind = option.kind
    if kind.startswith("Enum("):
        return value in option.members
    if kind.startswith("EnumSet("):
        inner = value[1:-1] if value.startswith("[") and value.endswith("]") else value
        return all(name in option.members for name in re.split(r"[\s,]+", inner) if name)
    if kind == "Boolean":
        return value.lower() in ("true", "false")
    if kind == "Int":
        return re.fullmatch(r"-?[0-9]+", value) is not None and -2**31 <= int(value) < 2**31
    if kind == "Double":
        return re.fullmatch(NUMBER, value) is not None
    if kind == "Object(margin)":
        side = rf"\s*(?:top|left|bottom|right)\s*=\s*{NUMBER}\s*"
        return re.fullmatch(rf"\[(?:{side}(?:,{side})*)?\]", value) is not None
    if kind == "Object(kvector)":
        return re.fullmatch(rf"\(\s*{NUMBER}\s*,\s*{NUMBER}\s*\)", value) is not None
    return True


def unknown_references(subject, references, known, problems):
    """A problem for each full identifier in references that names no registered option, told as
    "<subject> <identifier>, which is not a registered option"."""
    for reference in references:
        if reference not in known:
            problems.append(f"{subject} {reference}, which is not a registered option")


def check_defaults(option, meaning, known, problems):
    named = set()
    for line, algorithms, value in meaning.defaults:
        where = f"{meaning.path}:{line}: the @default line of {option.identifier}"
        for algorithm in algorithms:
            if algorithm not in ALGORITHMS:
                problems.append(f"{where} names {algorithm or 'no algorithm'}, which is not an algorithm")
            elif algorithm in named:
                problems.append(f"{where} names {algorithm} a second time")
            elif algorithm not in option.readers and not (algorithm in SIZED_BY_NODE_SIZING
                                                          and "(sizing)" in option.readers):
                problems.append(f"{where} names {algorithm}, which does not read the option")
            named.add(algorithm)
        if not value or value == "()":
            problems.append(f"{where} gives no value")
        elif is_phrase(value):
            unknown_references(f"{where} names", REFERENCE.findall(value), known, problems)
        elif not parses(option, value):
            problems.append(f"{where} gives {value}, which is not a value of its type {option.kind}")


def check_meanings(options, meanings, problems):
    """Pairs every option with its meaning; appends what is wrong to problems."""
    by_id = {o.identifier: o for o in options}
    known = set(by_id) | {PREFIX + a for a in ALGORITHMS}
    found = {}
    last_in_file = {}
    for meaning in meanings:
        where = f"{meaning.path}:{meaning.line}"
        option = by_id.get(meaning.identifier)
        if option is None:
            problems.append(f"{where}: {meaning.identifier} is not a registered option")
            continue
        if meaning.identifier in found:
            problems.append(f"{where}: {meaning.identifier} has a second meaning")
            continue
        found[meaning.identifier] = meaning
        previous = last_in_file.get(meaning.path)
        if previous is not None and previous.position > option.position:
            problems.append(f"{where}: {meaning.identifier} is listed after {previous.identifier}, "
                            "against the registry order")
        last_in_file[meaning.path] = option
        if not meaning.text().strip():
            problems.append(f"{where}: {meaning.identifier} has no meaning text")
        check_defaults(option, meaning, known, problems)
        named = set()
        for block in meaning.blocks:
            unknown_references(f"{where}: the meaning of {meaning.identifier} names",
                               REFERENCE.findall(" ".join(block[-1])), known, problems)
            if block[0] != "member":
                continue
            name = block[1]
            if option.members is None or name not in option.members:
                problems.append(f"{where}: the meaning of {meaning.identifier} explains {name}, "
                                "which is not one of its members")
            elif name in named:
                problems.append(f"{where}: the meaning of {meaning.identifier} explains {name} twice")
            elif not " ".join(block[-1]).strip():
                problems.append(f"{where}: the meaning of {meaning.identifier} leaves {name} empty")
            named.add(name)
    for option in options:
        if option.identifier not in found:
            problems.append(f"{option.identifier} has no meaning")
    same = {}
    for identifier, meaning in found.items():
        text = " ".join(meaning.text().split())
        if text:
            same.setdefault(text, []).append(identifier)
    for identifiers in same.values():
        if len(identifiers) > 1:
            problems.append("the same meaning text for " + ", ".join(identifiers))
    return found


# ----------------------------------------------------------------------------------------------
# The document


def section_anchor(key):
    for shared_key, anchor, _, _ in SHARED + [UNREAD]:
        if key == shared_key:
            return anchor
    return "algorithm-" + key


def reader_link(name):
    if name == "(engine)":
        return f"[engine](#{section_anchor('engine')})"
    if name == "(sizing)":
        return f"[node sizing](#{section_anchor('elements')})"
    return f"[{name}](#{section_anchor(name)})"


def target(identifier):
    tail = identifier[len(PREFIX):]
    return section_anchor(tail) if tail in ALGORITHMS else identifier


def linked(text):
    """Meaning text as Markdown: identifiers in backticks become links, and a '<' outside code spans
    is escaped so that a placeholder such as <path> shows instead of vanishing as a tag."""
    out = []
    for part in re.split(r"(`[^`]*`)", text):
        if REFERENCE.fullmatch(part):
            out.append(f"[{part}](#{target(part[1:-1])})")
        elif part.startswith("`"):
            out.append(part)
        else:
            out.append(part.replace("<", "&lt;"))
    return "".join(out)


def code(text):
    return f"`{text}`" if text and text != "(none)" else (text or "")


def default_text(option, meaning):
    """The registry's default, then the algorithms' own defaults of the @default lines."""
    text = f"*default* {code(option.default)}"
    if meaning is not None and meaning.defaults:
        groups = []
        for _, algorithms, value in meaning.defaults:
            shown = f"*{linked(value[1:-1].strip())}*" if is_phrase(value) else f"`{value}`"
            groups.append(f"{', '.join(algorithms)}: {shown}")
        text += " (" + "; ".join(groups) + ")"
    return text


def render_option(option, meaning):
    readers = [r for r in ["(engine)", "(sizing)"] + ALGORITHMS
               if r in option.readers or (r == "(engine)" and "(json)" in option.readers)]
    out = [
        f'<a id="{option.identifier}"></a>',
        "",
        f"### `{option.identifier}`",
        "",
        f"*Type* {code(option.kind)} · {default_text(option, meaning)} · *targets* {option.targets} · "
        f"*read by* {', '.join(reader_link(r) for r in readers) if readers else 'nothing'}",
        "",
    ]
    if meaning is None:
        out += ["*No meaning written yet.*", ""]
        return out
    in_list = False
    for block in meaning.blocks:
        if block[0] == "member":
            out.append(f"- `{block[1]}`: {linked(' '.join(block[2]))}")
            in_list = True
        else:
            if in_list:
                out.append("")
            out += [linked(" ".join(block[1])), ""]
            in_list = False
    if in_list:
        out.append("")
    return out


def read_faults(path, known, problems):
    """The known engine faults: Markdown as it is to appear, identifiers linked; every identifier
    written in backticks must be a registered option."""
    if not os.path.exists(path):
        problems.append(f"{path}: no such file")
        return []
    lines = [raw.rstrip("\n").rstrip() for raw in open(path, encoding="utf-8")]
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            problems.append(f"{os.path.basename(path)}:{number}: the known faults have no headings of their own")
        unknown_references(f"{os.path.basename(path)}:{number}: the known faults name",
                           REFERENCE.findall(line), known, problems)
    return lines


def read_tasks(path, known, problems):
    """The common tasks: (intro lines, [(title, anchor, body lines)])."""
    if not os.path.exists(path):
        problems.append(f"{path}: no such file")
        return [], []
    intro, tasks = [], []
    in_code = False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            where = f"{os.path.basename(path)}:{number}"
            if line.startswith("```"):
                in_code = not in_code
            heading = None if in_code else TASK.match(line)
            if heading:
                tasks.append((heading.group(1), heading.group(2), []))
                continue
            if not in_code and line.startswith("#"):
                problems.append(f"{where}: a heading that is not '## <title> {{#<anchor>}}'")
            (tasks[-1][2] if tasks else intro).append(line)
            found = re.findall(r'"(' + re.escape(PREFIX) + r'[A-Za-z0-9_.]*)"\s*:', line) if in_code \
                else REFERENCE.findall(line)
            unknown_references(f"{where}: the common tasks name", found, known, problems)
    if not "".join(intro).strip():
        problems.append(f"{os.path.basename(path)}: the common tasks have no intro")
    if not tasks:
        problems.append(f"{os.path.basename(path)}: no task")
    anchors = collections.Counter(anchor for _, anchor, _ in tasks)
    for anchor in sorted(a for a, count in anchors.items() if count > 1):
        problems.append(f"{os.path.basename(path)}: two tasks have the anchor {anchor}")
    return intro, tasks


def markdown(lines):
    """Lines of the tasks as written, blank lines at either end dropped, identifiers linked outside
    code blocks."""
    while lines and not lines[0].strip():
        lines = lines[1:]
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    out, in_code = [], False
    for line in lines:
        if line.startswith("```"):
            in_code = not in_code
            out.append(line)
        else:
            out.append(line if in_code else linked(line))
    return out


def render_tasks(intro, tasks):
    out = ['<a id="common-tasks"></a>', "", "## Common tasks", ""] + markdown(intro) + [""]
    out += [f"- [{title}](#{anchor})" for title, anchor, _ in tasks] + [""]
    for title, anchor, body in tasks:
        out += [f'<a id="{anchor}"></a>', "", f"### {title}", ""] + markdown(body) + [""]
    return out


def render(options, meanings, tasks, faults):
    sections = [(key, anchor, title) for key, anchor, title, _ in SHARED]
    sections += [(a, section_anchor(a), f"{TITLES[a]}: `{PREFIX}{a}`") for a in ALGORITHMS]
    sections.append(UNREAD[:3])
    homed = {key: [o for o in options if o.home == key] for key, _, _ in sections}
    out = [
        "# Layout options",
        "",
        "The common tasks and the options that answer them, then every option of `ruv_layout_json`: what",
        "it does, its value type (enumerations list their members), its default, the graph elements it",
        "may be set on and the algorithms whose code reads it.",
        "This file is written by `python3 scripts/gen_options_doc.py` from the option registry, the",
        "meanings in `scripts/option_meanings/`, the tasks in `scripts/option_tasks.md` and the faults in",
        "`scripts/option_faults.md`; a test checks",
        "that it is up to date.",
        "",
    ]
    out += render_tasks(*tasks)
    out += [
        "## What holds for every option",
        "",
        "- **Keys.** Options go into the `layoutOptions` object of the graph, a node, an edge, a port or a",
        "  label (or into `properties` where an element has no `layoutOptions`). A key is the full",
        "  identifier or a suffix of it that starts after a `.` and matches exactly one option",
        "  (`spacing.nodeNode` works; `padding` and `direction` match two options each and set nothing).",
        "  A key that matches no option or several is dropped without a message. Use full identifiers.",
        "- **Values.** A value that does not parse for its option's type is dropped without a message, and",
        "  the option keeps its default. `Boolean`: `true` or `false`, in any letter case. `Int`: a 32-bit",
        "  integer: digits with an optional sign (`3`, `+3`, `-3`), as a JSON number or a text (`5.0`,",
        "  `3e0`, text with blanks and the JSON number `-0` are no integers and are dropped; the text",
        "  `\"-0\"` is 0). `Double`: a JSON",
        "  number or a decimal text. `Enum`: a member's name, exactly in upper case, or its position in the",
        "  list counted from 0. `EnumSet`: member names or positions separated by spaces or commas,",
        "  optionally in square brackets (`\"[INSIDE, V_CENTER, H_CENTER]\"`; for `nodeLabels.placement`",
        "  `\"[6, 1, 4]\"` is the same set, and a single position such as `1` a set of one); a JSON array is",
        "  not accepted. `Object(margin)`:",
        "  `\"[top=10, left=5, bottom=10, right=5]\"`; sides not named become 0, not their default.",
        "  `Object(kvector)`: `\"(x, y)\"` or a JSON array `[x, y]`. `Object(kvectorchain)`: the numbers of",
        "  one or more points `\"(x1, y1, x2, y2)\"` (or a JSON array of them); an unpaired last number is",
        "  dropped. `Unparseable`: options the engine sets itself; no value given in JSON is",
        "  ever accepted. `String`: any text but the empty one; another JSON value is stored as a text",
        "  (`true` as `\"true\"`, `5` as `\"5\"`; a number in the engine's own writing, `1e3` as",
        "  `\"1000.0\"`); the empty text, the text `null` and null are dropped.",
        "- **Units.** Lengths (spacings, paddings, margins, positions) are in the units of the node sizes",
        "  given in the graph.",
        "- **Numbers out of range.** Where a meaning does not say what 0, a negative value, NaN, an",
        "  infinity or a very large value does, such a value can give a layout its sentences do not",
        "  describe (nodes on top of each other or far apart, coordinates null in the result) or an error.",
        "- **Targets.** `parents` means the option is read on the node whose children are laid out (the",
        "  graph's root for the top level); `nodes`, `edges`, `ports` and `labels` on the element itself.",
        "- **Other options.** A meaning that does not name another option describes the option with that",
        "  other option at its default (or unset): many options act together, and one that is set can",
        "  change what another does.",
        "- **Nested levels.** Under `org.vedidiz.ruv.hierarchyHandling` INCLUDE_CHILDREN the layered",
        "  algorithm lays out nested levels in one run with the level around them. There a value set on one",
        "  level can move the nodes of another through the edges that cross between them (an outer level's",
        "  value a nested node's content, and the other way round), also where a meaning says that each",
        "  level reads its own value (which then holds for the level's own nodes).",
        "- **Defaults.** The header's default is the registry's; \"(none)\" means the option is unset unless",
        "  given. Where an algorithm uses a default of its own, the header names it after the registry's:",
        "  `20` (force, stress: `80`) means that force and stress lay out with the option unset exactly as",
        "  with 80 (a test checks each such value by layouts). A phrase in italics there describes an unset",
        "  value that no single value reproduces. Algorithms not named use the registry's default.",
        "- **Read by.** The algorithms whose code reads the option; \"engine\" marks options the layout",
        "  engine reads for every level whatever its algorithm, \"node sizing\" those read where node sizes,",
        "  ports and labels are computed for an algorithm. An option that nothing reads is accepted and",
        "  stored, and written back in the output, but changes nothing.",
        "- **Scope.** A meaning says what the option does. The engine faults listed under",
        "  [Known engine faults](#known-faults) cut across many options and are not repeated in each",
        "  meaning: where one applies, the layout fails or comes out as the fault says, whatever a",
        "  meaning says.",
        "",
        '<a id="known-faults"></a>',
        "",
        "## Known engine faults",
        "",
    ]
    out += markdown(faults) + [""]
    out += [
        "## Index",
        "",
        "- [Common tasks](#common-tasks)",
        "- [Known engine faults](#known-faults)",
        "",
        "Options for every algorithm:",
        "",
    ]
    for key, anchor, title, about in SHARED:
        out.append(f"- [{title}](#{anchor}) ({len(homed[key])}): {about}")
    out += ["", "Options of one algorithm, and links to the shared options it reads:", ""]
    for a in ALGORITHMS:
        out.append(f"- [{TITLES[a]}](#{section_anchor(a)}) ({len(homed[a])})")
    out += [
        "",
        f"- [{UNREAD[2]}](#{UNREAD[1]}) ({len(homed[UNREAD[0]])})",
        "- [All options from A to Z](#all-options)",
        "",
    ]
    for key, anchor, title in sections:
        out += [f'<a id="{anchor}"></a>', "", f"## {title}", ""]
        if key in ALGORITHMS:
            elsewhere = [o for o in options if key in o.readers and o.home != key]
            if elsewhere:
                out += ["Also read by this algorithm, described elsewhere: " +
                        ", ".join(f"[`{o.identifier}`](#{o.identifier})" for o in elsewhere) + ".", ""]
        for option in homed[key]:
            out += render_option(option, meanings.get(option.identifier))
    out += ['<a id="all-options"></a>', "", "## All options from A to Z", "", "| option | section |", "|---|---|"]
    titles = {key: title for key, _, title, _ in SHARED + [UNREAD]} | TITLES
    for option in sorted(options, key=lambda o: (o.identifier.lower(), o.identifier)):
        out.append(f"| [`{option.identifier}`](#{option.identifier}) | "
                   f"[{titles[option.home]}](#{section_anchor(option.home)}) |")
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when the document is out of date or wrong")
    parser.add_argument("--meanings", default=MEANINGS, help="the folder of the meanings")
    parser.add_argument("--tasks", default=TASKS, help="the common tasks")
    parser.add_argument("--faults", default=FAULTS, help="the known engine faults")
    parser.add_argument("--doc", default=DOC, help="the document to write or check")
    args = parser.parse_args(argv)

    problems = []
    options = read_registry()
    find_readers(options)
    place(options)
    meanings = check_meanings(options, read_meanings(args.meanings, problems), problems)
    known = {o.identifier for o in options} | {PREFIX + a for a in ALGORITHMS}
    text = render(options, meanings, read_tasks(args.tasks, known, problems),
                  read_faults(args.faults, known, problems))
    if args.check:
        current = open(args.doc, encoding="utf-8").read() if os.path.exists(args.doc) else ""
        if current != text:
            problems.append(f"{os.path.relpath(args.doc, TOP)} is out of date: run python3 scripts/gen_options_doc.py")
    else:
        os.makedirs(os.path.dirname(os.path.abspath(args.doc)), exist_ok=True)
        with open(args.doc, "w", encoding="utf-8") as f:
            f.write(text)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} problem(s) in the option meanings or docs/options.md", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
