#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vellumo {

// Encodes a picture as PNG (8-bit RGBA, with alpha) fast enough that exporting a large canvas costs
// little more than rendering it: each row gets the PNG filter that makes it smallest by a cheap measure,
// rows are converted, filtered and compressed with libdeflate (several times faster than zlib for the
// same size) on several threads, one DEFLATE stream per thread, joined into the one stream PNG needs. Export,
// copy and the command line all write their files with it.
//
// The defaults were chosen by measurement (bench/media): on a 4032 x 3024 ultra export of a screenshot,
// Up or Paeth per row at libdeflate level 4 took about 120 ms on one core (70 ms on two, one stream
// each) against 320 ms for libpng at zlib level 1, and its file was no larger than libpng's default
// (all five filters, level 6); trying all five filters took 15 % longer for a slightly larger file, Up
// alone was 15 % faster but 4 % larger.
class PngWriter {
public:
    // Which of the five PNG row filters a row may use. Adaptive tries all five and keeps the one with the
    // smallest sum of absolute (signed) byte values, the usual predictor of compressed size.
    enum class RowFilter { Adaptive, UpPaeth, None, Sub, Up, Average, Paeth };

    struct Options {
        // libdeflate's level: 1 (fastest) to 12 (smallest).
        int level = 4;
        RowFilter filter = RowFilter::UpPaeth;
        // Threads for converting and filtering rows; 0 uses every processor.
        int threads = 0;
    };

    // Pictures with at least this much row data are compressed in one stream per thread.
    static constexpr size_t separateStreamsFrom = size_t(4) << 20;

    // The PNG file, or an empty array when the picture is null or memory runs out.
    static QByteArray encode(const QImage &image);
    static QByteArray encode(const QImage &image, const Options &options);
    // A picture given as horizontal bands of equal width, top to bottom (as rendered on several threads):
    // encoded as the one picture they stack up to, without joining them first.
    static QByteArray encode(const QList<QImage> &bands, const Options &options);

    // A picture made and compressed band by band, so that no more than a few bands of it exist at once:
    // each band is filtered and compressed on its own (its first row without the row above it) by a
    // BandEncoder, on any thread and in any order, and the Assembler puts the streams together in order.
    // The bytes depend only on how the picture was cut into bands.
    struct Stream {
        QByteArray deflate; // raw DEFLATE, left open for the next band unless it was the last
        uint32_t adler = 1; // Adler-32 of the filtered rows
        size_t length = 0;  // bytes of filtered rows
    };
    // One per thread; its buffers are kept from band to band.
    class BandEncoder {
    public:
        BandEncoder(); // the defaults of Options
        BandEncoder(int level, RowFilter filter);
        ~BandEncoder();
        BandEncoder(const BandEncoder &) = delete;
        BandEncoder &operator=(const BandEncoder &) = delete;
        // False when the band is null or cannot be read; throws std::bad_alloc when memory runs out.
        bool encode(const QImage &band, bool last, Stream *out);

    private:
        struct Buffers;
        int m_level;
        RowFilter m_filter;
        std::unique_ptr<Buffers> m_buffers;
    };
    class Assembler {
    public:
        Assembler(int width, int height);
        // The bands' streams, top to bottom; each can be dropped once appended.
        void append(const Stream &stream);
        // The PNG file; empty unless the streams held exactly the picture's rows.
        QByteArray finish();

    private:
        int m_width;
        int m_height;
        QByteArray m_png;
        qsizetype m_idat = 0;
        uint32_t m_adler = 1;
        size_t m_bytes = 0;
    };
};

} // namespace vellumo
