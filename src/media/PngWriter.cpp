#include "PngWriter.h"

#include "DeflateJoin.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QThread>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace vellumo {

namespace {

using Filter = PngWriter::RowFilter;

void putU32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Writes chunk type and data (already at p + 8) and the CRC after it; returns the end.
uint8_t *finishChunk(uint8_t *p, const char type[4], size_t length)
{
    putU32(p, uint32_t(length));
    std::memcpy(p + 4, type, 4);
    const uint32_t crc = libdeflate_crc32(0, p + 4, length + 4);
    putU32(p + 8 + length, crc);
    return p + 12 + length;
}

// The signature and the IHDR chunk of an 8-bit RGBA picture; returns the end.
constexpr size_t headerBytes = 8 + 25;
uint8_t *writeHeader(uint8_t *p, int width, int height)
{
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(p, signature, 8);
    uint8_t *ihdr = p + 8;
    putU32(ihdr + 8, uint32_t(width));
    putU32(ihdr + 12, uint32_t(height));
    ihdr[16] = 8; // bit depth
    ihdr[17] = 6; // RGBA
    ihdr[18] = 0; // deflate
    ihdr[19] = 0; // adaptive filtering
    ihdr[20] = 0; // not interlaced
    return finishChunk(ihdr, "IHDR", 13);
}

// One row of the picture as straight RGBA bytes.
// The picture's rows, in order, whether they come from one image or from a stack of bands.
struct Rows {
    int width = 0;
    std::vector<const QRgb *> lines;
    std::vector<bool> premultiplied;
    std::vector<QImage> keep; // converted bands, alive while their rows are read
};

[[gnu::always_inline]] inline void toRgba(const Rows &rows, int y, uint8_t *out)
{
    const QRgb *in = rows.lines[size_t(y)];
    const int w = rows.width;
    if (rows.premultiplied[size_t(y)]) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            const uint32_t a = qAlpha(p);
            if (a == 255) {
                out[0] = uint8_t(qRed(p));
                out[1] = uint8_t(qGreen(p));
                out[2] = uint8_t(qBlue(p));
                out[3] = 255;
            } else if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
            } else {
                const QRgb s = qUnpremultiply(p);
                out[0] = uint8_t(qRed(s));
                out[1] = uint8_t(qGreen(s));
                out[2] = uint8_t(qBlue(s));
                out[3] = uint8_t(a);
            }
            out += 4;
        }
    } else { // Format_ARGB32
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            out[0] = uint8_t(qRed(p));
            out[1] = uint8_t(qGreen(p));
            out[2] = uint8_t(qBlue(p));
            out[3] = uint8_t(qAlpha(p));
            out += 4;
        }
    }
}

[[gnu::always_inline]] inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c)
{
    // Branch-free and in 16-bit lanes (p - a = b - c, p - b = a - c, p - c = a + b - 2c all fit), so the
    // loops below vectorise eight or sixteen bytes at a time.
    const int16_t a16 = a, b16 = b, c16 = c;
    const int16_t pa = int16_t(std::abs(int16_t(b16 - c16)));
    const int16_t pb = int16_t(std::abs(int16_t(a16 - c16)));
    const int16_t pc = int16_t(std::abs(int16_t(a16 + b16 - 2 * c16)));
    const uint8_t bc = pb <= pc ? b : c;
    return pa <= pb && pa <= pc ? a : bc;
}

// The byte a row filter predicts at index i. Rows are stored with 4 zero bytes in front, so cur[i - 4]
// and prev[i - 4] are the zero "pixel left of the row" the format defines.
template <int F>
[[gnu::always_inline]] inline uint8_t predict(const uint8_t *cur, const uint8_t *prev, size_t i)
{
    if constexpr (F == 0)
        return 0;
    else if constexpr (F == 1)
        return cur[i - 4];
    else if constexpr (F == 2)
        return prev[i];
    else if constexpr (F == 3)
        return uint8_t((unsigned(cur[i - 4]) + unsigned(prev[i])) >> 1);
    else
        return paeth(cur[i - 4], prev[i], prev[i - 4]);
}

