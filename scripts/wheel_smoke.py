"""Run by package-check inside a fresh virtual environment that has only the wheel installed."""

import json
import os
import subprocess
import sys

import morvik._native as m

# The runtimes a manylinux wheel may take from the system; everything else must come with it.
ALLOWED = ("libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "libpthread.so", "libdl.so", "librt.so",
           "ld-linux", "linux-vdso")

package = os.path.dirname(os.path.dirname(m.__file__))
libs = os.path.join(package, "morvik.libs")
elves = [m.__file__] + [os.path.join(libs, f) for f in sorted(os.listdir(libs))]
for elf in elves:
    for line in subprocess.run(["ldd", elf], capture_output=True, text=True, check=True).stdout.splitlines():
        name, _, where = line.strip().partition(" => ")
        path = os.path.normpath(where.split(" (")[0].strip() if where else name.split(" (")[0])
        if "not found" in line or not (path.startswith(libs) or os.path.basename(path).startswith(ALLOWED)
                                       or name.startswith(ALLOWED)):
            sys.exit(f"wheel_smoke: {os.path.basename(elf)} needs {line.strip()} from outside the wheel")

graph = {"id": "g", "children": [{"id": "a", "width": 30, "height": 20}, {"id": "b", "width": 30, "height": 20}],
         "edges": [{"id": "e", "sources": ["a"], "targets": ["b"]}]}
laid_out = json.loads(m.ruv_layout_json(json.dumps(graph)))
assert all("x" in n and "y" in n for n in laid_out["children"])
molecule = {"atoms": [{"index": 1, "element": "C", "x": 0, "y": 0}, {"index": 2, "element": "O", "x": 20, "y": 0}],
            "bonds": [{"index": 1, "begin": 1, "end": 2, "order": 2}]}
scene = json.loads(m.depict_molecule(json.dumps(molecule)))
assert scene["viewports"][0]["layers"]
print(f"package-check: Python {sys.version.split()[0]}: imported morvik {m.__version__}, laid out a graph, "
      f"painted a molecule; {len(elves) - 1} libraries in the wheel, nothing else outside the C and C++ runtimes")
