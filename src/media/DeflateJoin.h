#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vellumo {

// Joins raw DEFLATE streams compressed separately (one per band of rows, on several threads) into one
// stream, as a PNG needs: libdeflate has no way to leave a stream open, so every stream but the last has
// the "final" mark of its last block cleared and an empty stored block appended to bring it to a byte
// border, where the next stream begins. Finding that block means walking the stream's blocks, which is
// what scan() does (decoding the symbols without producing any output).
class DeflateJoin {
public:
    struct Scan {
        size_t lastBlockBit = 0; // where the header of the last block starts
        size_t endBit = 0;       // just after the last block's end-of-block code
    };
    // False for a stream that is not well-formed DEFLATE.
    static bool scan(const uint8_t *data, size_t size, Scan *out);

    // Appends `stream` to `joined`; when `last` is false the stream is left open for the next one.
    static bool append(QByteArray &joined, const uint8_t *stream, size_t size, bool last);
};

} // namespace vellumo
