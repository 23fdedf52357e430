"""Files the media tests write themselves: a flat-coloured PNG and a project container (the signature,
format version and entry count, then each entry's name, length, CRC of name and data, and data)."""
import struct
import zlib

PROJECT_SIGNATURE = b"VELLUMOPROJECT\r\n"


def png(w, h, rgb):
    """An 8-bit RGB PNG of w x h pixels, all of the colour rgb (three bytes)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + rgb * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def project(entries, version=1, count=None, fix=True):
    """A project of the (name, data) entries; count overrides the stated entry count, and fix=False
    leaves every CRC 0."""
    data = PROJECT_SIGNATURE + struct.pack(">II", version, len(entries) if count is None else count)
    for name, body in entries:
        crc = zlib.crc32(name + body) & 0xFFFFFFFF if fix else 0
        data += struct.pack(">H", len(name)) + name + struct.pack(">QI", len(body), crc) + body
    return data
