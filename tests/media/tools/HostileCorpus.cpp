// Writes a corpus of damaged and hostile pictures for the render command to chew on:
//   vellumo_hostile_corpus OUTDIR [SEED]
// From one small valid picture of every format the decoder reads, it makes bit flips, truncations, lying
// dimensions, lying PNG chunk lengths and decompression bombs, plus an empty file. The same seed gives the
// same files. One line per file on standard output: its name and what was done to it.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Buffered, so the list of files is written out at the latest when this global is destroyed at
// exit, also on the std::exit path in save().
QTextStream out(stdout);
// main() points this at OUTDIR before the first save(); a default QDir means the working
// directory.
QDir outDir;
int written = 0;

// Ends the whole program with status 1 on a failed or short write, so callers need no check. Files
// written before that stay on disk.
void save(const QString &name, const QByteArray &bytes, const QString &what)
{
    QFile file(outDir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    out << name << '\t' << what << '\n';
    // Counts writes, not distinct names: two cuts of equal length share a name, and the later one
    // overwrites the earlier with the same bytes.
    ++written;
}

// Keep the size at 32 x 24: the lying-dimensions step for xbm and xpm finds the size by searching
// the text for "32" and "24". The green has alpha 200 but is painted over an opaque fill, so it
// blends with the blue and leaves no transparent pixels.
QImage sample()
{
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(QColor(30, 90, 220));
    QPainter p(&image);
    p.fillRect(QRect(20, 0, 12, 24), QColor(40, 200, 90, 200));
    p.fillRect(QRect(0, 16, 10, 8), Qt::white);
    return image;
}

// Returns an empty array when Qt cannot write the format; main() uses that to leave the format out
// of the samples.
QByteArray encode(const QImage &image, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Overwrites four bytes in place, most significant first, so b must already hold at + 4 bytes. For
// example 40000 (0x9C40) becomes 00 00 9C 40.
void putBigEndian32(QByteArray &b, qsizetype at, quint32 v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

void putLittleEndian16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

void putLittleEndian32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// Builds length, type, data and CRC. A claimed value of 0 or more replaces the true length, and -1
// keeps it; the parameter is 64 bits wide so that 0xffffffff stays a positive claim instead of
// turning into -1. The type must have four characters.
QByteArray pngChunk(const char *type, const QByteArray &data, qint64 claimed = -1)
{
    QByteArray c(4, '\0');
    putBigEndian32(c, 0, quint32(claimed >= 0 ? claimed : data.size()));
    QByteArray body(type, 4);
    body += data;
    c += body;
    QByteArray crc(4, '\0');
    // The CRC covers the type and the real data but not the length field, so it matches the bytes
    // present even when the length lies.
    putBigEndian32(crc, 0,
                   quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return c + crc;
}

// Compresses a run of zeros block by block, so the uncompressed data is not held in memory as a
// whole. A windowBits of 15 gives the zlib wrapper that PNG expects.
QByteArray deflated(qint64 zeros, int windowBits)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray result;
    const QByteArray block(1 << 20, '\0');
    char buffer[1 << 16];
    // The test is >= 0 so that an exact multiple of the block size still gets a finishing round.
    // 200 MiB runs 200 full blocks, then one empty block with Z_FINISH; 192008000 bytes run 183
    // full blocks, then a last one of 118592 bytes.
    for (qint64 left = zeros; left >= 0; left -= block.size()) {
        const QByteArray in = left >= block.size() ? block : block.left(qsizetype(left));
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        s.avail_in = uInt(in.size());
        const int flush = left < block.size() ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more output is pending, so deflate is called again
        // until it leaves room. Only then is the input used up and next_in free to move on.
        do {
            s.next_out = reinterpret_cast<Bytef *>(buffer);
            s.avail_out = sizeof(buffer);
            deflate(&s, flush);
            result.append(buffer, qsizetype(sizeof(buffer) - s.avail_out));
        } while (s.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&s);
    return result;
}

// gzip of the parts one after another, each repeated as often as given.
QByteArray gzip(const QList<std::pair<QByteArray, int>> &parts)
{
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray result;
    char buffer[1 << 16];
    for (qsizetype p = 0; p < parts.size(); ++p) {
        for (int r = 0; r < parts[p].second; ++r) {
            const QByteArray &in = parts[p].first;
            // Z_FINISH may be given only with the last repeat of the last part, as it ends the
            // stream. The last part therefore needs a count of at least 1, or the stream would get
            // no end. With counts 1, 600 and 1 it is true only for p = 2, r = 0.
            const bool last = p == parts.size() - 1 && r == parts[p].second - 1;
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            s.avail_in = uInt(in.size());
            do {
                s.next_out = reinterpret_cast<Bytef *>(buffer);
                s.avail_out = sizeof(buffer);
                deflate(&s, last ? Z_FINISH : Z_NO_FLUSH);
                result.append(buffer, qsizetype(sizeof(buffer) - s.avail_out));
            } while (s.avail_out == 0);
        }
    }
    deflateEnd(&s);
    return result;
}

QByteArray gzip(const QByteArray &text)
{
    return gzip(QList<std::pair<QByteArray, int>>{{text, 1}});
}

// A PNG that declares width x height and whose image data inflates to `rows` bytes of zeros.
QByteArray pngBomb(quint32 width, quint32 height, qint64 inflated)
{
    // The last three bytes stay zero: deflate compression, the standard filter method and no
    // interlacing.
    QByteArray ihdr(13, '\0');
    putBigEndian32(ihdr, 0, width);
    putBigEndian32(ihdr, 4, height);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // Lengths and CRCs are correct here, so a decoder is not turned away by a chunk error before
    // it reaches the image data.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", deflated(inflated, 15)) + pngChunk("IEND", {});
}

// Width and height go in as text, unchecked and independent of the body, so a tiny file can claim
// any size.
QByteArray svg(const QByteArray &width, const QByteArray &height, const QByteArray &body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\">" +
           body + "</svg>\n";
}

// A hand-made GIF (Qt reads GIF but cannot write it): width x height of colour 1 of a 2-colour table.
QByteArray gif(quint16 width, quint16 height, quint16 frameWidth, quint16 frameHeight)
{
    QByteArray g("GIF89a", 6);
    QByteArray screen(7, '\0');
    putLittleEndian16(screen, 0, width);
    putLittleEndian16(screen, 2, height);
    screen[4] = char(0x80); // global colour table of 2 entries
    g += screen;
    // The two table entries are the blue (30, 90, 220) and green (40, 200, 90) of sample().
    g += QByteArray("\x1e\x5a\xdc\x28\xc8\x5a", 6);
    QByteArray descriptor(10, '\0');
    // Bytes 1 to 4 stay zero, which puts the frame at the top left corner; the zero flags byte
    // means no local colour table. The image data below is the same whatever size is claimed.
    descriptor[0] = ',';
    putLittleEndian16(descriptor, 5, frameWidth);
    putLittleEndian16(descriptor, 7, frameHeight);
    g += descriptor;
    // LZW minimum code size 2; a clear code, one index 1 repeated by the decoder's padding, end code.
    g += QByteArray("\x02\x02\x4c\x01\x00\x3b", 6);
    return g;
}

QByteArray tga(quint16 width, quint16 height)
{
    QByteArray t(18, '\0');
    t[2] = 2; // uncompressed true colour
    putLittleEndian16(t, 12, width);
    putLittleEndian16(t, 14, height);
    t[16] = 32;
    t[17] = 8;
    // Holds at most 32 x 24 pixels of 4 bytes, so a claim of 65535 x 65535 still gives a file of
    // 18 + 3072 bytes. The product is taken in 64 bits because 65535 * 65535 does not fit an int.
    t += QByteArray(qsizetype(std::min<qint64>(qint64(width) * height, 32 * 24)) * 4, char(0x80));
    return t;
}

// The offset of a big-endian byte pattern, or -1.
qsizetype find(const QByteArray &bytes, const QByteArray &pattern)
{
    return bytes.indexOf(pattern);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed.
    // Offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vellumo_hostile_corpus OUTDIR [SEED]\n");
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[1]));
    // Creates OUTDIR with its parents and succeeds if it is there already. Old files are not
    // cleared, only overwritten where the names match.
    if (!outDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Text that is not a number gives seed 0, not the default.
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 21u;
    // The engine's raw output is used with % instead of a standard distribution, whose results may
    // differ between libraries. All samples draw from this one sequence, so adding a format or
    // another random() call changes the random damage of everything after it.
    std::mt19937 random(seed);

    // One valid sample per format the decoder reads and Qt can write, and hand-made ones for the rest.
    QList<std::pair<QByteArray, QByteArray>> samples; // (format, bytes)
    const QImage image = sample();
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        if (!QImageReader::supportedImageFormats().contains(format))
            continue;
        // Empty results must stay out of the samples: the damage steps below take random numbers
        // modulo the size.
        const QByteArray bytes = encode(image, format);
        if (!bytes.isEmpty())
            samples.append({format, bytes});
    }
    const QByteArray drawing = svg("32", "24", "<rect width=\"32\" height=\"24\" fill=\"#1e5adc\"/>");
    samples.append({"svg", drawing});
    samples.append({"svgz", gzip({drawing})});
    samples.append({"gif", gif(32, 24, 32, 24)});
    samples.append({"tga", tga(32, 24)});

    for (const auto &[format, bytes] : samples) {
        const QString stem = QString::fromLatin1(format);
        save(stem + QStringLiteral("-valid.") + stem, bytes, QStringLiteral("valid"));
        // Bit flips: from one bit to a few dozen, anywhere in the file.
        for (int n = 0; n < 12; ++n) {
            QByteArray damaged = bytes;
            // Gives 1, 2, 4, 8, 16 and 32 flips for n = 0 to 5, then the same again for n = 6 to
            // 11 at other places.
            const int flips = 1 << (n % 6);
            for (int f = 0; f < flips; ++f) {
                const qsizetype at = qsizetype(random() % quint32(damaged.size()));
                // Two flips can hit the same bit and cancel out, so the count is an upper limit on
                // the bits changed.
                damaged[at] = char(damaged[at] ^ (1 << (random() % 8)));
            }
            save(QStringLiteral("%1-flip%2.%1").arg(stem).arg(n), damaged,
                 QStringLiteral("%1 bit flips").arg(flips));
        }
        // Truncations: nothing, one byte, the header, and random cuts.
        for (const qsizetype keep :
             {qsizetype(0), qsizetype(1), qsizetype(std::min<qsizetype>(16, bytes.size() - 1)),
              bytes.size() / 2, bytes.size() - 1, qsizetype(random() % quint32(bytes.size())),
              qsizetype(random() % quint32(bytes.size()))})
            save(QStringLiteral("%1-cut%2.%1").arg(stem).arg(keep), bytes.left(keep),
                 QStringLiteral("cut to %1 of %2 bytes").arg(keep).arg(bytes.size()));
        // Garbage after a valid header, and a valid file with garbage after it.
        {
            QByteArray tail = bytes.left(std::min<qsizetype>(32, bytes.size()));
            for (int i = 0; i < 4096; ++i)
                tail.append(char(random()));
            save(QStringLiteral("%1-garbage.%1").arg(stem), tail, QStringLiteral("header then random bytes"));
            save(QStringLiteral("%1-trailing.%1").arg(stem), bytes + QByteArray(100000, '\xff'),
                 QStringLiteral("valid then 100000 bytes"));
        }
    }

    // Lying dimensions, format by format.
    for (const auto &[format, bytes] : samples) {
        const QString stem = QString::fromLatin1(format);
        for (const quint32 dimension : {quint32(0), quint32(65535), quint32(100000), quint32(0x7fffffff)}) {
            // Starts from the valid bytes each time, so one lie does not carry over into the next
            // file.
            QByteArray lying = bytes;
            if (format == "png") {
                putBigEndian32(lying, 16, dimension);
                putBigEndian32(lying, 20, dimension);
                // IHDR's type and 13 data bytes start at offset 12, and its CRC sits at 29. It is
                // recomputed because a decoder that checks it would otherwise reject the file
                // before looking at the dimensions.
                const QByteArray header = lying.mid(12, 17);
                putBigEndian32(lying, 29,
                               quint32(crc32(0, reinterpret_cast<const Bytef *>(header.constData()), 17)));
            } else if (format == "bmp") {
                putLittleEndian32(lying, 18, dimension);
                putLittleEndian32(lying, 22, dimension);
            } else if (format == "jpg" || format == "jpeg") {
                // Looks for the baseline frame header; a JPEG without one gets no file here.
                // Height is 5 bytes and width 7 bytes after the marker, each 16 bits, so only the
                // low half of the dimension fits.
                const qsizetype sof = find(lying, QByteArray("\xff\xc0", 2));
                if (sof < 0)
                    continue;
                lying[sof + 5] = char(dimension >> 8);
                lying[sof + 6] = char(dimension);
                lying[sof + 7] = char(dimension >> 8);
                lying[sof + 8] = char(dimension);
            } else if (format == "gif") {
                lying = gif(quint16(dimension), quint16(dimension), quint16(dimension), quint16(dimension));
            } else if (format == "tga") {
                lying = tga(quint16(dimension), quint16(dimension));
            } else if (format == "svg") {
                lying = svg(QByteArray::number(dimension), QByteArray::number(dimension),
                            "<rect width=\"10\" height=\"10\"/>");
            } else if (format == "ppm" || format == "pgm" || format == "pbm") {
                // Keeps the two-byte magic, writes a new header and reuses the last 64 bytes as
                // pixel data, far less than the large sizes call for.
                lying = bytes.left(2) + "\n" + QByteArray::number(dimension) + " " +
                        QByteArray::number(dimension) + "\n255\n" + bytes.right(64);
            } else if (format == "ico" || format == "cur") {
                // The first directory entry has one byte each for width and height, so only the
                // low byte is stored: 100000 (0x186A0) becomes 160.
                lying[6] = char(dimension);
                lying[7] = char(dimension);
            } else if (format == "webp") {
                const qsizetype vp8 = find(lying, "VP8");
                if (vp8 < 0 || vp8 + 20 > lying.size())
                    continue;
                // Skips the chunk's four-byte tag and four-byte size, then fills the first 12
                // bytes of its payload.
                for (qsizetype i = vp8 + 8; i < vp8 + 20; ++i)
                    lying[i] = char(0xff);
            } else if (format == "xbm" || format == "xpm") {
                // Replaces each occurrence in the text, not just the one in the size.
                lying.replace("32", QByteArray::number(dimension));
                lying.replace("24", QByteArray::number(dimension));
            } else if (format == "tif" || format == "tiff") {
                // The entries of ImageWidth (256) and ImageLength (257) of a little-endian file, as SHORT or
                // LONG; the value sits 8 bytes into the entry.
                for (const char tag : {char(0x00), char(0x01)}) {
                    for (const char type : {char(3), char(4)}) {
                        const char entry[] = {tag, char(0x01), type, char(0x00)};
                        const qsizetype at = find(lying, QByteArray(entry, 4));
                        if (at < 0 || at + 12 > lying.size())
                            continue;
                        if (type == 3)
                            putLittleEndian16(lying, at + 8, quint16(std::min<quint32>(dimension, 65535)));
                        else
                            putLittleEndian32(lying, at + 8, dimension);
                    }
                }
            } else {
                // Formats without a branch above, such as svgz, get no file with lying dimensions.
                continue;
            }
            save(QStringLiteral("%1-dims%2.%1").arg(stem).arg(dimension), lying,
                 QStringLiteral("claims %1 x %1 pixels").arg(dimension));
        }
    }

    // PNG chunks whose length lies.
    const QByteArray png = encode(image, "png");
    // IEND has no data, so it is 12 bytes: length, type and CRC. Inserting in front of it keeps
    // the rest of the picture valid.
    const qsizetype iend = png.size() - 12;
    for (const quint32 claimed :
         {quint32(0x7fffffff), quint32(0xffffffff), quint32(0x10000000), quint32(1000)}) {
        // Only 32 bytes follow the type field: 16 of data, 4 of CRC and the 12 of IEND. Even the
        // smallest claim, 1000, runs past the end of the file.
        for (const char *type : {"tEXt", "zTXt", "iTXt", "IDAT", "iCCP", "pHYs"})
            save(QStringLiteral("png-chunk-%1-%2.png").arg(QLatin1String(type)).arg(claimed),
                 png.left(iend) + pngChunk(type, QByteArray(16, 'x'), claimed) + png.mid(iend),
                 QStringLiteral("a %1 chunk claims %2 bytes").arg(QLatin1String(type)).arg(claimed));
    }
    // A compressed text chunk that inflates to 200 MB.
    save(QStringLiteral("png-ztxt-bomb.png"),
         png.left(iend) + pngChunk("zTXt", QByteArray("Comment\0\0", 9) + deflated(200LL << 20, 15)) +
             png.mid(iend),
         QStringLiteral("zTXt inflating to 200 MB"));

    // Decompression bombs: pixel data far beyond the budget in a few kilobytes.
    save(QStringLiteral("png-bomb-40000.png"), pngBomb(40000, 40000, 200LL << 20),
         QStringLiteral("40000 x 40000 RGB in a small file"));
    // Each row is one filter byte and 8000 * 3 colour bytes, so 8000 rows need 192008000 bytes and
    // the image data is complete.
    save(QStringLiteral("png-bomb-8000.png"), pngBomb(8000, 8000, qint64(8000) * (8000 * 3 + 1)),
         QStringLiteral("8000 x 8000 RGB of zeros, within the pixel budget"));
    // The spaces sit inside an XML comment, so the text stays well formed and a parser must go
    // through all 600 MiB to reach the closing tag. One 1 MiB block is fed 600 times, which keeps
    // memory use small.
    save(QStringLiteral("svgz-bomb.svgz"),
         gzip({{"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><!--", 1},
               {QByteArray(1 << 20, ' '), 600},
               {"--></svg>", 1}}),
         QStringLiteral("SVG text of 600 MB in gzip"));
    save(QStringLiteral("svg-huge.svg"), svg("1000000", "1000000", "<rect width=\"10\" height=\"10\"/>"),
         QStringLiteral("SVG of 1000000 x 1000000"));
    save(QStringLiteral("empty.png"), {}, QStringLiteral("empty"));

    // Goes to standard error so that standard output holds only the list of files.
    std::fprintf(stderr, "%d files\n", written);
    return 0;
}
