/*
 * Checks and rewrites a picture's bytes before they reach a decoder. prepare() chooses by the
 * leading bytes: a PNG is copied chunk by chunk in preparePng(), a gzip stream is unpacked under a
 * limit in inflateGzip(), and other data is returned as given. A refusal is a Prepared that has an
 * error and no bytes, so callers test ok() first.
 */
#include "DecodeGuard.h"

#include <zlib.h>

#include <cstring>

namespace vellumo {

namespace {

const char PngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype PngSignatureSize = 8;

// Reads through unsigned char because plain char may be signed, and a byte such as 0x89 would then
// spread its sign into the higher bits. The bytes 00 00 01 0D give 269.
quint32 bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

bool isTextChunk(const char *type)
{
    return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 ||
           std::memcmp(type, "iTXt", 4) == 0;
}

QString chunkName(const char *type)
{
    QString name;
    for (int i = 0; i < 4; ++i) {
        const char c = type[i];
        name += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    }
    return name;
}

DecodeGuard::Prepared preparePng(const QByteArray &bytes)
{
    DecodeGuard::Prepared prepared;
    QByteArray out;
    out.reserve(bytes.size());
    out.append(bytes.constData(), PngSignatureSize);
    const char *data = bytes.constData();
    qsizetype pos = PngSignatureSize;
    // Length, type and CRC: 12 bytes around the data of every chunk.
    while (bytes.size() - pos >= 12) {
        const quint32 length = bigEndian32(data + pos);
        const char *type = data + pos + 4;
        const qint64 left = qint64(bytes.size() - pos - 12);
        // The length is checked before it is used, so append() stays within the buffer and pos
        // cannot overflow. With 30 bytes from pos onwards, left is 18: a length of 18 passes and
        // 19 is refused.
        if (length > 0x7fffffffu || qint64(length) > left) {
            prepared.error =
                QStringLiteral("damaged PNG: the %1 chunk claims %2 bytes, but only %3 follow in the file")
                    .arg(chunkName(type))
                    .arg(length)
                    .arg(left);
            return prepared;
        }
        const qsizetype chunkSize = qsizetype(length) + 12;
        // A text chunk is skipped whole, CRC included. The others are copied byte for byte, so
        // their CRCs still match.
        if (!isTextChunk(type))
            out.append(data + pos, chunkSize);
        pos += chunkSize;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    // A file cut short ends here too; the decoder reports what is missing.
    prepared.bytes = std::move(out);
    return prepared;
}

DecodeGuard::Prepared inflateGzip(const QByteArray &bytes, qint64 limit)
{
    DecodeGuard::Prepared prepared;
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        prepared.error = QStringLiteral("cannot inflate the compressed picture");
        return prepared;
    }
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof(chunk) - stream.avail_out);
        // Tested before the append, so out never grows past the limit; exactly limit bytes are
        // still accepted.
        if (qint64(out.size()) + produced > limit) {
            inflateEnd(&stream);
            prepared.error =
                QStringLiteral("the compressed picture inflates to more than %1 MiB").arg(limit >> 20);
            return prepared;
        }
        out.append(chunk, produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0)
            break; // the stream ends before its end marker
    }
    inflateEnd(&stream);
    // Only the end marker counts as success. A stream cut short leaves the loop with another
    // status, and its partial output is dropped.
    if (status != Z_STREAM_END) {
        prepared.error = QStringLiteral("damaged compressed picture");
        return prepared;
    }
    prepared.bytes = std::move(out);
    return prepared;
}

} // namespace

DecodeGuard::Prepared DecodeGuard::prepare(const QByteArray &bytes, qint64 inflateLimit)
{
    if (bytes.size() >= PngSignatureSize &&
        std::memcmp(bytes.constData(), PngSignature, PngSignatureSize) == 0)
        return preparePng(bytes);
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0x1f && quint8(bytes[1]) == 0x8b)
        return inflateGzip(bytes, inflateLimit);
    return Prepared{bytes, {}};
}

} // namespace vellumo