// The sum of the filtered bytes read as signed magnitudes: the usual predictor of how well a row
// compresses. Computed without writing the row, so trying five filters costs only arithmetic.
template <int F>
[[gnu::always_inline]] inline uint32_t cost(const uint8_t *cur, const uint8_t *prev, size_t n)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = uint8_t(cur[i] - predict<F>(cur, prev, i));
        sum += v < 128 ? v : 256u - v;
    }
    return sum;
}

template <int F>
[[gnu::always_inline]] inline void apply(const uint8_t *cur, const uint8_t *prev, uint8_t *out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(cur[i] - predict<F>(cur, prev, i));
}

[[gnu::always_inline]] inline uint32_t rowCost(int f, const uint8_t *cur, const uint8_t *prev, size_t n)
{
    switch (f) {
    case 0:
        return cost<0>(cur, prev, n);
    case 1:
        return cost<1>(cur, prev, n);
    case 2:
        return cost<2>(cur, prev, n);
    case 3:
        return cost<3>(cur, prev, n);
    default:
        return cost<4>(cur, prev, n);
    }
}

[[gnu::always_inline]] inline void applyRow(int f, const uint8_t *cur, const uint8_t *prev, uint8_t *out,
                                            size_t n)
{
    switch (f) {
    case 0:
        std::memcpy(out, cur, n);
        break;
    case 1:
        apply<1>(cur, prev, out, n);
        break;
    case 2:
        apply<2>(cur, prev, out, n);
        break;
    case 3:
        apply<3>(cur, prev, out, n);
        break;
    default:
        apply<4>(cur, prev, out, n);
        break;
    }
}

std::vector<int> candidates(Filter filter)
{
    switch (filter) {
    case Filter::Adaptive:
        return {0, 1, 2, 3, 4};
    case Filter::UpPaeth:
        return {2, 4};
    case Filter::None:
        return {0};
    case Filter::Sub:
        return {1};
    case Filter::Up:
        return {2};
    case Filter::Average:
        return {3};
    case Filter::Paeth:
        return {4};
    }
    return {0};
}

// Converts and filters rows [begin, end) into `data` (each row: filter byte, then the filtered bytes).
// Built twice, for AVX2 and for the baseline, and chosen when the program loads: the filters are
// simple byte arithmetic that runs about twice as fast in the wider registers.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
// With `alone`, row `begin` is filtered without the row above it (None or Sub), as the first row of a band
// compressed before the band above it exists.
void filterRows(const Rows &image, int begin, int end, const std::vector<int> &filters, uint8_t *data,
                bool alone = false)
{
    const size_t n = size_t(image.width) * 4;
    constexpr size_t pad = 4;
    std::vector<uint8_t> rows(2 * (n + pad), 0);
    uint8_t *prev = rows.data() + pad;
    uint8_t *cur = rows.data() + n + 2 * pad;
    if (begin > 0 && !alone)
        toRgba(image, begin - 1, prev);
    static const std::vector<int> withoutAbove{0, 1};
    for (int y = begin; y < end; ++y) {
        toRgba(image, y, cur);
        uint8_t *out = data + size_t(y - (alone ? begin : 0)) * (n + 1);
        const std::vector<int> &choice = alone && y == begin ? withoutAbove : filters;
        int best = choice[0];
        if (choice.size() > 1) {
            uint32_t bestCost = UINT32_MAX;
            for (int f : choice) {
                const uint32_t c = rowCost(f, cur, prev, n);
                if (c < bestCost) {
                    bestCost = c;
                    best = f;
                }
            }
        }
        out[0] = uint8_t(best);
        applyRow(best, cur, prev, out + 1, n);
        std::swap(prev, cur);
    }
}

// Large buffers are asked for in huge pages where the system offers them: touching 50 MB in 4 KiB pages
// costs more in page faults than the filtering itself.
struct BigBuffer {
    explicit BigBuffer(size_t size)
    {
        constexpr size_t huge = size_t(2) << 20;
        const size_t rounded = (size + huge - 1) / huge * huge;
        data = static_cast<uint8_t *>(std::aligned_alloc(huge, rounded));
        if (!data)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(data, rounded, MADV_HUGEPAGE);
#endif
    }
    ~BigBuffer()
    {
        std::free(data);
    }
    BigBuffer(const BigBuffer &) = delete;
    BigBuffer &operator=(const BigBuffer &) = delete;
    uint8_t *data = nullptr;
};

