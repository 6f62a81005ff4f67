#!/usr/bin/env python3
"""Reads the compiled help file back and checks what the configuration program asks of it.

Usage: check_chm.py EXTRACT_CHMLIB HELP.chm

- The Help button of the settings sheet opens help context 0x20000 + the dialog id of the page
  shown: each of those numbers must be in the file's context map and lead to a page in the file.
- F1 on a control shows the text with the control's popup id from "popup.txt" in the file: each id
  of the program's help tables must have a text there.
The file is unpacked with extract_chmLib (libchm), a reader independent of the compiler.
"""

import os
import struct
import subprocess
import sys
import tempfile

PAGE_CONTEXTS = {
    0x2006B: "Options page (dialog 107)",
    0x20009: "Window Class Rules page (dialog 9)",
    0x20083: "Exclude Programs page (dialog 131)",
}

POPUP_IDS = {
    0x806B03F9: "Options: Transfer focus",
    0x806B03FC: "Options: foreground window",
    0x806B03FB: "Options: wheelable window",
    0x806B03FA: "Options: horizontal wheel",
    0x806B03F5: "Options: status line",
    0x806B0406: "Options: notification area icon",
    0x806B0407: "Options: start at sign-in",
    0x806B0409: "Options: pause hotkey",
    0x806B040A: "Options: pause in full screen",
    0x808303F2: "Exclude Programs: program list",
    0x800903EC: "Window Class Rules: rule list",
    0x808403FC: "Add/Edit program: program name",
    0x808403F4: "Add/Edit program: Browse",
    0x808203ED: "Add/Edit rule: class name",
    0x80820402: "Add/Edit rule: finder icon",
    0x808203EE: "Add/Edit rule: Always",
    0x808203EF: "Add/Edit rule: When scrollbar is present",
    0x808203F0: "Add/Edit rule: Never",
    0x808203F1: "Add/Edit rule: Translate",
    0x80820405: "Add/Edit rule: Vorlix default focus",
    0x80820403: "Add/Edit rule: Receives the focus",
    0x80820404: "Add/Edit rule: Does not receive the focus",
}


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    extract_chmlib, chm = argv[1], argv[2]
    if not os.path.isfile(chm) or os.path.getsize(chm) == 0:
        print("FAIL: no help file at " + chm)
        return 1
    with tempfile.TemporaryDirectory() as unpacked:
        result = subprocess.run([extract_chmlib, chm, unpacked], capture_output=True, text=True)
        if result.returncode != 0:
            print("FAIL: extract_chmLib could not read %s:\n%s" % (chm, result.stderr))
            return 1
        failures = check_contexts(unpacked) + check_popups(unpacked)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("help file %s: %d page contexts and %d popup texts found"
          % (chm, len(PAGE_CONTEXTS), len(POPUP_IDS)))
    return 0


def check_contexts(unpacked):
    context_topics = read_context_map(unpacked)
    failures = []
    for number, page in sorted(PAGE_CONTEXTS.items()):
        topic = context_topics.get(number)
        if topic is None:
            failures.append("help context 0x%X (%s) is not in the context map" % (number, page))
            continue
        path = os.path.join(unpacked, topic.lstrip("/"))
        if not os.path.isfile(path):
            failures.append("help context 0x%X (%s) leads to %r, which is not in the file"
                            % (number, page, topic))
            continue
        with open(path, encoding="utf-8", errors="replace") as stream:
            text = stream.read().lower()
        if "<title>" not in text or "<body" not in text:
            failures.append("help context 0x%X (%s) leads to %r, which is no HTML page"
                            % (number, page, topic))
    return failures


def read_context_map(unpacked):
    """{context number: topic} from #IVB (number, offset in #STRINGS) pairs and #STRINGS."""
    try:
        with open(os.path.join(unpacked, "#IVB"), "rb") as stream:
            ivb = stream.read()
        with open(os.path.join(unpacked, "#STRINGS"), "rb") as stream:
            strings = stream.read()
    except OSError:
        return {}
    pairs_length = struct.unpack_from("<I", ivb, 0)[0] if len(ivb) >= 4 else 0
    topics = {}
    for position in range(4, min(len(ivb), 4 + pairs_length) - 7, 8):
        number, offset = struct.unpack_from("<II", ivb, position)
        end = strings.find(b"\0", offset)
        if offset < len(strings) and end > offset:
            topics[number] = strings[offset:end].decode("utf-8", errors="replace")
    return topics


def check_popups(unpacked):
    path = os.path.join(unpacked, "popup.txt")
    if not os.path.isfile(path):
        return ["the file holds no popup.txt"]
    with open(path, encoding="ascii", errors="replace") as stream:
        texts = read_popup_texts(stream.read())
    failures = []
    for number, control in sorted(POPUP_IDS.items()):
        text = texts.get(number)
        if text is None:
            failures.append("popup id 0x%08X (%s) has no .topic in popup.txt" % (number, control))
        elif not text:
            failures.append("popup id 0x%08X (%s) has an empty text" % (number, control))
    return failures


def read_popup_texts(content):
    """{id: text} of a text-popup file: a ".topic <number>" line, then the text up to the next."""
    texts = {}
    current = None
    for line in content.splitlines():
        if line.startswith(".topic"):
            current = int(line.split()[1], 0)
            texts[current] = ""
        elif current is not None:
            texts[current] = (texts[current] + " " + line.strip()).strip()
    return texts


if __name__ == "__main__":
    sys.exit(main(sys.argv))
