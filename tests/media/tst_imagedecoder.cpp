// The decoder's memory bounds beyond the pixel budget: PNG chunks whose length lies, text chunks left
// out, and gzip-compressed SVG inflated only up to its cap. Peak memory is measured in a child process
// (its growth over the state it was forked in) and bounded generously.

#include "MediaFixtures.h"

#include "media/DecodeGuard.h"
#include "media/ImageDecoder.h"

#include <QBuffer>
#include <QTest>

#include <zlib.h>

#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vellumo;

namespace {

// Far above what any picture of these tests needs, far below the gigabytes the hostile ones asked for.
constexpr long PeakGrowthBoundKiB = 300L * 1024;

void putBigEndian32(QByteArray &out, quint32 v)
{
    out.append(char(v >> 24));
    out.append(char(v >> 16));
    out.append(char(v >> 8));
    out.append(char(v));
}

// A chunk with a correct CRC; `claimed` overrides the length field (the data stays as given).
QByteArray chunk(const char *type, const QByteArray &data, qint64 claimed = -1)
{
    QByteArray out;
    putBigEndian32(out, quint32(claimed >= 0 ? claimed : data.size()));
    QByteArray body(type, 4);
    body += data;
    out += body;
    putBigEndian32(out,
                   quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return out;
}

// A valid PNG with a tEXt chunk inserted after the image data, before IEND; the chunk claims `claimed`
// bytes but holds 16.
QByteArray pngWithLyingTextChunk(qint64 claimed)
{
    const QByteArray png = fixtures::encode(fixtures::flat(64, 48, Qt::red));
    const qsizetype iend = png.size() - 12;
    return png.left(iend) + chunk("tEXt", QByteArray("Comment\0padding!", 16), claimed) + png.mid(iend);
}

// gzip of an SVG whose text inflates to `inflated` bytes: a small drawing padded with a comment.
QByteArray svgz(qint64 inflated)
{
    const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                            "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/><!--";
    const QByteArray tail = "--></svg>\n";
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    char buffer[64 * 1024];
    auto feed = [&](const QByteArray &in, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            out.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    const QByteArray padding(1 << 20, ' ');
    for (qint64 left = inflated - head.size() - tail.size(); left > 0; left -= padding.size())
        feed(left >= padding.size() ? padding : padding.left(qsizetype(left)), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

long peakKiB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs work in a child process and returns how far the child's peak resident memory grew above what it
// had when it started, in KiB; -1 when the child did not answer within the time-out (a hang).
long peakGrowthInChild(const std::function<void()> &work)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const long before = peakKiB();
        work();
        const long growth = peakKiB() - before;
        (void)::write(pipeFds[1], &growth, sizeof(growth));
        _exit(0);
    }
    ::close(pipeFds[1]);
    long growth = -1;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    // Generous: only a decoder that hangs comes near it.
    if (poll(&waiting, 1, 120000) == 1 && ::read(pipeFds[0], &growth, sizeof(growth)) != sizeof(growth))
        growth = -1;
    ::close(pipeFds[0]);
    if (growth < 0)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return growth;
}

} // namespace

class TestImageDecoder : public QObject {
    Q_OBJECT

private slots:
    // A picture above the pixel budget is refused from its header: nothing of its size is allocated.
    void picturesAboveTheBudgetAreRefusedBeforeDecoding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("8000 x 8000 (64 megapixels)") << 8000 << 8000;
        QTest::newRow("one row over the budget") << 8192 << 6145;
    }
    void picturesAboveTheBudgetAreRefusedBeforeDecoding()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(qint64(width) * height > ImageDecoder::defaultMaxPixels);
        QByteArray header;
        putBigEndian32(header, quint32(width));
        putBigEndian32(header, quint32(height));
        header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
        // The rows of a flat picture compress to almost nothing: only the first few are given.
        const QByteArray rows(64 * (1 + 3 * width), '\0');
        QByteArray compressed(int(compressBound(uLong(rows.size()))), '\0');
        uLongf length = uLongf(compressed.size());
        compress(reinterpret_cast<Bytef *>(compressed.data()), &length,
                 reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()));
        compressed.resize(qsizetype(length));
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                               chunk("IDAT", compressed) + chunk("IEND", {});
        const ImageDecoder::Result result = ImageDecoder::decode(png);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(QLatin1String("too large")), qPrintable(result.error));
        const long growth = peakGrowthInChild([&] { ImageDecoder::decode(png); });
        QVERIFY2(growth >= 0 && growth < 16 * 1024, qPrintable(QString::number(growth)));
    }

    void lyingPngChunksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text chunk claims 2 GiB")
            << pngWithLyingTextChunk(0x7fffffff) << "damaged PNG: the tEXt chunk claims 2147483647 bytes";
        QTest::newRow("text chunk claims beyond 31 bits")
            << pngWithLyingTextChunk(0xfffffff0) << "damaged PNG: the tEXt chunk claims 4294967280 bytes";
        // Its 16 bytes, its CRC and the IEND chunk follow: 28 bytes after the chunk's own 12.
        QTest::newRow("text chunk claims one byte more than follows")
            << pngWithLyingTextChunk(29) << "damaged PNG: the tEXt chunk claims 29 bytes, but only 28 follow";
        const QByteArray png = fixtures::encode(fixtures::flat(64, 48, Qt::red));
        QTest::newRow("cut inside the image data")
            << png.left(png.size() - 20) << "damaged PNG: the IDAT chunk claims";
    }

    void lyingPngChunksAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const ImageDecoder::Result result = ImageDecoder::decode(bytes);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
    }

    void lyingPngChunksCostNoMemory()
    {
        // Two in one run, as two inputs of one render command.
        const QByteArray first = pngWithLyingTextChunk(0x7fffffff);
        const QByteArray second = pngWithLyingTextChunk(0x7ffffff0);
        const long growth = peakGrowthInChild([&] {
            ImageDecoder::decode(first);
            ImageDecoder::decode(second);
        });
        QVERIFY2(growth >= 0 && growth < PeakGrowthBoundKiB, qPrintable(QString::number(growth)));
    }

    void textChunksAreLeftOutAndThePictureStays()
    {
        QImage image = fixtures::flat(30, 20, QColor(10, 200, 30));
        image.setText(QStringLiteral("Comment"), QString(5000, QLatin1Char('x'))); // stored compressed
        image.setText(QStringLiteral("Title"), QStringLiteral("short"));
        const QByteArray bytes = fixtures::encode(image);
        QVERIFY(bytes.contains("zTXt") || bytes.contains("tEXt") || bytes.contains("iTXt"));

        const DecodeGuard::Prepared prepared = DecodeGuard::prepare(bytes + QByteArray("trailing bytes"));
        QVERIFY(prepared.ok());
        QVERIFY(!prepared.bytes.contains("zTXt") && !prepared.bytes.contains("tEXt"));
        QVERIFY(prepared.bytes.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));

        const ImageDecoder::Result result = ImageDecoder::decode(bytes);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), QSize(30, 20));
        QCOMPARE(result.image.pixelColor(5, 5), QColor(10, 200, 30));
    }

    void otherFormatsPassUnchanged()
    {
        const QByteArray jpeg = fixtures::encode(fixtures::flat(16, 16, Qt::blue), "JPEG");
        QCOMPARE(DecodeGuard::prepare(jpeg).bytes, jpeg);
        QVERIFY(ImageDecoder::decode(jpeg).ok());
    }

    void compressedSvgIsInflatedUpToItsCap()
    {
        const ImageDecoder::Result small = ImageDecoder::decode(svgz(4096));
        QVERIFY2(small.ok(), qPrintable(small.error));
        QCOMPARE(small.image.size(), QSize(40, 30));
        QCOMPARE(small.image.pixelColor(20, 15), QColor(255, 0, 0));

        const ImageDecoder::Result bomb = ImageDecoder::decode(svgz(DecodeGuard::maxInflatedBytes + 1));
        QVERIFY(!bomb.ok());
        QCOMPARE(bomb.error, QStringLiteral("the compressed picture inflates to more than 16 MiB"));

        QByteArray cut = svgz(4096);
        cut.chop(20);
        QCOMPARE(ImageDecoder::decode(cut).error, QStringLiteral("damaged compressed picture"));
    }

    void compressedSvgBombCostsLittleMemory()
    {
        // About 600 MB of text in a few hundred KB.
        const QByteArray bomb = svgz(600LL << 20);
        QVERIFY(bomb.size() < (2 << 20));
        const long growth = peakGrowthInChild([&] { ImageDecoder::decode(bomb); });
        QVERIFY2(growth >= 0 && growth < PeakGrowthBoundKiB, qPrintable(QString::number(growth)));
    }
};

QTEST_MAIN(TestImageDecoder)
#include "tst_imagedecoder.moc"
