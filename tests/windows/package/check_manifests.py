#!/usr/bin/env python3
"""Checks the winget and Scoop manifests that write-manifests gives for the built packages.

Usage: check_manifests.py WRITE_MANIFESTS PACKAGE_DIR VERSION

The packages are copied into a temporary folder of the run's own (removed at the end), the
manifests written there twice (without a release base
address and with one), and each is checked: required fields and their formats, one entry per
package present with that file's SHA-256 and address, and the Uninstall names that the installer
writes. The winget files are read by a line parser for the fields they hold: a mapping of plain
"Key: value" lines, with lists of mappings ("- Key: value", "  Key: value") and of scalars.
"""

import glob
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import zipfile

BASE = "https://downloads.example.org/vorlix/v1"
IDENTIFIER = "Ostrel.Vorlix"
WINGET_ARCH = {"win64": "x64", "win32": "x86", "arm64": "arm64"}
SCOOP_ARCH = {"win64": "64bit", "win32": "32bit", "arm64": "arm64"}
SHA256 = re.compile(r"^[0-9A-F]{64}$")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    write_manifests, package_dir, version = argv[1:]
    # Ended from outside, the temporary folder goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    with tempfile.TemporaryDirectory(prefix="vorlix-manifests.") as work:
        return check_manifests(write_manifests, package_dir, version, work)


def check_manifests(write_manifests, package_dir, version, work):
    packages = {}
    for arch in WINGET_ARCH:
        for kind, name in (("setup", "Vorlix-%s-%s-setup.exe"), ("zip", "Vorlix-%s-%s.zip")):
            path = os.path.join(package_dir, name % (version, arch))
            if os.path.isfile(path):
                shutil.copy(path, work)
                packages[(arch, kind)] = os.path.basename(path)
    check(packages, "no packages in " + package_dir)
    for base, placeholder in ((None, True), (BASE, False)):
        subprocess.run([sys.executable, write_manifests, work, version] + ([base] if base else []),
                       check=True)
        check_winget(work, version, packages, base, placeholder)
        check_scoop(work, version, packages, base)
    for message in failures:
        print("manifests: FAIL: " + message)
    if failures:
        return 1
    print("manifests: winget and Scoop manifests match %d package files" % len(packages))
    return 0


