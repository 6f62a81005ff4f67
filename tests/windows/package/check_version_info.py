#!/usr/bin/env python3
"""Checks that every program and library in a package zip carries version information: a fixed
version block and the strings by which Windows (file properties, SmartScreen, antivirus) names it.

Usage: check_version_info.py ZIP
"""

import struct
import sys
import zipfile

REQUIRED = ("CompanyName", "ProductName", "FileDescription", "FileVersion", "ProductVersion",
            "OriginalFilename", "LegalCopyright")
RT_VERSION = 16
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD


class PeError(Exception):
    pass


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    failures, checked = [], 0
    with zipfile.ZipFile(argv[1]) as archive:
        for name in sorted(archive.namelist()):
            if not name.lower().endswith((".exe", ".dll")):
                continue
            checked += 1
            base = name.rsplit("/", 1)[-1]
            try:
                strings = version_strings(archive.read(name))
            except PeError as error:
                failures.append("%s: %s" % (name, error))
                continue
            for key in REQUIRED:
                if not strings.get(key, "").strip():
                    failures.append("%s: no %s" % (name, key))
            if strings.get("OriginalFilename", "").lower() != base.lower():
                failures.append("%s: OriginalFilename is %r" % (name, strings.get("OriginalFilename")))
            print("%s: %s, %s %s" % (base, strings.get("FileDescription"), strings.get("ProductName"),
                                     strings.get("FileVersion")))
    if not checked:
        failures.append("no programs in " + argv[1])
    for failure in failures:
        print("version info: FAIL: " + failure)
    return 1 if failures else 0


def version_strings(image):
    """The StringFileInfo entries of the PE image's version resource."""
    resource = resource_section(image)
    data = find_version_resource(*resource)
    length, value_length, _ = struct.unpack_from("<HHH", data, 0)
    key, offset = read_key(data, 6)
    if key != "VS_VERSION_INFO":
        raise PeError("version resource key is %r" % key)
    offset = align(offset)
    if value_length < 52 or struct.unpack_from("<I", data, offset)[0] != VS_FIXEDFILEINFO_SIGNATURE:
        raise PeError("no fixed version block")
    strings = {}
    for child, end in children(data, align(offset + value_length), length):
        child_key, child_offset = read_key(data, child + 6)
        if child_key != "StringFileInfo":
            continue
        for table, table_end in children(data, align(child_offset), end):
            _, table_offset = read_key(data, table + 6)
            for entry, _ in children(data, align(table_offset), table_end):
                entry_key, entry_offset = read_key(data, entry + 6)
                value_chars = struct.unpack_from("<H", data, entry + 2)[0]
                start = align(entry_offset)
                strings[entry_key] = data[start:start + 2 * value_chars].decode("utf-16-le").rstrip("\0")
    return strings


def children(data, offset, end):
    while offset + 6 <= end:
        length = struct.unpack_from("<H", data, offset)[0]
        if length == 0:
            break
        yield offset, offset + length
        offset = align(offset + length)


def read_key(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def align(offset):
    return (offset + 3) & ~3


def resource_section(image):
    if image[:2] != b"MZ":
        raise PeError("not a PE file")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise PeError("not a PE file")
    sections, optional_size = struct.unpack_from("<H", image, pe + 6)[0], struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack_from("<II", image, directories + 2 * 8)
    if not rva:
        raise PeError("no resources")
    table = optional + optional_size
    for index in range(sections):
        _, virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
            "<8sIIII", image, table + 40 * index)
        if virtual_address <= rva < virtual_address + max(virtual_size, raw_size):
            return image, raw_offset + (rva - virtual_address), raw_offset, virtual_address
    raise PeError("resource directory outside every section")


def find_version_resource(image, root, raw_offset, virtual_address):
    def entries(directory):
        named, numbered = struct.unpack_from("<HH", image, directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", image, directory + 16 + 8 * index)
            yield name, target

    for name, target in entries(root):
        if name == RT_VERSION and target & 0x80000000:
            directory = root + (target & 0x7FFFFFFF)
            while True:
                _, target = next(entries(directory))
                if not target & 0x80000000:
                    break
                directory = root + (target & 0x7FFFFFFF)
            data_rva, data_size = struct.unpack_from("<II", image, root + target)
            start = raw_offset + (data_rva - virtual_address)
            return image[start:start + data_size]
    raise PeError("no version resource")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
