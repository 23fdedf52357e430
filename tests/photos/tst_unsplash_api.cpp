// The stock photo service's wire format without a network: the requests (address, query, headers) and
// the reading of its answers and of the cache, on canned JSON.
#include "services/UnsplashRequest.h"
#include "services/UnsplashResponse.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace vellumo;

namespace {

// Tests that use this address pass it straight to the request builders and skip baseUrl(). In
// randomPhotosAddress() a local of the same name, fetched from its table, hides it.
const QUrl base("https://api.unsplash.com");

// The two picture addresses are parameters because the photoItem() rows vary them one at a time.
// The raw address and the like count appear in no expected strip item. They are there so that
// recordsAreKeptAsReceived() can show that such fields survive decoding.
QJsonObject record(const QString &thumb = "https://images.example/t.jpg",
                   const QString &regular = "https://images.example/r.jpg")
{
    return QJsonObject{
        {"id", "Dwu85P9SOIk"},
        {"urls", QJsonObject{{"thumb", thumb}, {"regular", regular}, {"raw", "https://x/raw"}}},
        {"user", QJsonObject{{"name", "Ada Lovelace"},
                             {"first_name", "Ada"},
                             {"links", QJsonObject{{"html", "https://unsplash.com/@ada"}}}}},
        {"likes", 7}};
}

// The compact form has no white space, so a body built here can be compared byte for byte with the
// error text, and a cut at a fixed length lands at a known place.
QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test runs a slot once per row of the table filled by the slot of the same name ending in
// _data. The functions under test take plain values and give back a request or a decoded value, so
// nothing here waits for an answer. Those that can refuse their input return an empty optional and
// fill the error text, and the tests check both sides.
class TestUnsplashApi : public QObject {
    Q_OBJECT

private slots:
    void everyRequestCarriesTheThreeHeaders()
    {
        // The empty braces pass default parameters, which is enough here because the headers do
        // not depend on them.
        const QNetworkRequest request = UnsplashRequest::randomPhotos(base, "KEY-123", {});
        QCOMPARE(request.rawHeader("Accept-Version"), QByteArray("v1"));
        QCOMPARE(request.rawHeader("Accept"), QByteArray("application/json"));
        QCOMPARE(request.rawHeader("Authorization"), QByteArray("Client-ID KEY-123"));
        // The key travels only in the header.
        QVERIFY(!request.url().toString().contains("KEY-123"));
        QString error;
        // Unlike the random photos request, this one can be refused, because the id becomes part
        // of the path. The result therefore has to be tested before it is dereferenced.
        const auto download = UnsplashRequest::download(base, "KEY-123", "abc", &error);
        QVERIFY(download);
        QCOMPARE(download->rawHeader("Authorization"), QByteArray("Client-ID KEY-123"));
        QVERIFY(!download->url().toString().contains("KEY-123"));
    }

