"""Checks that every shared object in a manylinux wheel can be loaded by the oldest C library its tag
admits, by resolving each of its symbols the way the loader does, against the wheel and a sysroot
of that C library (scripts/sysroot):

    python3 scripts/check_wheel_symbols.py WHEEL SYSROOT

The floor is the wheel's tag (manylinux_2_31_x86_64: glibc 2.31); the sysroot's C library must not
be newer. For every ELF file of the wheel:
- each library it needs is in the wheel, or is one of the system runtimes a manylinux wheel may
  take from the system (found in the sysroot);
- each undefined dynamic symbol that is not weak is defined: a versioned one (name@VERSION, VERSION
  from FILE) by FILE at VERSION, and never a GLIBC_ version above the floor; an unversioned one by
  a library that the object loads (what it needs, and what those need), at its default version.
  The extension module's unversioned Py* and _Py* names are the interpreter's (installing the
  wheel on each CPython, as package-check does, tries those).
Prints the GLIBC versions each object needs; fails listing every symbol that does not resolve.
Needs pyelftools (which auditwheel brings).
"""

import os
import re
import sys
import tempfile
import zipfile

from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile

# The runtimes a manylinux wheel may take from the system (the policy's list, less the X11, GL and
# GLib libraries no wheel of ours needs; zlib comes with the wheel).
SYSTEM = ("libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1", "ld-linux-x86-64.so.2",
          "libgcc_s.so.1", "libstdc++.so.6")
SYSTEM_DIRS = ("lib/x86_64-linux-gnu", "usr/lib/x86_64-linux-gnu", "lib64")
HIDDEN = 0x8000
VER_FLG_WEAK = 0x2


def glibc_version(name):
    m = re.fullmatch(r"GLIBC_(\d+(?:\.\d+)*)", name)
    return tuple(int(p) for p in m.group(1).split(".")) if m else None


def dotted(version):
    return ".".join(map(str, version))


class Elf:
    """The dynamic linking facts of one shared object: its name, what it needs, what it defines."""

    def __init__(self, path, label):
        self.label = label
        with open(path, "rb") as f:
            elf = ELFFile(f)
            dynamic = next((s for s in elf.iter_sections() if isinstance(s, DynamicSection)), None)
            self.needed = [t.needed for t in dynamic.iter_tags("DT_NEEDED")] if dynamic else []
            sonames = [t.soname for t in dynamic.iter_tags("DT_SONAME")] if dynamic else []
            self.soname = sonames[0] if sonames else os.path.basename(path)
            versym = elf.get_section_by_name(".gnu.version")
            # Index of a version in .gnu.version -> its name (definitions) or (file, name) (needs).
            defined_versions, needed_versions = {}, {}
            verdef = elf.get_section_by_name(".gnu.version_d")
            if verdef is not None:
                for version, aux in verdef.iter_versions():
                    defined_versions[version["vd_ndx"]] = next(aux).name
            self.versions = set(defined_versions.values())
            # (file, version) pairs the loader checks before it binds any symbol; weak ones may be absent.
            self.version_needs = []
            verneed = elf.get_section_by_name(".gnu.version_r")
            if verneed is not None:
                for need, aux in verneed.iter_versions():
                    for a in aux:
                        needed_versions[a["vna_other"]] = (need.name, a.name)
                        self.version_needs.append((need.name, a.name, bool(a["vna_flags"] & VER_FLG_WEAK)))
            # name -> list of (version or None, is default); undefined: list of (name, version need, weak)
            self.defines, self.undefined = {}, []
            dynsym = elf.get_section_by_name(".dynsym")
            for i, sym in enumerate(dynsym.iter_symbols() if dynsym else []):
                if not sym.name:
                    continue
                index = versym.get_symbol(i)["ndx"] if versym is not None else 1
                index = index if isinstance(index, int) else {"VER_NDX_LOCAL": 0, "VER_NDX_GLOBAL": 1}[index]
                bind = sym["st_info"]["bind"]
                if sym["st_shndx"] == "SHN_UNDEF":
                    self.undefined.append((sym.name, needed_versions.get(index & ~HIDDEN), bind == "STB_WEAK"))
                elif bind in ("STB_GLOBAL", "STB_WEAK", "STB_GNU_UNIQUE", "STB_LOOS") and \
                        sym["st_other"]["visibility"] in ("STV_DEFAULT", "STV_PROTECTED") and index & ~HIDDEN != 0:
                    version = defined_versions.get(index & ~HIDDEN)
                    self.defines.setdefault(sym.name, []).append((version, not index & HIDDEN))


