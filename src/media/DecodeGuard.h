#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo {

// Looks at a picture's bytes before a decoder does, so that what a file claims cannot make the decoder
// allocate more than the picture itself needs. The image libraries trust length fields and compressed
// streams: a PNG chunk that claims 2 GiB gets 2 GiB allocated before its bytes are read, and a gzip
// compressed SVG inflates for as long as the stream says. The pixel budget of ImageDecoder does not see
// either.
class DecodeGuard {
public:
    // An SVG inflated from gzip (.svgz) beyond this is refused; the XML of real drawings is far smaller,
    // and the parser needs several times the text size in memory.
    static constexpr qint64 maxInflatedBytes = 16LL << 20;

    struct Prepared {
        QByteArray bytes; // what the decoder may read; empty when refused
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    // PNG: every chunk length must fit in the file (a damaged or hostile one is refused), the text
    // chunks are left out (metadata the application never reads; the compressed ones can inflate
    // without bound) and nothing after IEND is kept. gzip (an .svgz): inflated here, up to
    // maxInflatedBytes. Anything else passes unchanged.
    static Prepared prepare(const QByteArray &bytes, qint64 inflateLimit = maxInflatedBytes);
};

} // namespace vellumo
