#!/usr/bin/env python3
"""Compiles the help file in two build folders of different names and lengths and fails unless
both results are byte for byte the same: the packages promise the same bytes from any checkout.

Usage: check_chm_any_folder.py WORK_DIR CHMCMD PROJECT.hhp SOURCE...
"""

import os
import shutil
import subprocess
import sys

FOLDERS = ("a", os.path.join("a much longer build folder name", "nested"))


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    work, chmcmd, project, sources = argv[1], argv[2], argv[3], argv[4:]
    build_chm = os.path.join(os.path.dirname(os.path.abspath(__file__)), "build_chm.py")
    shutil.rmtree(work, ignore_errors=True)
    results = []
    for folder in FOLDERS:
        base = os.path.join(work, folder)
        output = os.path.join(base, "vorlix_cfg.chm")
        subprocess.run([sys.executable, build_chm, chmcmd, project, os.path.join(base, "staging"),
                        output] + sources, check=True)
        with open(output, "rb") as stream:
            results.append(stream.read())
    if results[0] != results[1]:
        differing = sum(a != b for a, b in zip(*results)) + abs(len(results[0]) - len(results[1]))
        print("help file differs between build folders: %d and %d bytes, %d bytes differ"
              % (len(results[0]), len(results[1]), differing))
        return 1
    print("help file identical from %d build folders (%d bytes)" % (len(FOLDERS), len(results[0])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
