/*
 * Compresses generated data in separate pieces with libdeflate, joins the raw streams through
 * DeflateJoin::append and lets zlib decide whether the result is one complete stream holding the
 * original bytes. Because a second library does the decoding, an error shared by compressor and
 * joiner cannot hide itself. The remaining tests call DeflateJoin::scan directly, once for the bit
 * positions it reports on a good stream and once for its refusal of a cut or invalid one.
 */
#include "media/DeflateJoin.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace vellumo;

namespace {

// Data that compresses the way filtered picture rows do: runs, repeats and stretches of noise.
QByteArray sampleData(int seed, int size)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random{quint32(seed)};
    QByteArray data;
    while (data.size() < size) {
        switch (random.bounded(3)) {
        case 0:
            data.append(QByteArray(int(random.bounded(1, 400)), char(random.bounded(256))));
            break;
        case 1:
            // Up to 100 bytes this case adds nothing and the loop draws again. Beyond that the
            // copy starts at size - 51 at the latest and is at most 49 bytes long, so it always
            // lies inside the existing data.
            if (data.size() > 100) {
                const int from = int(random.bounded(data.size() - 50));
                data.append(data.mid(from, int(random.bounded(3, 50))));
            }
            break;
        default:
            for (int i = int(random.bounded(1, 60)); i > 0; --i)
                data.append(char(random.bounded(256)));
        }
    }
    // The last append can overshoot the wanted size. With size 0 the loop never runs and the
    // result is empty.
    data.truncate(size);
    return data;
}

QByteArray deflate(const QByteArray &data, int level)
{
    libdeflate_compressor *c = libdeflate_alloc_compressor(level);
    // The bound is the worst case for this input size, so compression cannot run out of room; the
    // array is then cut to the length really written.
    QByteArray out(qsizetype(libdeflate_deflate_compress_bound(c, size_t(data.size()))), '\0');
    out.resize(qsizetype(libdeflate_deflate_compress(c, data.constData(), size_t(data.size()), out.data(),
                                                     size_t(out.size()))));
    libdeflate_free_compressor(c);
    return out;
}

// Inflates a raw DEFLATE stream with zlib, the reference decoder; empty when it is not a valid whole
// stream.
QByteArray inflateRaw(const QByteArray &stream, qsizetype expected)
{
    z_stream z{};
    // Negative window bits tell zlib to expect bare DEFLATE data without its header and checksum,
    // with the full 32 KiB window.
    if (inflateInit2(&z, -15) != Z_OK)
        return {};
    // The spare bytes let a stream that yields slightly too much finish and fail the comparison by
    // its size, and they keep the buffer from being empty when nothing is expected.
    QByteArray out(expected + 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    // Input left over counts as failure: had an earlier piece kept its final mark, zlib would stop
    // there with the later pieces unread.
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    out.resize(qsizetype(z.total_out));
    inflateEnd(&z);
    return whole ? out : QByteArray();
}

} // namespace

class TstDeflateJoin : public QObject {
    Q_OBJECT
private slots:
    // Streams of every level, cut in various places, joined and inflated by zlib give the data back.
    void joinedStreamsInflate_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("size");
        for (int level : {1, 2, 4, 6, 9, 12})
            for (int parts : {2, 3, 5})
                QTest::addRow("level %d, %d parts", level, parts) << level << parts << 300000 + level * 7919;
        // 50 bytes in 7 parts gives six parts of 7 bytes and a last one of 8.
        QTest::newRow("tiny parts") << 4 << 7 << 50;
        QTest::newRow("empty part") << 4 << 3 << 0;
    }
    void joinedStreamsInflate()
    {
        QFETCH(int, level);
        QFETCH(int, parts);
        QFETCH(int, size);
        for (int seed = 1; seed <= 8; ++seed) {
            const QByteArray data = sampleData(seed * 31 + level, size);
            QByteArray joined;
            for (int i = 0; i < parts; ++i) {
                // Both ends of a part come from the same rounded formula, so neighbouring parts
                // meet exactly and no byte is lost or doubled.
                const QByteArray part = data.mid(data.size() * i / parts,
                                                 data.size() * (i + 1) / parts - data.size() * i / parts);
                const QByteArray stream = deflate(part, level);
                QVERIFY(DeflateJoin::append(joined, reinterpret_cast<const uint8_t *>(stream.constData()),
                                            size_t(stream.size()), i == parts - 1));
            }
            QCOMPARE(inflateRaw(joined, data.size()), data);
        }
    }

    void scanFindsTheLastBlock()
    {
        const QByteArray stream = deflate(sampleData(5, 2000000), 6); // several blocks
        DeflateJoin::Scan scan;
        QVERIFY(DeflateJoin::scan(reinterpret_cast<const uint8_t *>(stream.constData()),
                                  size_t(stream.size()), &scan));
        // A stream of a single block would report 0 here, which is why the sample is large enough
        // for several.
        QVERIFY(scan.lastBlockBit > 0);
        QVERIFY(scan.endBit > scan.lastBlockBit);
        // The end rounds up to whole bytes: an endBit of 17 needs 3 bytes. The scan must account
        // for the whole stream.
        QVERIFY((scan.endBit + 7) / 8 == size_t(stream.size()));
        // The final mark is set where the scan says the last block starts.
        QVERIFY(uchar(stream.at(qsizetype(scan.lastBlockBit / 8))) & (1u << (scan.lastBlockBit % 8)));
    }

    void brokenStreamsAreRefused()
    {
        const QByteArray stream = deflate(sampleData(9, 100000), 4);
        DeflateJoin::Scan scan;
        QVERIFY(!DeflateJoin::scan(reinterpret_cast<const uint8_t *>(stream.constData()),
                                   size_t(stream.size() / 2), &scan));
        const QByteArray invalid("\x07\xff\xff\xff", 4); // block type 3 does not exist
        QVERIFY(!DeflateJoin::scan(reinterpret_cast<const uint8_t *>(invalid.constData()), 4, &scan));
    }
};

QTEST_MAIN(TstDeflateJoin)
#include "tst_deflatejoin.moc"
