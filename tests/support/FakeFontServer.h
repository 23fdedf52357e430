#pragma once

#include "FakeHttpServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

// A local stand-in for the font catalogue's font server on 127.0.0.1: GET /s/<folder>/<version>/<file>
// answers after the file's name, so a test catalogue says what each family gets: "serif.ttf" and
// "sansbold.ttf" are real font files (DejaVu Serif and DejaVu Sans Bold of fonts-dejavu-core),
// "garbage.ttf" is not a font, "huge.ttf" is a body over `hugeSize` bytes, "redirect.ttf" sends the
// client to another origin, and any other name is not found, unless serveAnyAs() names a real font
// file that all other names get (for the shipped catalogue, whose file names say nothing). Requests are
// kept under "font".
class FakeFontServer : public testsupport::FakeHttpServer {
public:
    static QString fontPath(const QString &name)
    {
        return QStringLiteral("/usr/share/fonts/truetype/dejavu/") + name;
    }
    static QByteArray fontBytes(const QString &name)
    {
        QFile file(fontPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    explicit FakeFontServer(qint64 hugeSize = 0)
        : m_hugeSize(hugeSize)
    {
        http().route("/s/<arg>/<arg>/<arg>", [this](const QString &, const QString &, const QString &file,
                                                    const QHttpServerRequest &request) {
            record(request, QStringLiteral("font"));
            if (file == QLatin1String("serif.ttf"))
                return QHttpServerResponse("font/ttf", fontBytes(QStringLiteral("DejaVuSerif.ttf")));
            if (file == QLatin1String("sansbold.ttf"))
                return QHttpServerResponse("font/ttf", fontBytes(QStringLiteral("DejaVuSans-Bold.ttf")));
            if (file == QLatin1String("garbage.ttf"))
                return QHttpServerResponse("font/ttf", QByteArray("<html>not a font</html>").repeated(100));
            if (file == QLatin1String("huge.ttf"))
                return QHttpServerResponse("font/ttf", QByteArray(m_hugeSize + 1, 'x'));
            if (file == QLatin1String("redirect.ttf")) {
                QHttpServerResponse moved(QHttpServerResponse::StatusCode::Found);
                moved.setHeader("Location", "http://localhost:9/s/elsewhere/v1/serif.ttf");
                return moved;
            }
            if (!m_anyFont.isEmpty() && !file.startsWith(QLatin1String("missing")))
                return QHttpServerResponse("font/ttf", fontBytes(m_anyFont));
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        });
        listen();
    }

    // A file of fonts-dejavu ("DejaVuSerif.ttf") for every name without a meaning of its own.
    void serveAnyAs(const QString &fontFile) { m_anyFont = fontFile; }

private:
    qint64 m_hugeSize;
    QString m_anyFont;
};
