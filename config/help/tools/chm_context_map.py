"""Rewrites the context map of a compiled help file made by chmcmd.

chmcmd 3.2.2 records the topic of every mapped help context by the absolute path that the page had
on the build machine (for example /home/me/build/help/options.htm) instead of the page's name
inside the file. No help viewer finds such a topic, so the help file would open nowhere for a
context number. This module writes a new map: the context numbers and their pages go into fresh
#IVB and #STRINGS files, stored uncompressed at the end of the help file, and the directory entries
of those two names are pointed at them. The compressed copies that chmcmd wrote stay behind unused.

Layout used (all numbers little-endian):
- ITSF header: the directory's offset and length at 0x48 and 0x50, the content offset at 0x58;
  header section 0 at the offset stored at 0x38 holds the file size at its offset 8.
- The directory: an 0x54-byte ITSP header, then chunks of the size given at ITSP offset 0x10.
  Listing chunks ("PMGL") hold entries (name length and name, section, offset, length, each
  number an ENCINT) from offset 0x14, the free space at offset 4, and at the chunk's end a
  quickref area written backwards: the entry count, then the offset of every n-th entry
  (n = 1 + 2**density), one 16-bit word each. chmcmd counts the n-th entry from 1, so a reader's
  search starts at or before the entry it looks for whichever way it counts; the rewrite keeps
  chmcmd's count, and an untouched chunk comes out byte for byte the same.
- #IVB: its own length in bytes less 4, then (context number, offset in #STRINGS) pairs.
- #STRINGS: names separated by NUL, starting with an empty one at offset 0.
"""

import struct

ITSP_HEADER_SIZE = 0x54
PMGL_HEADER_SIZE = 0x14
UNCOMPRESSED_SECTION = 0


class ChmFormatError(Exception):
    pass


def read_encint(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, pos


def encode_encint(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def parse_listing_entries(chunk):
    """The entries of one PMGL chunk as [name, section, offset, length] lists, in chunk order."""
    entry_count = struct.unpack_from("<H", chunk, len(chunk) - 2)[0]
    entries = []
    pos = PMGL_HEADER_SIZE
    for _ in range(entry_count):
        name_length, pos = read_encint(chunk, pos)
        name = chunk[pos:pos + name_length].decode("utf-8")
        pos += name_length
        section, pos = read_encint(chunk, pos)
        offset, pos = read_encint(chunk, pos)
        length, pos = read_encint(chunk, pos)
        entries.append([name, section, offset, length])
    return entries


def build_listing_chunk(header, entries, chunk_size, density):
    """A PMGL chunk with the given 20-byte header (its free-space field rewritten) and entries."""
    quickref_step = 1 + (1 << density)
    body = bytearray()
    quickref = []
    for index, (name, section, offset, length) in enumerate(entries):
        if (index + 1) % quickref_step == 0:
            quickref.append(len(body))
        encoded_name = name.encode("utf-8")
        body += encode_encint(len(encoded_name)) + encoded_name
        body += encode_encint(section) + encode_encint(offset) + encode_encint(length)
    tail = b"".join(struct.pack("<H", value) for value in reversed(quickref))
    tail += struct.pack("<H", len(entries))
    free_space = chunk_size - PMGL_HEADER_SIZE - len(body)
    if len(body) + len(tail) > chunk_size - PMGL_HEADER_SIZE:
        raise ChmFormatError("directory chunk overflows after rewriting the context map")
    chunk = bytearray(header[:PMGL_HEADER_SIZE])
    struct.pack_into("<I", chunk, 4, free_space)
    chunk += body
    chunk += bytes(chunk_size - len(chunk) - len(tail))
    chunk += tail
    return bytes(chunk)


def context_map_files(contexts):
    """#IVB and #STRINGS for (context number, topic name) pairs, in the given order."""
    strings = bytearray(b"\0")
    pairs = bytearray()
    for number, topic in contexts:
        pairs += struct.pack("<II", number, len(strings))
        strings += topic.encode("utf-8") + b"\0"
    ivb = struct.pack("<I", len(pairs)) + bytes(pairs)
    return ivb, bytes(strings)


def rewrite_context_map(chm, contexts):
    """Returns the help file `chm` (bytes) with its context map set to `contexts`."""
    data = bytearray(chm)
    if data[:4] != b"ITSF":
        raise ChmFormatError("not a compiled help file")
    section0_offset = struct.unpack_from("<Q", data, 0x38)[0]
    directory_offset = struct.unpack_from("<Q", data, 0x48)[0]
    content_offset = struct.unpack_from("<Q", data, 0x58)[0]
    itsp = data[directory_offset:directory_offset + ITSP_HEADER_SIZE]
    if itsp[:4] != b"ITSP":
        raise ChmFormatError("directory header missing")
    chunk_size, density = struct.unpack_from("<II", itsp, 0x10)
    chunk_count = struct.unpack_from("<I", itsp, 0x2C)[0]

    ivb, strings = context_map_files(contexts)
    new_places = {}
    for name, content in (("/#IVB", ivb), ("/#STRINGS", strings)):
        new_places[name] = (len(data) - content_offset, len(content))
        data += content

    found = set()
    for chunk_index in range(chunk_count):
        start = directory_offset + ITSP_HEADER_SIZE + chunk_index * chunk_size
        chunk = bytes(data[start:start + chunk_size])
        if chunk[:4] != b"PMGL":
            continue
        entries = parse_listing_entries(chunk)
        touched = False
        for entry in entries:
            if entry[0] in new_places:
                entry[1] = UNCOMPRESSED_SECTION
                entry[2], entry[3] = new_places[entry[0]]
                found.add(entry[0])
                touched = True
        if touched:
            data[start:start + chunk_size] = build_listing_chunk(chunk, entries, chunk_size, density)
    missing = set(new_places) - found
    if missing:
        raise ChmFormatError("no directory entry for " + ", ".join(sorted(missing)))

    struct.pack_into("<Q", data, section0_offset + 8, len(data))
    return bytes(data)
