#pragma once

#include "render/Design.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vellumo {

// A project: the whole design with the original image bytes (as imported, not encoded again), the
// uploaded background picture and the drawing layer's objects, in one file (".vellumo").
//
// The file is a short list of named entries of our own layout, so that it needs no archive library and
// the pictures, which are compressed already, are stored as they are:
//
//   "VELLUMOPROJECT\r\n"          16 bytes, the signature (the CR LF catches text-mode transfers)
//   version                       u32, big-endian (1)
//   entry count                   u32 (at most 16)
//   per entry:
//     name length, name           u16 (1 to 64), ASCII letters, digits, ".", "-", "_" (no "..", no "/")
//     data length                 u64
//     CRC-32 of name and data     u32 (zlib's)
//     data
//
// and nothing after the last entry. Entries: "design.json" (every design field but the two pictures,
// as DesignFields writes them), "media" and "background" (the picture bytes, when there are any) and
// "annotations.json" (the drawing layer's objects; "[]" when there are none). Entries of other names
// are ignored, so that a later version of the same format may add some. Reading is bounded (sizes,
// counts, names) and checks every CRC before anything is used; names are never used as paths.
struct Project {
    static constexpr quint32 formatVersion = 1;
    static constexpr int maxEntries = 16;
    // The largest file read: two pictures at the import limit and the rest.
    static constexpr qint64 maxFileBytes = 1100LL << 20;
    static constexpr qint64 maxJsonBytes = 64LL << 20;

    Design design; // with its mediaBytes, backgroundBytes and annotations; pictures stay empty

    QByteArray toBytes() const;
    // Nothing, with the reason in `error`, for bytes that are not a project, are damaged, or were
    // written by a newer version.
    static std::optional<Project> fromBytes(const QByteArray &bytes, QString *error);

    // The file at `path`, replaced atomically.
    bool write(const QString &path, QString *error) const;
    static std::optional<Project> read(const QString &path, QString *error);
    // Whether bytes begin like a project file (a file chosen to open is a project or a picture).
    static bool looksLikeProject(const QByteArray &head);

    bool operator==(const Project &) const = default;
};

} // namespace vellumo
