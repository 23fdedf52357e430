/*
 * Serves a small imitation of a photo API from memory, so that client code can be tested without
 * the network. Each route records its request before it decides on the answer, which lets a test
 * count requests even when it has set a canned reply. Photo records are built on demand with links
 * that lead back to this server, so following a picture or download address ends up in another of
 * the routes. Pictures are drawn from the requested name alone and nothing is stored for them.
 */
#pragma once

#include "FakeHttpServer.h"
#include "Images.h"

#include <QByteArray>
#include <QColor>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

// A local stand-in for the stock photo service's API on 127.0.0.1: GET /photos/random answers with photo
// records (as many as "count" asks, at most 30) whose pictures it serves itself under /images/, and
// GET /photos/<id>/download answers the download report. Either can be given a canned status and body
// instead (answer("random", ...) or answer("download", ...)). Requests are kept under "random", "download"
// and "image".
class FakeUnsplashServer : public testsupport::FakeHttpServer {
public:
    FakeUnsplashServer()
    {
        // The handlers capture this and run when a request arrives, by which time the server is
        // listening and address() has its port.
        http().route("/photos/random", [this](const QHttpServerRequest &request) {
            const Request &seen = record(request, QStringLiteral("random"));
            if (const auto canned = cannedAnswer(QStringLiteral("random")))
                return reply(*canned);
            // A missing count means one photo. Text that is no number becomes 0 through toInt(),
            // and the clamp below turns it into 1; a count of 50 becomes 30.
            const int count =
                seen.query.hasQueryItem("count") ? seen.query.queryItemValue("count").toInt() : 1;
            const QString topic = seen.query.queryItemValue("query");
            return reply(
                {200, QJsonDocument(photos(std::clamp(count, 1, 30), topic)).toJson(QJsonDocument::Compact)});
        });
        // The id is not checked against the records handed out; any id gets the address of a
        // picture of that name.
        http().route("/photos/<arg>/download", [this](const QString &id, const QHttpServerRequest &request) {
            record(request, QStringLiteral("download"));
            if (const auto canned = cannedAnswer(QStringLiteral("download")))
                return reply(*canned);
            return reply({200, QJsonDocument(QJsonObject{{"url", address() + "/images/" + id + ".jpg"}})
                                   .toJson(QJsonDocument::Compact)});
        });
        http().route("/images/<arg>", [this](const QString &name, const QHttpServerRequest &request) {
            record(request, QStringLiteral("image"));
            // Gives tests a picture address that fails. Ids made by photos() start with "ph", so
            // its own records never lead here.
            if (name.startsWith(QLatin1String("missing")))
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            return QHttpServerResponse("image/jpeg", picture(name));
        });
        // Comes last so that all routes exist before the first request can arrive.
        listen();
    }

