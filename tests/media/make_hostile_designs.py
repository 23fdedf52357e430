#!/usr/bin/env python3
"""Writes damaged and hostile projects, presets and drawing files for `vellumo render` to chew on:
    make_hostile_designs.py OUTDIR [SEED]
From one valid project (an image, an uploaded background, drawings of every kind), one valid preset and one
valid drawing file: truncations, bit flips (with the project's checksums left wrong and made right), lying
lengths and counts, huge numbers, NaN and infinities, deep nesting, huge texts and point lists, and
background addresses of every scheme. The same seed gives the same files. Writes OUTDIR/projects/*,
OUTDIR/presets/* and OUTDIR/drawings/*, and one line per file on standard output: its path and what was
done to it."""
import json
import os
import random
import struct
import sys
import zlib

from test_files import PROJECT_SIGNATURE as SIGNATURE, png, project

out = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 34)


def fix_checksums(data):
    """Makes every entry's CRC right for its name and data, following the lengths as the reader does."""
    data = bytearray(data)
    at = len(SIGNATURE) + 8
    while len(data) - at >= 2:
        (name_length,) = struct.unpack_from(">H", data, at)
        length_at = at + 2 + name_length
        if len(data) - length_at < 12:
            break
        (length,) = struct.unpack_from(">Q", data, length_at)
        data_at = length_at + 12
        if length > len(data) - data_at:
            break
        name = bytes(data[at + 2:length_at])
        struct.pack_into(">I", data, length_at + 8, zlib.crc32(name + bytes(data[data_at:data_at + length])) & 0xFFFFFFFF)
        at = data_at + length
    return bytes(data)


MEDIA = png(64, 48, b"\x30\x60\xc0")
BACKGROUND = png(16, 12, b"\x20\xa0\x60")
DRAWINGS = [
    {"kind": "freehand", "points": [[2, 2], [30, 10], [12, 40]], "paint": {"color": "#ffff5252", "width": 4}},
    {"kind": "arrow", "points": [[5, 5], [50, 30]]},
    {"kind": "double_arrow", "points": [[5, 40], [50, 10]]},
    {"kind": "line", "points": [[0, 0], [64, 64]]},
    {"kind": "rectangle", "points": [[10, 10], [40, 30]], "paint": {"fill": True}},
    {"kind": "oval", "points": [[20, 20], [60, 44]]},
    {"kind": "text", "points": [[4, 4]], "text": "Hi", "textStyle": {"size": 12},
     "transform": {"x": 1, "y": 2, "rotation": 0.2, "scale": 1.5}},
]
DESIGN = {
    "mediaType": "file", "mediaSize": [64, 48], "canvasSize": [64, 48], "mediaScale": 80, "mediaOpacity": 90,
    "mediaRotation": 5, "mediaTilt": [10, -4], "mediaRadius": 30, "mediaBorderWidth": 20, "shadowBlur": 30,
    "shadowSpread": 2, "shadowDistance": 8, "shadowOpacity": 40, "backgroundType": "file", "backgroundRadius": 20,
    "backgroundBorderWidth": 4, "radialRadius": 40, "mediaQuarterTurns": 1, "mediaAlignment": [0, 0],
    "watermarkText": "mark", "watermarkVisible": True, "filter": "Amaro",
}
NUMBERS = [k for k, v in DESIGN.items() if isinstance(v, (int, float)) and not isinstance(v, bool)]
POINTS = ["mediaSize", "canvasSize", "mediaTilt", "mediaAlignment"]
ADDRESSES = ["http://127.0.0.1:9/bg.png", "https://example.invalid/bg.jpg", "file:///etc/passwd", "/etc/passwd",
             "qrc:/no/such/photo.jpg", ":/no/such.png", "data:image/png;base64,iVBORw0KGgo=", "ftp://127.0.0.1/x.png",
             "javascript:alert(1)", "../../../../etc/shadow", "smb://host/share/x.png", "\u0000", "http://" + "a" * 70000]
written = []


