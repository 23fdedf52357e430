// The export's PNG writer on the same raw RGBA as png_libpng, with its options on the command line, for
// choosing the level and the row filters by measurement.
//   png_vellumo IN.rgba OUT.png LEVEL FILTER THREADS [REPEATS]
//   FILTER: adaptive, uppaeth, none, sub, up, average, paeth
//   png_vellumo --shot IN.png OUT.png WIDTH HEIGHT   (a screenshot-like input: IN scaled to the size)
#include "media/PngWriter.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace vellumo;

int main(int argc, char **argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--shot") == 0) {
        const QImage shot = QImage(QString::fromLocal8Bit(argv[2]))
                                .scaled(std::atoi(argv[4]), std::atoi(argv[5]), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
        return shot.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: png_vellumo IN.rgba OUT.png LEVEL FILTER THREADS [REPEATS]\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    quint32 w = 0, h = 0;
    in.read(reinterpret_cast<char *>(&w), 4);
    in.read(reinterpret_cast<char *>(&h), 4);
    const QByteArray pixels = in.readAll();
    // Premultiplied, as the renderer hands its pictures over.
    const QImage image =
        QImage(reinterpret_cast<const uchar *>(pixels.constData()), int(w), int(h), QImage::Format_RGBA8888)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PngWriter::Options options;
    options.level = std::atoi(argv[3]);
    const char *names[] = {"adaptive", "uppaeth", "none", "sub", "up", "average", "paeth"};
    const PngWriter::RowFilter filters[] = {PngWriter::RowFilter::Adaptive, PngWriter::RowFilter::UpPaeth,
                                            PngWriter::RowFilter::None,     PngWriter::RowFilter::Sub,
                                            PngWriter::RowFilter::Up,       PngWriter::RowFilter::Average,
                                            PngWriter::RowFilter::Paeth};
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(argv[4], names[i]) == 0)
            options.filter = filters[i];
    options.threads = std::atoi(argv[5]);
    const int repeats = argc > 6 ? std::max(1, std::atoi(argv[6])) : 1;
    std::vector<double> ms;
    QByteArray png;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        png = PngWriter::encode(image, options);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size())
        return 1;
    std::printf("vellumo level %s %s threads %s: median %.1f ms, %lld bytes\n", argv[3], argv[4], argv[5],
                ms[ms.size() / 2], static_cast<long long>(png.size()));
    return 0;
}
