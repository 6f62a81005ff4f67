#!/usr/bin/env python3
"""Compiles the configuration program's help file with chmcmd.

Usage: build_chm.py CHMCMD PROJECT.hhp STAGING_DIR OUTPUT.chm SOURCE...

The sources are copied into STAGING_DIR first, because chmcmd writes its output beside the
project; the repository stays clean. On the way, .comment lines are removed from the text-popup
files, as the help compiler's format asks. chmcmd reports a missing page, table of contents or
context only on its output, sometimes with exit status 0 and a file written anyway: any error or
warning line, a non-zero status or an empty result fails the build, and no output is left behind.
The context map that chmcmd writes is then replaced (see chm_context_map.py), and the compile
time it records is set to SOURCE_DATE_EPOCH, or 0 without it (see chm_timestamp.py).
"""

import os
import re
import shutil
import subprocess
import sys

# The helper module is imported from the source tree, which must stay clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chm_context_map import ChmFormatError, rewrite_context_map  # noqa: E402
from chm_timestamp import set_compile_time  # noqa: E402

PROBLEM_LINE = re.compile(r"error|warning|exception|corrupt|not found|unable", re.IGNORECASE)


class BuildError(Exception):
    pass


def main(argv):
    if len(argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    chmcmd, project, staging, output, sources = argv[1], argv[2], argv[3], argv[4], argv[5:]
    try:
        build(chmcmd, project, staging, output, sources)
    except (BuildError, ChmFormatError, OSError) as error:
        print("build_chm: " + str(error), file=sys.stderr)
        if os.path.exists(output):
            os.remove(output)
        return 1
    return 0


def build(chmcmd, project, staging, output, sources):
    sections = read_project(project)
    popup_files = {name.lower() for name in sections.get("TEXT POPUPS", [])}

    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    for source in [project] + sources:
        target = os.path.join(staging, os.path.basename(source))
        if os.path.basename(source).lower() in popup_files:
            copy_without_comments(source, target)
        else:
            shutil.copyfile(source, target)

    staged_project = os.path.join(staging, os.path.basename(project))
    compiled = os.path.join(staging, compiled_file_name(sections))
    run_chmcmd(chmcmd, staged_project, staging)
    if not os.path.isfile(compiled) or os.path.getsize(compiled) == 0:
        raise BuildError("chmcmd wrote no help file " + compiled)

    contexts = context_map(sections, staging)
    with open(compiled, "rb") as stream:
        chm = stream.read()
    compile_time = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    fixed = set_compile_time(rewrite_context_map(chm, contexts), compile_time)
    partial = output + ".part"
    with open(partial, "wb") as stream:
        stream.write(fixed)
    os.replace(partial, output)


def read_project(project):
    """The .hhp sections as {name: [line, ...]}, without blank lines."""
    sections = {}
    current = None
    with open(project, encoding="ascii") as stream:
        for raw in stream:
            line = raw.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].upper(), [])
            elif current is not None:
                current.append(line)
    return sections


def compiled_file_name(sections):
    for line in sections.get("OPTIONS", []):
        key, _, value = line.partition("=")
        if key.strip().lower() == "compiled file":
            return value.strip()
    raise BuildError("the project names no compiled file")


def copy_without_comments(source, target):
    with open(source, encoding="ascii") as stream:
        lines = [line for line in stream if not line.startswith(".comment")]
    with open(target, "w", encoding="ascii", newline="\r\n") as stream:
        stream.writelines(lines)


def run_chmcmd(chmcmd, project, staging):
    # chmcmd turns every page name into a full path and leaves some of those paths in the unused
    # tail of its last compressed block, so the staging folder's name would end up in the help
    # file. Named through /proc/self/cwd, every page's full path is the same in any build folder.
    result = subprocess.run([chmcmd, "/proc/self/cwd/" + os.path.basename(project)], cwd=staging,
                            capture_output=True, text=True)
    report = (result.stdout + result.stderr).strip()
    problems = [line for line in report.splitlines() if PROBLEM_LINE.search(line)]
    if result.returncode != 0 or problems:
        raise BuildError("chmcmd failed (status %d):\n%s" % (result.returncode, report))


def context_map(sections, staging):
    """(number, page) for every [MAP] definition, in header order, each with an [ALIAS] page."""
    numbers = []
    for line in sections.get("MAP", []):
        include = re.match(r"#include\s+(\S+)", line, re.IGNORECASE)
        if include:
            with open(os.path.join(staging, include.group(1)), encoding="ascii") as stream:
                numbers += parse_defines(stream.read())
        else:
            numbers += parse_defines(line)
    aliases = {}
    for line in sections.get("ALIAS", []):
        name, _, page = line.partition("=")
        aliases[name.strip()] = page.strip()
    if not numbers:
        raise BuildError("the project maps no help context")
    contexts = []
    for name, number in numbers:
        if name not in aliases:
            raise BuildError("help context %s has no page in [ALIAS]" % name)
        page = aliases[name]
        if not os.path.isfile(os.path.join(staging, page)):
            raise BuildError("help context %s names a missing page %s" % (name, page))
        contexts.append((number, page))
    return contexts


def parse_defines(text):
    return [(name, int(value, 0))
            for name, value in re.findall(r"^\s*#define\s+(\w+)\s+(\w+)", text, re.MULTILINE)]


if __name__ == "__main__":
    sys.exit(main(sys.argv))