    // The expected address is compared as one string, so the order of the query items counts as
    // well as their values. The count of 30 is set by no row: it is the default of the parameters.
    void randomPhotosAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("expected");
        // An empty text leaves its item out altogether, rather than sending "query=" with no
        // value.
        QTest::newRow("start-up photos")
            << "https://api.unsplash.com"
            << ""
            << "landscape"
            << "https://api.unsplash.com/photos/random?orientation=landscape&count=30";
        // The base ends in a slash here and not in the row above, yet both must give a single
        // slash before "photos". The space has to be sent as %20.
        QTest::newRow("search")
            << "https://api.unsplash.com/"
            << "Abstract Backgrounds"
            << ""
            << "https://api.unsplash.com/photos/random?query=Abstract%20Backgrounds&count=30";
        QTest::newRow("nothing typed sends no query") << "https://api.unsplash.com"
                                                      << ""
                                                      << ""
                                                      << "https://api.unsplash.com/photos/random?count=30";
        // Left unescaped, the ampersand would end the value at "a+b" and make "c=d" an item of its
        // own. Many servers also read a bare plus sign as a space, so it is sent as %2B.
        QTest::newRow("signs in the text stay text")
            << "https://api.unsplash.com"
            << "a+b&c=d"
            << ""
            << "https://api.unsplash.com/photos/random?query=a%2Bb%26c%3Dd&count=30";
        // The path of the base has to be kept. Resolving "/photos/random" against it as an
        // absolute path would drop "/unsplash".
        QTest::newRow("base with a path")
            << "http://127.0.0.1:8080/unsplash/"
            << "sea"
            << ""
            << "http://127.0.0.1:8080/unsplash/photos/random?query=sea&count=30";
    }
    void randomPhotosAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, query);
        QFETCH(QString, orientation);
        QFETCH(QString, expected);
        QString error;
        const auto url = UnsplashRequest::baseUrl(base, &error);
        QVERIFY2(url, qPrintable(error));
        UnsplashRequest::RandomPhotos parameters;
        parameters.query = query;
        parameters.orientation = orientation;
        const QNetworkRequest request = UnsplashRequest::randomPhotos(*url, "k", parameters);
        // The default form of toString() decodes some escapes, such as %20 to a space, and would
        // hide how the text is really sent.
        QCOMPARE(request.url().toString(QUrl::FullyEncoded), expected);
        // Reading the item back and decoding it must give the typed text again. For the rows
        // without a query the item is absent, which reads as an empty string and so still matches.
        QCOMPARE(QUrlQuery(request.url()).queryItemValue("query", QUrl::FullyDecoded), query);
    }

    // HTTPS is accepted for a remote host, while plain HTTP is accepted only for the loopback
    // rows, where the traffic stays on the machine.
    void baseAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("usable");
        QTest::newRow("https") << "https://api.unsplash.com" << true;
        QTest::newRow("loopback http (test back ends)") << "http://127.0.0.1:4567" << true;
        QTest::newRow("localhost http") << "http://localhost:4567" << true;
        QTest::newRow("plain http elsewhere would expose the key") << "http://api.unsplash.com" << false;
        QTest::newRow("empty") << "" << false;
        // Without a scheme, QUrl parses this text as a relative path, so it has no host to call.
        QTest::newRow("not an address") << "api.unsplash.com" << false;
        QTest::newRow("file") << "file:///etc" << false;
        // HTTPS alone is not enough: a user name and password in the address rule it out.
        QTest::newRow("credentials in the address") << "https://user:pw@api.unsplash.com" << false;
    }
    void baseAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, usable);
        QString error;
        QCOMPARE(UnsplashRequest::baseUrl(address, &error).has_value(), usable);
        // The error text must be empty exactly when an address is returned, so a caller may go by
        // either one.
        QCOMPARE(error.isEmpty(), usable);
    }

    // The id is placed between "/photos/" and "/download", so a character with a meaning in an
    // address could change where the request goes. The accepted rows hold only letters, digits,
    // dashes and underscores.
    void downloadAddress_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected"); // "" when refused
        QTest::newRow("plain id") << "Dwu85P9SOIk"
                                  << "https://api.unsplash.com/photos/Dwu85P9SOIk/download";
        QTest::newRow("dash and underscore") << "a-b_c"
                                             << "https://api.unsplash.com/photos/a-b_c/download";
        QTest::newRow("empty") << ""
                               << "";
        // Placed in the path and normalized, this would give "/users/me/download", outside the
        // photos.
        QTest::newRow("climbs out of the path") << "../../users/me"
                                                << "";
        QTest::newRow("another host") << "x@evil.example"
                                      << "";
        // The question mark would end the path at "/photos/a" and turn "b=c/download" into the
        // query.
        QTest::newRow("query") << "a?b=c"
                               << "";
        // If it were decoded on the way, %2F would become a slash and add a path segment, so the
        // escaped form is refused too.
        QTest::newRow("encoded slash") << "a%2Fb"
                                       << "";
    }
    void downloadAddress()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QString error;
        const auto request = UnsplashRequest::download(base, "k", id, &error);
        if (expected.isEmpty()) {
            QVERIFY(!request);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(request, qPrintable(error));
        QCOMPARE(request->url().toString(), expected);
    }

    // The logged text follows an order: the body if there is one, else the HTTP status if there is
    // one, else the transport error.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("transportError");
        QTest::addColumn<int>("records"); // -1: not a success
        QTest::addColumn<QString>("logged");
        const QByteArray two = json({record(), record()});
        QTest::newRow("200 with records") << 200 << two << "" << 2 << "";
        // Zero records is a success and must stay distinct from -1, the mark of a failure.
        QTest::newRow("empty list is data") << 200 << QByteArray("[]") << "" << 0 << "";
        QTest::newRow("399 counts") << 399 << two << "" << 2 << "";
        // The same body as in the row above, so only the status decides: 399 still counts as a
        // success and 400 is the first that does not.
        QTest::newRow("400 does not") << 400 << two << "" << -1 << QString::fromUtf8(two);
        // Both a body and a transport error are given here. The body wins, as it holds the
        // service's own reason.
        QTest::newRow("error status")
            << 401 << QByteArray(R"({"errors":["OAuth error: The access token is invalid"]})")
            << "Host requires authentication" << -1
            << R"({"errors":["OAuth error: The access token is invalid"]})";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>oops</html>") << "" << -1
                                  << "<html>oops</html>";
        QTest::newRow("JSON but not a list")
            << 200 << QByteArray(R"({"id":"x"})") << "" << -1 << R"({"id":"x"})";
        QTest::newRow("list of non-records") << 200 << QByteArray("[1,2]") << "" << -1 << "[1,2]";
        QTest::newRow("null") << 200 << QByteArray("null") << "" << -1 << "null";
        QTest::newRow("no response: refused")
            << 0 << QByteArray() << "Connection refused" << -1 << "Connection refused";
        // With a status but no body the text is built from the number, and the transport error is
        // not used.
        QTest::newRow("error status without body")
            << 503 << QByteArray() << "Service Unavailable" << -1 << "HTTP 503 without a body";
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, transportError);
        QFETCH(int, records);
        QFETCH(QString, logged);
        QString error;
        const auto photos = UnsplashResponse::photos(UnsplashReply{status, body, transportError}, &error);
        QCOMPARE(photos.has_value(), records >= 0);
        if (photos) {
            QCOMPARE(photos->size(), records);
            QVERIFY(error.isEmpty());
        } else {
            QCOMPARE(error, logged);
        }
    }

    void recordsAreKeptAsReceived()
    {
        // Fields the application does not read come back unchanged (they are written to the cache).
        QString error;
        const auto photos = UnsplashResponse::decodePhotoArray(json({record()}), &error);
        QVERIFY(photos);
        QCOMPARE(photos->at(0).toObject(), record());
    }

    void cacheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("array of records") << json({record()}) << true;
        QTest::newRow("empty array") << QByteArray("[]") << true;
        // Object keys are written in sorted order, so the first 30 bytes end right after "likes":7
        // and leave both the object and the array open.
        QTest::newRow("truncated") << json({record()}).left(30) << false;
        QTest::newRow("object") << QByteArray("{}") << false;
        // The content of this string looks like an array, but the text itself is a JSON string and
        // must not be unwrapped.
        QTest::newRow("string") << QByteArray("\"[]\"") << false;
        // One element that is not a record spoils the whole text: the good record before it is not
        // returned alone.
        QTest::newRow("mixed elements") << QByteArray(R"([{"id":"a"}, "b"])") << false;
    }
    void cacheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, usable);
        QString error;
        QCOMPARE(UnsplashResponse::decodePhotoArray(text, &error).has_value(), usable);
        QCOMPARE(error.isEmpty(), usable);
    }

    void photoItemOfARecord_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QVariantMap>("item");
        // The photographer's name goes into the tooltip, and the item's own name stays empty.
        QTest::newRow("record") << record()
                                << QVariantMap{{"thumb", "https://images.example/t.jpg"},
                                               {"regular", "https://images.example/r.jpg"},
                                               {"name", ""},
                                               {"tooltip", "Ada Lovelace"}};
        // An empty map is the answer for a record that cannot be shown.
        QTest::newRow("no thumb") << record("") << QVariantMap();
        // Both addresses are checked. Here the thumb is fine and the regular picture is not, and
        // the next row has it the other way round.
        QTest::newRow("local file as picture")
            << record("https://images.example/t.jpg", "file:///home/u/secret.png") << QVariantMap();
        QTest::newRow("resource as picture") << record("qrc:/vellumo/media/x.jpg") << QVariantMap();
        // A missing user is tolerated, unlike a missing picture. The item is still offered, with
        // nothing in the tooltip.
        QTest::newRow("no user: empty tooltip")
            << QJsonObject{{"urls",
                            QJsonObject{{"thumb", "http://127.0.0.1/t"}, {"regular", "http://127.0.0.1/r"}}}}
            << QVariantMap{{"thumb", "http://127.0.0.1/t"},
                           {"regular", "http://127.0.0.1/r"},
                           {"name", ""},
                           {"tooltip", ""}};
    }
    void photoItemOfARecord()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QVariantMap, item);
        QCOMPARE(UnsplashResponse::photoItem(record), item);
    }

    void profileLink_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("expected");
        QTest::newRow("profile") << "https://unsplash.com/@ada"
                                 << "Vellumo"
                                 << "https://unsplash.com/@ada?utm_source=Vellumo&utm_medium=referral";
        QTest::newRow("name with a space")
            << "https://unsplash.com/@ada"
            << "My App"
            << "https://unsplash.com/@ada?utm_source=My%20App&utm_medium=referral";
        QTest::newRow("no profile") << ""
                                    << "Vellumo"
                                    << "";
        // A profile with a scheme other than a web page's gives the same empty result as no
        // profile at all.
        QTest::newRow("not a web page") << "javascript:alert(1)"
                                        << "Vellumo"
                                        << "";
    }
    void profileLink()
    {
        QFETCH(QString, profile);
        QFETCH(QString, application);
        QFETCH(QString, expected);
        QJsonObject r = record();
        // toObject() returns a copy, so the changed user has to be put back into the record before
        // the call.
        QJsonObject user = r.value("user").toObject();
        user.insert("links", QJsonObject{{"html", profile}});
        r.insert("user", user);
        QCOMPARE(UnsplashResponse::profileLink(r, application), expected);
    }
};

// This main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestUnsplashApi)

#include "tst_unsplash_api.moc"