def digest(folder, name):
    with open(os.path.join(folder, name), "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def parse_yaml(path):
    """The manifest as a dict; lists of mappings as lists of dicts, lists of scalars as lists."""
    root, current_list, current_item, nested = {}, None, None, None
    with open(path, encoding="utf-8") as stream:
        lines = stream.read().splitlines()
    for line in lines:
        if not line.strip() or line.startswith("#"):
            continue
        item = re.match(r"^- (\w+): (.*)$", line)
        scalar_item = re.match(r"^- (\S.*)$", line)
        inner = re.match(r"^  (\w+): (.*)$", line)
        top = re.match(r"^(\w+):(?: (.*))?$", line)
        if item and current_list is not None:
            current_item = {item.group(1): item.group(2)}
            current_list.append(current_item)
        elif scalar_item and current_list is not None:
            current_list.append(scalar_item.group(1))
        elif inner and current_item is not None:
            current_item[inner.group(1)] = inner.group(2)
        elif inner and nested is not None:
            nested[inner.group(1)] = inner.group(2)
        elif top:
            key, value = top.group(1), top.group(2)
            check(key not in root, "%s: %s given twice" % (os.path.basename(path), key))
            if value is None:
                # A block: a list or a mapping, decided by its first line.
                root[key] = current_list = []
                current_item, nested = None, None
                index = lines.index(line)
                if index + 1 < len(lines) and lines[index + 1].startswith("  "):
                    root[key] = nested = {}
                    current_list = None
            else:
                root[key] = value
                current_list, current_item, nested = None, None, None
        else:
            check(False, "%s: line not understood: %r" % (os.path.basename(path), line))
    return root


def check_winget(work, version, packages, base, placeholder):
    folder = os.path.join(work, "winget")
    files = {
        "version": IDENTIFIER + ".yaml",
        "defaultLocale": IDENTIFIER + ".locale.en-US.yaml",
        "installer": IDENTIFIER + ".installer.yaml",
    }
    check(sorted(os.listdir(folder)) == sorted(files.values()),
          "winget/ holds %s" % sorted(os.listdir(folder)))
    manifests = {}
    for kind, name in files.items():
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        check("$schema=https://aka.ms/winget-manifest.%s.1.6.0.schema.json" % kind in text,
              name + ": no 1.6.0 schema line")
        check(("PLACEHOLDER" in text) == (placeholder and kind == "installer"),
              name + ": placeholder marking is wrong for base %r" % base)
        manifest = manifests[kind] = parse_yaml(path)
        check(manifest.get("PackageIdentifier") == IDENTIFIER, name + ": PackageIdentifier")
        check(manifest.get("PackageVersion") == version, name + ": PackageVersion")
        check(manifest.get("ManifestType") == kind, name + ": ManifestType")
        check(tuple(int(n) for n in manifest.get("ManifestVersion", "0").split(".")) >= (1, 6, 0),
              name + ": ManifestVersion below 1.6.0")
    check(manifests["version"].get("DefaultLocale") == "en-US", "version: DefaultLocale")
    locale = manifests["defaultLocale"]
    for field in ("PackageLocale", "Publisher", "PackageName", "License", "ShortDescription"):
        check(locale.get(field), "defaultLocale: no " + field)
    installer = manifests["installer"]
    check(installer.get("InstallerType") == "nullsoft", "installer: InstallerType")
    check(installer.get("Scope") == "user", "installer: Scope")
    check(installer.get("InstallerSwitches") == {"Silent": "/S", "SilentWithProgress": "/S"},
          "installer: InstallerSwitches %r" % installer.get("InstallerSwitches"))
    check("silent" in installer.get("InstallModes", []), "installer: InstallModes lacks silent")
    check(installer.get("ProductCode") == "Vorlix", "installer: ProductCode")
    entries = installer.get("AppsAndFeaturesEntries", [])
    check(entries == [{"DisplayName": "Vorlix", "Publisher": locale.get("Publisher"),
                       "DisplayVersion": version, "ProductCode": "Vorlix"}],
          "installer: AppsAndFeaturesEntries %r" % entries)
    expected = []
    for (arch, kind), name in sorted(packages.items()):
        if kind == "setup":
            expected.append({"Architecture": WINGET_ARCH[arch],
                             "InstallerUrl": "%s/%s" % (base, name) if base else None,
                             "InstallerSha256": digest(work, name).upper()})
    listed = installer.get("Installers", [])
    for entry in listed:
        check(SHA256.match(entry.get("InstallerSha256", "")), "installer: hash format %r" % entry)
        check(re.match(r"^https://[^\s]+$", entry.get("InstallerUrl", "")), "installer: URL %r" % entry)
        if not base:
            entry = dict(entry, InstallerUrl=None)
        check(entry in expected, "installer: entry %r matches no package file" % entry)
    check(len(listed) == len(expected), "installer: %d entries for %d installers" % (len(listed), len(expected)))


def check_scoop(work, version, packages, base):
    with open(os.path.join(work, "scoop", "vorlix.json"), encoding="utf-8") as stream:
        manifest = json.load(stream)
    for field in ("version", "description", "homepage", "license", "architecture", "shortcuts",
                  "pre_uninstall", "post_install"):
        check(manifest.get(field), "scoop: no " + field)
    check(manifest.get("version") == version, "scoop: version")
    architectures = manifest.get("architecture", {})
    zips = {arch: name for (arch, kind), name in packages.items() if kind == "zip"}
    check(sorted(architectures) == sorted(SCOOP_ARCH[arch] for arch in zips),
          "scoop: architectures %s" % sorted(architectures))
    for arch, name in zips.items():
        entry = architectures.get(SCOOP_ARCH[arch], {})
        check(entry.get("hash") == digest(work, name), "scoop: %s hash" % arch)
        check(entry.get("url", "").endswith("/" + name), "scoop: %s url %r" % (arch, entry.get("url")))
        if base:
            check(entry.get("url") == "%s/%s" % (base, name), "scoop: %s url" % arch)
        with zipfile.ZipFile(os.path.join(work, name)) as archive:
            members = archive.namelist()
        extract_dir = entry.get("extract_dir", "")
        for target, _ in manifest.get("shortcuts", []):
            check(extract_dir + "/" + target in members,
                  "scoop: %s shortcut %s not in %s/ of the zip" % (arch, target, extract_dir))
        check(extract_dir + "/vorlix_run.exe" in members, "scoop: %s: no vorlix_run.exe" % arch)
    check_scoop_scripts(manifest)


def check_scoop_scripts(manifest):
    """Removal and update: only this folder's service stopped, held libraries moved out (both by
    "/release", waited for), and after an update the service started again when it ran before."""
    pre_uninstall = "\n".join(manifest.get("pre_uninstall", []))
    post_install = "\n".join(manifest.get("post_install", []))
    release = re.search(r"\$(\w+) = Start-Process -FilePath \"\$dir\\vorlix_run\.exe\" "
                        r"-ArgumentList '/release' -Wait -PassThru", pre_uninstall)
    check(release, "scoop: pre_uninstall does not run vorlix_run.exe /release and wait: %r" % pre_uninstall)
    check("/stop" not in pre_uninstall,
          "scoop: pre_uninstall stops every service with /stop, not only this folder's: %r" % pre_uninstall)
    marker = re.search(r"if \(\$cmd -eq 'update' -and \$(\w+)\.ExitCode -eq 0\) \{\s*"
                       r"New-Item -ItemType Directory -Force -Path \$persist_dir \| Out-Null\s*"
                       r"New-Item -ItemType File -Force -Path \"\$persist_dir\\([\w-]+)\"",
                       pre_uninstall)
    check(marker and release and marker.group(1) == release.group(1),
          "scoop: pre_uninstall does not mark an update that stopped the service: %r" % pre_uninstall)
    if marker:
        name = re.escape(marker.group(2))
        check(re.search(r"if \(Test-Path \"\$persist_dir\\%s\"\) \{\s*"
                        r"Remove-Item \"\$persist_dir\\%s\"\s*"
                        r"Start-Process -FilePath \"\$dir\\vorlix_run\.exe\"\s*\}" % (name, name), post_install),
              "scoop: post_install does not start the service again after such an update: %r" % post_install)

if __name__ == "__main__":
    sys.exit(main(sys.argv))