def save(kind, name, data, what):
    path = os.path.join(out, kind, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8", "surrogatepass"))
    written.append((path, what))


def design_json(design, drawings=None):
    return json.dumps({"format": "vellumo-project", "design": design}).encode()


def full_project(design=None, drawings=None, media=MEDIA, background=BACKGROUND, raw_design=None, raw_drawings=None):
    d = design_json(design if design is not None else DESIGN) if raw_design is None else raw_design
    a = json.dumps(drawings if drawings is not None else DRAWINGS).encode() if raw_drawings is None else raw_drawings
    return project([(b"design.json", d), (b"media", media), (b"background", background), (b"annotations.json", a)])


def preset_json(design):
    return json.dumps({"format": "vellumo-preset", "version": 1, "name": "Hostile", "design": design})


def with_value(field, value):
    d = dict(DESIGN)
    d[field] = value
    return d


def raw_with(field, text):
    """The design's JSON with one field's value written as raw text (NaN, Infinity, 1e999 are no JSON)."""
    d = dict(DESIGN)
    d[field] = "@@"
    return json.dumps({"format": "vellumo-project", "design": d}).replace('"@@"', text).encode()


for kind in ("projects", "presets", "drawings"):
    os.makedirs(os.path.join(out, kind), exist_ok=True)

# Projects.
good = full_project()
save("projects", "valid.vellumo", good, "valid")
for i, at in enumerate(sorted(rng.sample(range(1, len(good)), 12))):
    save("projects", "cut-%d.vellumo" % i, good[:at], "cut at %d of %d" % (at, len(good)))
for i in range(30):
    flipped = bytearray(good)
    for _ in range(rng.randint(1, 4)):
        flipped[rng.randrange(len(SIGNATURE), len(flipped))] ^= 1 << rng.randrange(8)
    save("projects", "flip-%d.vellumo" % i, bytes(flipped), "bits flipped, checksums wrong")
    save("projects", "flip-fixed-%d.vellumo" % i, fix_checksums(bytes(flipped)), "bits flipped, checksums made right")
for claimed in (2 ** 64 - 1, 2 ** 63, 2 ** 32, len(good)):
    lying = bytearray(good)
    struct.pack_into(">Q", lying, len(SIGNATURE) + 8 + 2 + len(b"design.json"), claimed)
    save("projects", "length-%d.vellumo" % claimed, bytes(lying), "the first entry claims %d bytes" % claimed)
for count in (0, 2 ** 32 - 1, 100000, 5):
    save("projects", "count-%d.vellumo" % count, project([(b"design.json", design_json(DESIGN)), (b"media", MEDIA)], count=count),
         "claims %d entries" % count)
save("projects", "name-length.vellumo", good[:24] + b"\xff\xff" + good[26:], "a name claims 65535 bytes")
save("projects", "version-huge.vellumo", project([(b"design.json", design_json(DESIGN))], version=2 ** 32 - 1), "format 4294967295")
for field in NUMBERS:
    for value in (1e308, -1e308, 1e6, 30000, -30000, 2 ** 53 + 1):
        save("projects", "num-%s-%g.vellumo" % (field, value), full_project(design=with_value(field, value)),
             "%s = %g" % (field, value))
    for text in ("NaN", "Infinity", "-Infinity", "1e999", "-1e999", "0x10", "1" * 400):
        save("projects", "raw-%s-%s.vellumo" % (field, text[:12]), full_project(raw_design=raw_with(field, text)),
             "%s written as %s" % (field, text[:20]))
for field in POINTS:
    for value in ([1e308, 1e308], [-1e9, 5], [1, 2, 3], [], "x"):
        save("projects", "pt-%s-%s.vellumo" % (field, str(value)[:10].replace(" ", "")),
             full_project(design=with_value(field, value)), "%s = %s" % (field, value))
nested = b"[" * 100000 + b"]" * 100000
save("projects", "deep-design.vellumo", full_project(raw_design=nested), "design.json nested 100000 deep")
save("projects", "deep-drawings.vellumo", full_project(raw_drawings=nested), "drawings nested 100000 deep")
save("projects", "deep-field.vellumo", full_project(raw_design=raw_with("mediaTilt", "[" * 50000 + "]" * 50000)),
     "a field nested 50000 deep")
save("projects", "long-watermark.vellumo", full_project(design=with_value("watermarkText", "W" * 3000000)),
     "a watermark of 3 million characters")
save("projects", "many-lines.vellumo",
     full_project(drawings=[{"kind": "text", "points": [[1, 1]], "text": "ab\n" * 500000}]), "a text of 500000 lines")
save("projects", "many-points.vellumo",
     full_project(drawings=[{"kind": "freehand", "points": [[rng.uniform(0, 64), rng.uniform(0, 48)] for _ in range(200000)]}]),
     "a stroke of 200000 points")
save("projects", "long-segments.vellumo",
     full_project(drawings=[{"kind": "freehand", "points": [[rng.uniform(0, 64), rng.uniform(0, 48)] for _ in range(20000)],
                             "paint": {"color": "#80ff0000", "width": 100}}]),
     "20000 long crossing segments at the widest stroke")
save("projects", "many-objects.vellumo",
     full_project(drawings=[{"kind": "line", "points": [[0, 0], [1, 1]]}] * 20000), "20000 objects")
for address in ADDRESSES:
    name = "url-%d.vellumo" % ADDRESSES.index(address)
    save("projects", name, full_project(design=dict(DESIGN, backgroundType="url", backgroundUrl=address)),
         "background address %s" % address[:40])
save("projects", "media-garbage.vellumo", full_project(media=b"GIF89a" + os.urandom(200)), "its image is garbage")
save("projects", "background-garbage.vellumo", full_project(background=b"\x89PNG\r\n\x1a\n" + b"\x00" * 100),
     "its background is a damaged PNG")
save("projects", "empty-media.vellumo", full_project(media=b""), "an image of no bytes")

# Presets: the same damage as JSON, one file each.
good_preset = preset_json(dict(DESIGN, backgroundType="solid"))
save("presets", "valid.json", good_preset, "valid")
for i, at in enumerate(sorted(rng.sample(range(1, len(good_preset)), 5))):
    save("presets", "cut-%d.json" % i, good_preset[:at], "cut at %d" % at)
for field in rng.sample(NUMBERS, 6):
    save("presets", "num-%s.json" % field, preset_json(with_value(field, rng.choice([1e308, 70000, -1e6]))), "%s huge" % field)
    save("presets", "nan-%s.json" % field,
         good_preset.replace('"%s": %s' % (field, json.dumps(DESIGN[field])), '"%s": NaN' % field), "%s = NaN" % field)
save("presets", "deep.json", "[" * 100000 + "]" * 100000, "nested 100000 deep")
save("presets", "long-name.json", json.dumps({"format": "vellumo-preset", "version": 1, "name": "n" * 1000000, "design": {}}),
     "a name of a million characters")
save("presets", "version-huge.json", json.dumps({"format": "vellumo-preset", "version": 1e308, "name": "V", "design": {}}),
     "version 1e308")
for address in ADDRESSES[:9]:
    save("presets", "url-%d.json" % ADDRESSES.index(address),
         preset_json(dict(DESIGN, backgroundType="url", backgroundUrl=address)), "background address %s" % address[:40])

# Drawing files, one each.
good_drawings = json.dumps(DRAWINGS)
save("drawings", "valid.json", good_drawings, "valid")
for i, at in enumerate(sorted(rng.sample(range(1, len(good_drawings)), 4))):
    save("drawings", "cut-%d.json" % i, good_drawings[:at], "cut at %d" % at)
for text in ("NaN", "Infinity", "-1e999", "1e308"):
    save("drawings", "coord-%s.json" % text, '[{"kind": "line", "points": [[0, 0], [%s, 5]]}]' % text, "a coordinate of %s" % text)
    save("drawings", "width-%s.json" % text, '[{"kind": "line", "points": [[0, 0], [5, 5]], "paint": {"width": %s}}]' % text,
         "a width of %s" % text)
save("drawings", "deep.json", "[" * 100000 + "]" * 100000, "nested 100000 deep")
save("drawings", "many-lines.json", json.dumps([{"kind": "text", "points": [[1, 1]], "text": "ab\n" * 500000}]), "500000 lines")
save("drawings", "long-text.json", json.dumps([{"kind": "text", "points": [[1, 1]], "text": "x" * 5000000}]), "5 million characters")
save("drawings", "many-points.json",
     json.dumps([{"kind": "freehand", "points": [[rng.uniform(0, 64), rng.uniform(0, 48)] for _ in range(150000)]}]),
     "150000 points")
save("drawings", "at-the-limits.json",
     json.dumps([{"kind": "freehand", "points": [[rng.uniform(0, 64), rng.uniform(0, 48)] for _ in range(20000)],
                  "paint": {"width": 100}} for _ in range(5)]), "5 strokes of 20000 long segments")
save("drawings", "many-objects.json", json.dumps([{"kind": "oval", "points": [[0, 0], [9, 9]]}] * 10001), "10001 objects")
save("drawings", "huge-scale.json", json.dumps([{"kind": "text", "points": [[0, 0]], "text": "Hi", "transform": {"scale": 1e300}}]),
     "scale 1e300")

for path, what in written:
    print("%s\t%s" % (path, what))
