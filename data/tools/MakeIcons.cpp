// Renders the application icon for the icon theme: the logo's SVG at each size of the hicolor theme, as
// OUTDIR/<size>x<size>/apps/<name>.png. Runs at build time, so the PNGs always follow the logo.
//
//   vellumo_make_icons LOGO.svg OUTDIR NAME SIZE...

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Painting on a QImage needs no platform plugin, so nothing here asks for a display at build time.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fputs("usage: vellumo_make_icons LOGO.svg OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer logo(args.at(1));
    if (!logo.isValid()) {
        std::fprintf(stderr, "vellumo_make_icons: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QDir out(args.at(2));
    const QString name = args.at(3);
    for (const QString &sizeText : args.mid(4)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "vellumo_make_icons: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            logo.render(&painter, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "vellumo_make_icons: cannot create %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
        const QString file = out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QImageWriter writer(file, "png");
        // Straight alpha for the file; the theme's readers expect ordinary RGBA PNGs.
        if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
            std::fprintf(stderr, "vellumo_make_icons: cannot write %s: %s\n", qPrintable(file),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
