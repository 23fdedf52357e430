"""What the hostile-input scripts ask of an output: a complete PNG (every chunk whole, its CRC right,
nothing after IEND)."""
import struct
import zlib


def png_ok(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    pos = 8
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 4:pos + 8 + length]
        if zlib.crc32(body) & 0xFFFFFFFF != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            return False
        pos += 12 + length
        if kind == b"IEND":
            return pos == len(data)
    return False
