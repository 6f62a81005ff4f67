"""Sets the compile time that chmcmd writes into a help file, so that the same sources give the
same file byte for byte (the packages are compared by their checksums).

chmcmd records the time twice: big-endian at offset 0x10 of the ITSF header, and as entry 10
(four bytes, little-endian) of the uncompressed #SYSTEM file, which is a version word followed by
(code, length, data) entries with 16-bit code and length. The directory is read as in
chm_context_map.py; nothing else in the file changes.
"""

import struct

from chm_context_map import (ITSP_HEADER_SIZE, UNCOMPRESSED_SECTION, ChmFormatError,
                             parse_listing_entries)

ITSF_TIMESTAMP = 0x10
SYSTEM_TIMESTAMP_CODE = 10


def set_compile_time(chm, seconds):
    """Returns the help file `chm` (bytes) with both compile-time fields set to `seconds`."""
    data = bytearray(chm)
    if data[:4] != b"ITSF":
        raise ChmFormatError("not a compiled help file")
    stamp = seconds & 0xFFFFFFFF
    struct.pack_into(">I", data, ITSF_TIMESTAMP, stamp)

    start, length = system_file_place(data)
    pos, end = start + 4, start + length
    while pos + 4 <= end:
        code, size = struct.unpack_from("<HH", data, pos)
        if code == SYSTEM_TIMESTAMP_CODE and size == 4:
            struct.pack_into("<I", data, pos + 4, stamp)
            return bytes(data)
        pos += 4 + size
    raise ChmFormatError("#SYSTEM has no compile time entry")


def system_file_place(data):
    """(file offset, length) of the uncompressed #SYSTEM file."""
    directory_offset = struct.unpack_from("<Q", data, 0x48)[0]
    content_offset = struct.unpack_from("<Q", data, 0x58)[0]
    itsp = data[directory_offset:directory_offset + ITSP_HEADER_SIZE]
    if itsp[:4] != b"ITSP":
        raise ChmFormatError("directory header missing")
    chunk_size = struct.unpack_from("<I", itsp, 0x10)[0]
    chunk_count = struct.unpack_from("<I", itsp, 0x2C)[0]
    for chunk_index in range(chunk_count):
        start = directory_offset + ITSP_HEADER_SIZE + chunk_index * chunk_size
        chunk = bytes(data[start:start + chunk_size])
        if chunk[:4] != b"PMGL":
            continue
        for name, section, offset, length in parse_listing_entries(chunk):
            if name == "/#SYSTEM" and section == UNCOMPRESSED_SECTION:
                return content_offset + offset, length
    raise ChmFormatError("no uncompressed #SYSTEM file")