struct CompressorDeleter {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray PngWriter::encode(const QImage &image)
{
    return encode(image, Options{});
}

QByteArray PngWriter::encode(const QImage &image, const Options &options)
{
    return encode(QList<QImage>{image}, options);
}

namespace {

// Adds a band's rows; false when it is null, cannot be converted or is not as wide as the rows before.
bool addRows(Rows &rows, const QImage &band)
{
    if (band.isNull())
        return false;
    QImage image = band;
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32); // alpha bytes of RGB32 are 0xFF
    if (rows.lines.empty())
        rows.width = image.width();
    else if (image.width() != rows.width)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        rows.lines.push_back(reinterpret_cast<const QRgb *>(image.constScanLine(y)));
        rows.premultiplied.push_back(image.format() == QImage::Format_ARGB32_Premultiplied);
    }
    rows.keep.push_back(std::move(image));
    return true;
}

} // namespace

QByteArray PngWriter::encode(const QList<QImage> &bands, const Options &options)
{
    Rows rows;
    for (const QImage &band : bands) {
        if (!addRows(rows, band))
            return {};
    }
    if (rows.lines.empty() || rows.width <= 0)
        return {};
    const Rows &image = rows;
    const int w = rows.width, h = int(rows.lines.size());
    const size_t stride = size_t(w) * 4 + 1;
    const size_t rawSize = stride * size_t(h);

    try {
        auto raw = std::make_unique<BigBuffer>(rawSize);
        const std::vector<int> filters = candidates(options.filter);
        int threads = options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount());
        threads = std::clamp(threads, 1, std::max(1, h / 16));
        const int level = std::clamp(options.level, 1, 12);
        // Each thread filters its rows and, for a large picture, compresses them at once as a DEFLATE
        // stream of its own; the streams are joined afterwards (DeflateJoin). Matches cannot reach back
        // across a band border, which costs a few hundred bytes per band.
        const bool separateStreams = threads > 1 && rawSize >= separateStreamsFrom;
        struct Band {
            std::vector<uint8_t> stream;
            uint32_t adler = 1;
            size_t length = 0;
            bool ok = true;
        };
        std::vector<Band> bandsOut(static_cast<size_t>(threads));
        auto work = [&](int t) {
            const int begin = int(qint64(h) * t / threads), end = int(qint64(h) * (t + 1) / threads);
            filterRows(image, begin, end, filters, raw->data);
            if (!separateStreams)
                return;
            Band &band = bandsOut[size_t(t)];
            const uint8_t *from = raw->data + size_t(begin) * stride;
            band.length = size_t(end - begin) * stride;
            band.adler = libdeflate_adler32(1, from, band.length);
            std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(level));
            if (!c) {
                band.ok = false;
                return;
            }
            band.stream.resize(libdeflate_deflate_compress_bound(c.get(), band.length));
            const size_t n = libdeflate_deflate_compress(c.get(), from, band.length, band.stream.data(),
                                                         band.stream.size());
            band.ok = n > 0;
            band.stream.resize(n);
        };
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work, t);
        work(0);
        for (std::thread &worker : workers)
            worker.join();

        QByteArray zlib;
        if (separateStreams) {
            zlib.append("\x78\x5e", 2); // deflate, 32 KiB window, "fast" level
            uint32_t adler = 1;
            for (int t = 0; t < threads; ++t) {
                const Band &band = bandsOut[size_t(t)];
                if (!band.ok ||
                    !DeflateJoin::append(zlib, band.stream.data(), band.stream.size(), t == threads - 1))
                    return {};
                adler = uint32_t(adler32_combine(adler, band.adler, z_off_t(band.length)));
            }
            uint8_t trailer[4];
            putU32(trailer, adler);
            zlib.append(reinterpret_cast<const char *>(trailer), 4);
        } else {
            std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
                libdeflate_alloc_compressor(level));
            if (!compressor)
                return {};
            zlib.resize(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), rawSize)));
            const size_t n = libdeflate_zlib_compress(compressor.get(), raw->data, rawSize, zlib.data(),
                                                      size_t(zlib.size()));
            if (n == 0)
                return {};
            zlib.resize(qsizetype(n));
        }
        raw.reset();

        QByteArray png;
        png.resize(qsizetype(headerBytes + 12 + size_t(zlib.size()) + 12));
        auto *p = reinterpret_cast<uint8_t *>(png.data());
        uint8_t *idat = writeHeader(p, w, h);
        // One IDAT chunk holds the whole stream: its length field allows 2 GiB, far above any picture the
        // export budget lets through.
        std::memcpy(idat + 8, zlib.constData(), size_t(zlib.size()));
        uint8_t *iend = finishChunk(idat, "IDAT", size_t(zlib.size()));
        uint8_t *end = finishChunk(iend, "IEND", 0);
        png.resize(qsizetype(end - p));
        return png;
    } catch (const std::bad_alloc &) {
        return {};
    }
}