def system_library(sysroot, name):
    for d in SYSTEM_DIRS:
        path = os.path.join(sysroot, d, name)
        if os.path.exists(path):
            return path
    return None


def check(wheel, sysroot):
    tags = re.findall(r"manylinux_(\d+)_(\d+)_x86_64", os.path.basename(wheel))
    if not tags:
        return [f"{os.path.basename(wheel)} has no manylinux_X_Y_x86_64 tag"], {}
    floor = max((int(a), int(b)) for a, b in tags)
    errors, versions = [], {}
    with tempfile.TemporaryDirectory() as root:
        with zipfile.ZipFile(wheel) as z:
            z.extractall(root)
        in_wheel = {}
        for folder, _, files in os.walk(root):
            for f in sorted(files):
                path = os.path.join(folder, f)
                with open(path, "rb") as fh:
                    if fh.read(4) != b"\x7fELF":
                        continue
                elf = Elf(path, os.path.relpath(path, root))
                in_wheel[elf.soname] = elf
        if not in_wheel:
            return ["the wheel holds no shared object"], {}
        system = {}

        def library(name):
            if name in in_wheel:
                return in_wheel[name]
            if name not in SYSTEM:
                return None
            if name not in system:
                path = system_library(sysroot, name)
                system[name] = Elf(path, f"{name} (sysroot)") if path else None
            return system[name]

        libc = library("libc.so.6")
        if libc is None:
            return [f"no libc.so.6 in the sysroot {sysroot}"], {}
        newest = max(filter(None, map(glibc_version, libc.versions)))
        if newest > floor:
            errors.append(f"the sysroot's C library is glibc {dotted(newest)}, newer than the tag's {dotted(floor)}")

        for elf in sorted(in_wheel.values(), key=lambda e: e.label):
            closure, queue, missing = [], list(elf.needed), []
            while queue:
                name = queue.pop(0)
                if any(lib.soname == name for lib in closure):
                    continue
                lib = library(name)
                if lib is None:
                    missing.append(name)
                    continue
                closure.append(lib)
                queue.extend(lib.needed)
            for name in missing:
                errors.append(f"{elf.label}: needs {name}, which is neither in the wheel nor a system runtime of the sysroot")
            needs = {g for _, ver, _ in elf.version_needs if (g := glibc_version(ver))}
            for file, ver, weak in elf.version_needs:
                lib = library(file)
                if glibc_version(ver) and glibc_version(ver) > floor:
                    errors.append(f"{elf.label}: needs {ver} of {file}, newer than glibc {dotted(floor)}")
                elif not weak and (lib is None or ver not in lib.versions):
                    errors.append(f"{elf.label}: needs {ver} of {file}, which the wheel and the sysroot lack")
            is_module = elf.label.endswith(".abi3.so")
            for name, version, weak in elf.undefined:
                if version is not None:
                    file, ver = version
                    if weak or (glibc_version(ver) and glibc_version(ver) > floor):
                        continue  # a version above the floor is reported above, with its file
                    lib = library(file)
                    if lib is None or not any(v == ver for v, _ in lib.defines.get(name, ())):
                        errors.append(f"{elf.label}: {name}@{ver} is not defined by {file} in the wheel or the sysroot")
                    continue
                if weak or (is_module and name.startswith(("Py", "_Py"))):
                    continue
                if not any(default for lib in closure for _, default in lib.defines.get(name, ())):
                    errors.append(f"{elf.label}: {name} (no version) is defined by no library it loads "
                                  f"({', '.join(lib.soname for lib in closure)})")
            versions[elf.label] = sorted(needs)
    return errors, versions


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    wheel, sysroot = argv
    errors, versions = check(wheel, sysroot)
    for label, needs in versions.items():
        print(f"check_wheel_symbols: {label}: " + (" ".join("GLIBC_" + dotted(v) for v in needs) or "no GLIBC version"))
    for e in errors:
        print(f"check_wheel_symbols: {e}", file=sys.stderr)
    if errors:
        return 1
    print(f"check_wheel_symbols: every symbol of the {len(versions)} shared objects resolves against the wheel "
          f"and {sysroot}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
