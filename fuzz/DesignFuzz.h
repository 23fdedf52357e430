#pragma once

// What the project, preset and drawing fuzz targets and their seed generator share: the input layout of
// the project target (a flags byte, then a project file) and the rewriting of a project's checksums.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace vellumo::fuzz {

enum ProjectFlags : unsigned char {
    // Rewrite every entry's CRC-32 before reading, so that the fuzzer gets past the checksums to the
    // design, the drawings and the pictures' bytes instead of stopping at the first changed byte.
    FixChecksums = 1,
};

// The project with each entry's checksum made right for its name and data, following the lengths as
// the reader does; what does not parse stays as it is.
inline QByteArray withValidChecksums(QByteArray bytes)
{
    constexpr qsizetype header = 16 + 4 + 4; // signature, version, count
    qsizetype at = header;
    while (bytes.size() - at >= 2) {
        const qsizetype nameLength = qFromBigEndian<quint16>(bytes.constData() + at);
        const qsizetype nameAt = at + 2;
        const qsizetype lengthAt = nameAt + nameLength;
        if (bytes.size() - lengthAt < 12)
            break;
        const quint64 length = qFromBigEndian<quint64>(bytes.constData() + lengthAt);
        const qsizetype crcAt = lengthAt + 8;
        const qsizetype dataAt = crcAt + 4;
        if (length > quint64(bytes.size() - dataAt))
            break;
        uLong crc = crc32(0L, nullptr, 0);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData() + nameAt), uInt(nameLength));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData() + dataAt), uInt(length));
        qToBigEndian(quint32(crc), bytes.data() + crcAt);
        at = dataAt + qsizetype(length);
    }
    return bytes;
}

} // namespace vellumo::fuzz