struct PngWriter::BandEncoder::Buffers {
    std::vector<uint8_t> raw;
    std::vector<uint8_t> stream;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
};

PngWriter::BandEncoder::BandEncoder()
    : BandEncoder(Options{}.level, Options{}.filter)
{
}

PngWriter::BandEncoder::BandEncoder(int level, RowFilter filter)
    : m_level(std::clamp(level, 1, 12))
    , m_filter(filter)
    , m_buffers(std::make_unique<Buffers>())
{
}

PngWriter::BandEncoder::~BandEncoder() = default;

bool PngWriter::BandEncoder::encode(const QImage &band, bool last, Stream *out)
{
    Rows rows;
    if (!addRows(rows, band) || rows.lines.empty())
        return false;
    Buffers &b = *m_buffers;
    if (!b.compressor) {
        b.compressor.reset(libdeflate_alloc_compressor(m_level));
        if (!b.compressor)
            throw std::bad_alloc();
    }
    const size_t stride = size_t(rows.width) * 4 + 1;
    const size_t length = stride * rows.lines.size();
    // Kept from band to band: the next band of the same picture is as large, and asking the system for
    // fresh pages each time costs their faults again.
    if (b.raw.size() < length)
        b.raw.resize(length);
    filterRows(rows, 0, int(rows.lines.size()), candidates(m_filter), b.raw.data(), true);
    const size_t bound = libdeflate_deflate_compress_bound(b.compressor.get(), length);
    if (b.stream.size() < bound)
        b.stream.resize(bound);
    const size_t n =
        libdeflate_deflate_compress(b.compressor.get(), b.raw.data(), length, b.stream.data(), bound);
    if (n == 0)
        return false;
    out->length = length;
    out->adler = libdeflate_adler32(1, b.raw.data(), length);
    out->deflate.clear();
    // Left open here, on the band's own thread: finding the end of the last block walks the stream.
    return DeflateJoin::append(out->deflate, b.stream.data(), n, last);
}

PngWriter::Assembler::Assembler(int width, int height)
    : m_width(width)
    , m_height(height)
{
    m_png.resize(headerBytes);
    writeHeader(reinterpret_cast<uint8_t *>(m_png.data()), width, height);
    // The IDAT chunk's length and type; the length is known at the end.
    m_idat = m_png.size();
    m_png.append(8, '\0');
    m_png.append("\x78\x5e", 2); // deflate, 32 KiB window, "fast" level
}

void PngWriter::Assembler::append(const Stream &stream)
{
    m_png.append(stream.deflate);
    m_adler = m_bytes == 0 ? stream.adler
                           : uint32_t(adler32_combine(m_adler, stream.adler, z_off_t(stream.length)));
    m_bytes += stream.length;
}

QByteArray PngWriter::Assembler::finish()
{
    if (m_height <= 0 || m_bytes != (size_t(m_width) * 4 + 1) * size_t(m_height))
        return {};
    uint8_t trailer[4];
    putU32(trailer, m_adler);
    m_png.append(reinterpret_cast<const char *>(trailer), 4);
    const size_t length = size_t(m_png.size()) - m_idat - 8;
    if (length > 0x7fffffffu)
        return {};
    // The chunk's CRC covers its type and data; finishChunk writes the length, type and CRC in place.
    m_png.append(4 + 12, '\0');
    auto *idat = reinterpret_cast<uint8_t *>(m_png.data()) + m_idat;
    uint8_t *iend = finishChunk(idat, "IDAT", length);
    finishChunk(iend, "IEND", 0);
    return std::move(m_png);
}

} // namespace vellumo
