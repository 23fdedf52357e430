/*
 * Walks a raw DEFLATE stream bit by bit to find its last block, then edits the stream's tail so
 * that another can follow it. scan() reads each block header, builds the block's Huffman codes and
 * skips its symbols, because the end of a compressed block is known only once its symbols are
 * decoded. append() uses the two bit positions from scan() to clear the final mark and add an
 * empty stored block. Streams must be appended in order, with last set for the closing one only.
 */
#include "DeflateJoin.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vellumo {

namespace {

// Unread bits wait in m_buffer, the oldest lowest. Bytes are loaded whole, so m_position + m_count
// equals 8 * m_next; need() must succeed before peek() or drop() for the same number of bits.
class BitReader {
public:
    BitReader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    // Bits are taken from the least significant end of each byte, as DEFLATE packs them.
    bool need(int n)
    {
        while (m_count < n) {
            if (m_next >= m_size) {
                // Past the end, up to eight imaginary zero bytes are counted in without touching
                // m_data. This lets decode() look at maxBits bits even when the last code is
                // shorter; bits() and decode() then compare m_position with the real size and fail
                // if any imaginary bit was consumed.
                if (m_next >= m_size + 8) // allow a little reading past the end (peeking), never use it
                    return false;
                ++m_next;
                m_count += 8;
                continue;
            }
            m_buffer |= uint64_t(m_data[m_next++]) << m_count;
            m_count += 8;
        }
        return true;
    }
    uint32_t peek(int n) const { return uint32_t(m_buffer & ((uint64_t(1) << n) - 1)); }
    void drop(int n)
    {
        m_buffer >>= n;
        m_count -= n;
        m_position += size_t(n);
    }
    bool bits(int n, uint32_t *value)
    {
        if (n == 0) {
            *value = 0;
            return true;
        }
        if (!need(n))
            return false;
        *value = peek(n);
        drop(n);
        return m_position <= m_size * 8;
    }
    void alignToByte()
    {
        // At position 13 this skips 3 bits, at 16 none. The skipped bits belong to a byte already
        // loaded, so need() finds them in the buffer.
        const int skip = int((8 - m_position % 8) % 8);
        if (skip) {
            need(skip);
            drop(skip);
        }
    }
    size_t position() const { return m_position; }
    size_t size() const { return m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_next = 0;
    uint64_t m_buffer = 0;
    int m_count = 0;
    size_t m_position = 0;
};

// A canonical Huffman code as a lookup table indexed by the next `maxBits` input bits.
struct Code {
    int maxBits = 0;
    std::vector<uint16_t> symbol;
    std::vector<uint8_t> length; // 0: no code starts with these bits

    // Assigns codes in canonical order, shorter lengths first and by symbol within a length.
    // Lengths {2, 1, 3, 3} give next[1] = 0, next[2] = 2 and next[3] = 6, so symbols 0 to 3 get
    // the codes 10, 0, 110 and 111. Each length must be at most 15.
    bool build(const uint8_t *lengths, int count)
    {
        maxBits = 0;
        std::array<int, 16> perLength{};
        for (int i = 0; i < count; ++i) {
            perLength[lengths[i]]++;
            maxBits = std::max(maxBits, int(lengths[i]));
        }
        if (maxBits == 0)
            return true; // an empty code (a block without distances)
        // Symbols of length 0 have no code; counting them would shift the first code of every
        // length.
        perLength[0] = 0;
        std::array<int, 16> next{};
        int code = 0;
        for (int bits = 1; bits <= 15; ++bits) {
            code = (code + perLength[bits - 1]) << 1;
            next[bits] = code;
        }
        symbol.assign(size_t(1) << maxBits, 0);
        length.assign(size_t(1) << maxBits, 0);
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (!len)
                continue;
            const int c = next[len]++;
            if (c >= (1 << len))
                return false; // over-subscribed
            // Huffman codes arrive with their highest bit first, while peek() returns the first
            // bit lowest, so the table index is the reversed code.
            int reversed = 0;
            for (int i = 0; i < len; ++i)
                reversed |= ((c >> i) & 1) << (len - 1 - i);
            // Every index whose low len bits match belongs to this symbol. With maxBits 3, the
            // code 10 reverses to 1 and fills entries 1 and 5.
            for (int fill = reversed; fill < (1 << maxBits); fill += 1 << len) {
                symbol[size_t(fill)] = uint16_t(s);
                length[size_t(fill)] = uint8_t(len);
            }
        }
        return true;
    }