    // Photo records as the service sends them, with pictures on this server. `topic` varies their ids.
    QJsonArray photos(int count, const QString &topic = {}) const
    {
        static const char *names[][2] = {{"Maya", "Lindqvist"}, {"Tomas", "Okafor"}, {"Ines", "Moreau"},
                                         {"Kenji", "Arai"},     {"Lea", "Novak"},    {"Ravi", "Menon"}};
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            // Only whether there is a topic matters, not its text: photo 0 is "ph0" without one
            // and "phq0" with any. A test can so tell search results from random photos.
            const QString id = QStringLiteral("ph%1%2").arg(topic.isEmpty() ? QString() : QStringLiteral("q"),
                                                            QString::number(i));
            // The six names repeat, so photo 6 has the name of photo 0 but its own user id, "u6".
            const auto &name = names[i % 6];
            const QString base = address() + "/images/" + id;
            const QString username = QString::fromLatin1(name[0]).toLower();
            // The raw, full, regular and download links share one picture, while small and thumb
            // have names of their own. The download_location link leads to the download route
            // above, so a client that reports a download is recorded here.
            list.append(QJsonObject{
                {"id", id},
                {"created_at", "2026-03-01T10:00:00Z"},
                {"updated_at", "2026-03-02T10:00:00Z"},
                {"width", 4000},
                {"height", 2667},
                {"color", "#8c7ae6"},
                {"blur_hash", "LKO2?U%2Tw=w]~RBVZRi};RPxuwH"},
                {"downloads", 1200 + i},
                {"likes", 40 + i},
                {"liked_by_user", false},
                {"description", QJsonValue::Null},
                {"urls", QJsonObject{{"raw", base + ".jpg"},
                                     {"full", base + ".jpg"},
                                     {"regular", base + ".jpg"},
                                     {"small", base + "-small.jpg"},
                                     {"thumb", base + "-thumb.jpg"}}},
                {"links", QJsonObject{{"self", address() + "/photos/" + id},
                                      {"html", "https://unsplash.example/photos/" + id},
                                      {"download", base + ".jpg"},
                                      {"download_location", address() + "/photos/" + id + "/download"}}},
                {"user",
                 QJsonObject{{"id", "u" + QString::number(i)},
                             {"username", username},
                             {"name", QString::fromLatin1(name[0]) + " " + QString::fromLatin1(name[1])},
                             {"first_name", QString::fromLatin1(name[0])},
                             {"last_name", QString::fromLatin1(name[1])},
                             {"links", QJsonObject{{"html", "https://unsplash.example/@" + username}}}}},
                {"current_user_collections", QJsonArray()},
                {"tags", QJsonArray()}});
        }
        return list;
    }

    // The picture behind an /images/ address: a soft two-colour landscape, different for every name.
    static QByteArray picture(const QString &name)
    {
        static const QRgb palette[][2] = {{0xFF0F2027, 0xFF2C5364}, {0xFFFF7E5F, 0xFFFEB47B},
                                          {0xFF6A3093, 0xFFA044FF}, {0xFF11998E, 0xFF38EF7D},
                                          {0xFFFC466B, 0xFF3F5EFB}, {0xFFF7971E, 0xFFFFD200}};
        const uint hash = qHash(name.section(QLatin1Char('-'), 0, 0));
        // The same hash also places the sun and shifts the hills below, so a name gets the same
        // picture on every request. The divisor must match the number of colour pairs.
        const auto &colors = palette[hash % 6];
        const bool thumb = name.contains(QLatin1String("thumb"));
        // Only thumbnails are small; the "-small" picture has the full 1080 by 720. Both sizes
        // keep roughly the 3:2 shape of the 4000 by 2667 given in the records.
        const QSize size = thumb ? QSize(200, 133) : QSize(1080, 720);
        QImage image(size, QImage::Format_RGB32);
        // Painting shapes on a QImage works under a plain QCoreApplication, as the command line
        // program uses; drawing text would need a QGuiApplication.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, size.width(), size.height());
        sky.setColorAt(0, QColor::fromRgb(colors[0]));
        sky.setColorAt(1, QColor::fromRgb(colors[1]));
        // A new QImage holds undefined pixels, so this opaque fill has to cover all of it before
        // the translucent layers go on top.
        p.fillRect(image.rect(), sky);
        // The centre lies at one of five places between 0.25 and 0.73 of the width. With a
        // remainder of 2 it is at 0.49, or about x = 529 in the large picture. Past the radius the
        // last, fully transparent stop continues, so the sky stays as it is.
        QRadialGradient sun(QPointF(size.width() * (0.25 + (hash % 5) * 0.12), size.height() * 0.35),
                            size.width() * 0.3);
        sun.setColorAt(0, QColor(255, 255, 255, 150));
        sun.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(image.rect(), sun);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        QPolygonF hills;
        hills << QPointF(0, size.height());
        // Nine points from edge to edge, 135 pixels apart in the large picture, form the ridge
        // between 0.62 and 0.78 of the height. The bottom corners added before and after close the
        // shape.
        for (int x = 0; x <= 8; ++x)
            hills << QPointF(size.width() * x / 8.0,
                             size.height() * (0.7 + 0.08 * std::sin(x * 1.3 + (hash % 7))));
        hills << QPointF(size.width(), size.height());
        p.drawPolygon(hills);
        // Ends painting before the image is read for encoding.
        p.end();
        return testsupport::encode(image, "JPG", 85);
    }
};
