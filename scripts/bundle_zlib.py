"""Copies zlib into a repaired wheel's library folder and points every library of the wheel at it.

    python3 scripts/bundle_zlib.py dist/morvik-...-manylinux_....whl LIBDIR

auditwheel leaves libz.so.1 to the system, as its policy allows; this wheel carries its own, the
libz.so.1 of the folder LIBDIR (scripts/build-wheel names the sysroot's, the zlib the wheel's other
libraries were linked against). The copy gets a name of its own (libz-<hash>.so.1...), like the
libraries auditwheel copies, so it cannot clash with another zlib loaded into the same interpreter.
The wheel is rewritten in place, with its RECORD brought up to date. Needs patchelf on the PATH.
"""

import base64
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

LIB_DIR = "morvik.libs"


def needed(path):
    out = subprocess.run(["patchelf", "--print-needed", path], capture_output=True, text=True, check=True)
    return out.stdout.split()


def zlib_in(libdir):
    path = os.path.join(libdir, "libz.so.1")
    if not os.path.exists(path):
        raise SystemExit(f"bundle_zlib: no libz.so.1 in {libdir}")
    return os.path.realpath(path)


def record_line(root, name):
    data = open(os.path.join(root, name), "rb").read()
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def main(wheel, libdir):
    with tempfile.TemporaryDirectory() as root:
        with zipfile.ZipFile(wheel) as z:
            z.extractall(root)
            names = z.namelist()
        elves = [n for n in names if ".so" in os.path.basename(n)]
        users = [n for n in elves if "libz.so.1" in needed(os.path.join(root, n))]
        if not users:
            print("bundle_zlib: no library of the wheel needs zlib")
            return 0
        source = zlib_in(libdir)
        data = open(source, "rb").read()
        version = os.path.basename(source).removeprefix("libz.so.")
        bundled = f"libz-{hashlib.sha256(data).hexdigest()[:8]}.so.{version}"
        target = os.path.join(root, LIB_DIR, bundled)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        subprocess.run(["patchelf", "--set-soname", bundled, target], check=True)
        for name in users:
            path = os.path.join(root, name)
            subprocess.run(["patchelf", "--replace-needed", "libz.so.1", bundled, path], check=True)
            if os.path.dirname(name) == LIB_DIR:
                subprocess.run(["patchelf", "--set-rpath", "$ORIGIN", path], check=True)
        # The new library goes beside the others; the dist-info stays last, RECORD at its end.
        files = list(names)
        at = max((i for i, n in enumerate(files) if n.startswith(LIB_DIR + "/")), default=len(files) - 1)
        files.insert(at + 1, f"{LIB_DIR}/{bundled}")
        record = next(n for n in files if n.endswith(".dist-info/RECORD"))
        lines = [record_line(root, n) for n in files if n != record and not n.endswith("/")] + [f"{record},,"]
        with open(os.path.join(root, record), "w") as f:
            f.write("\n".join(lines) + "\n")
        tmp = wheel + ".tmp"
        with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
            for n in files:
                if not n.endswith("/"):
                    z.write(os.path.join(root, n), n)
        os.replace(tmp, wheel)
        print(f"bundle_zlib: {LIB_DIR}/{bundled} for {', '.join(os.path.basename(u) for u in users)}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