    // One lookup gives symbol and length, and only the code's own bits are dropped. An empty code
    // or an unassigned bit pattern fails here, which is why build() may accept incomplete codes.
    bool decode(BitReader &in, int *out) const
    {
        if (maxBits == 0 || !in.need(maxBits))
            return false;
        const uint32_t bits = in.peek(maxBits);
        const int len = length[bits];
        if (!len)
            return false;
        in.drop(len);
        *out = symbol[bits];
        return in.position() <= in.size() * 8;
    }
};

// How many extra bits follow a length symbol (index symbol - 257) and a distance symbol.
// skipSymbols() needs only these counts, not the lengths or distances themselves.
constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool skipSymbols(BitReader &in, const Code &litlen, const Code &dist)
{
    for (;;) {
        int sym = 0;
        if (!litlen.decode(in, &sym))
            return false;
        if (sym < 256)
            continue;
        if (sym == 256)
            return true;
        if (sym > 285)
            return false;
        uint32_t extra = 0;
        if (!in.bits(lengthExtra[sym - 257], &extra))
            return false;
        int d = 0;
        // A dynamic block can define distance symbols 30 and 31, so d is checked before it indexes
        // the 30-entry table.
        if (!dist.decode(in, &d) || d > 29 || !in.bits(distanceExtra[d], &extra))
            return false;
    }
}

// The fixed distance code has only 30 of the 32 possible five-bit codes; the other two keep length
// 0 in the table and are refused by decode().
bool fixedCodes(Code &litlen, Code &dist)
{
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    uint8_t distances[30];
    std::fill(distances, distances + 30, 5);
    return litlen.build(lengths, 288) && dist.build(distances, 30);
}

bool dynamicCodes(BitReader &in, Code &litlen, Code &dist)
{
    uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!in.bits(5, &hlit) || !in.bits(5, &hdist) || !in.bits(4, &hclen))
        return false;
    static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t clen[19] = {};
    for (uint32_t i = 0; i < hclen + 4; ++i) {
        uint32_t v = 0;
        if (!in.bits(3, &v))
            return false;
        clen[order[i]] = uint8_t(v);
    }
    Code lengthCode;
    if (!lengthCode.build(clen, 19))
        return false;
    // Both sets of lengths are read into one array, because a repeat run may begin among the
    // literal lengths and end among the distance lengths. The split comes only at the end, at hlit
    // + 257.
    const int total = int(hlit + 257 + hdist + 1);
    std::vector<uint8_t> lengths(size_t(total), 0);
    for (int i = 0; i < total;) {
        int sym = 0;
        if (!lengthCode.decode(in, &sym))
            return false;
        uint32_t repeat = 0;
        if (sym < 16) {
            lengths[size_t(i++)] = uint8_t(sym);
            continue;
        }
        uint8_t value = 0;
        if (sym == 16) {
            // Symbol 16 repeats the previous length, so it cannot come first.
            if (i == 0 || !in.bits(2, &repeat))
                return false;
            value = lengths[size_t(i - 1)];
            repeat += 3;
        } else if (sym == 17) {
            if (!in.bits(3, &repeat))
                return false;
            repeat += 3;
        } else {
            if (!in.bits(7, &repeat))
                return false;
            repeat += 11;
        }
        if (i + int(repeat) > total)
            return false;
        std::fill_n(lengths.begin() + i, repeat, value);
        i += int(repeat);
    }
    return litlen.build(lengths.data(), int(hlit + 257)) &&
           dist.build(lengths.data() + hlit + 257, int(hdist + 1));
}

} // namespace

bool DeflateJoin::scan(const uint8_t *data, size_t size, Scan *out)
{
    BitReader in(data, size);
    for (;;) {
        // Kept for every block, since a block is known to be the last only from the bit read next.
        const size_t start = in.position();
        uint32_t final = 0, type = 0;
        if (!in.bits(1, &final) || !in.bits(2, &type))
            return false;
        if (type == 0) {
            in.alignToByte();
            uint32_t len = 0, nlen = 0;
            if (!in.bits(16, &len) || !in.bits(16, &nlen) || (len ^ 0xFFFF) != nlen)
                return false;
            for (uint32_t i = 0; i < len; ++i) {
                uint32_t byte = 0;
                if (!in.bits(8, &byte))
                    return false;
            }
        } else if (type == 1 || type == 2) {
            Code litlen, dist;
            if (!(type == 1 ? fixedCodes(litlen, dist) : dynamicCodes(in, litlen, dist)))
                return false;
            if (!skipSymbols(in, litlen, dist))
                return false;
        } else {
            return false;
        }
        if (final) {
            out->lastBlockBit = start;
            out->endBit = in.position();
            return out->endBit <= size * 8;
        }
    }
}

// On a failed scan nothing has been appended, so joined is unchanged. A last stream is copied
// without being scanned.
bool DeflateJoin::append(QByteArray &joined, const uint8_t *stream, size_t size, bool last)
{
    if (last) {
        joined.append(reinterpret_cast<const char *>(stream), qsizetype(size));
        return true;
    }
    Scan s;
    if (!scan(stream, size, &s))
        return false;
    // The empty stored block: three zero header bits at the end of the last block (not final), zero
    // bits up to the byte border, then LEN 0 and NLEN 0xFFFF.
    const size_t bytes = (s.endBit + 3 + 7) / 8;
    const qsizetype at = joined.size();
    joined.append(reinterpret_cast<const char *>(stream), qsizetype(std::min(bytes, size)));
    joined.append(QByteArray(qsizetype(bytes > size ? bytes - size : 0), '\0'));
    // Taken after the appends, which may move the buffer; the at offset makes the scan's bit
    // positions relative to this stream.
    auto *p = reinterpret_cast<uint8_t *>(joined.data()) + at;
    p[s.lastBlockBit / 8] &= uint8_t(~(1u << (s.lastBlockBit % 8)));
    // Bits after the end-of-block code are padding; they must read as the stored block's zero header.
    const size_t endByte = s.endBit / 8;
    // With endBit 13 this keeps the low 5 bits of byte 1, and bits 13 to 15 become the header.
    // With endBit 14 the header spills into byte 2, which the loop below clears.
    if (s.endBit % 8)
        p[endByte] &= uint8_t((1u << (s.endBit % 8)) - 1);
    for (size_t i = endByte + (s.endBit % 8 ? 1 : 0); i < bytes; ++i)
        p[i] = 0;
    // The size is given explicitly because the data begins with zero bytes.
    joined.append(QByteArray("\x00\x00\xff\xff", 4));
    return true;
}

} // namespace vellumo
