/*
 * Checks the path from a picture in the editor to a filtered preview. FilterThumbnails follows an
 * EditorController, moves to a new generation when the media changes and fills a store, from which
 * FilterThumbnailProvider answers ids of the form generation/index. The tests that use the
 * provider build editor, thumbnails and provider in that order, as each is made from the one
 * before, and wait in request() for the asynchronous answer. The last test makes the previews
 * directly, without editor or provider.
 */
#include "Images.h"
#include "design/EditorController.h"
#include "media/FilterThumbnails.h"
#include "render/PhotoFilters.h"
#include "ui/layout/FilterThumbnailProvider.h"

#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vellumo;

namespace {

} // namespace

// The filter strip's previews, asked for as the strip asks: through the "filters" image provider, by
// generation and index, answered from the worker's results.
class TestFilterThumbnails : public QObject {
    Q_OBJECT

    // What the strip's Image gets for "image://filters/ID": the picture, or the error text.
    QImage request(FilterThumbnailProvider &provider, const QString &id, QString *error = nullptr)
    {
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
        // The spy sees only signals sent after it is connected, so this relies on the response not
        // finishing inside requestImageResponse. wait() runs the event loop until the signal
        // comes; after ten seconds without it the result is a null image and the error text is
        // left as it was.
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        if (!finished.wait(10000))
            return {};
        if (error)
            *error = response->errorString();
        // The caller owns the factory. A failed request may have none, which becomes a null image,
        // so tests can check for failure with isNull().
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        return texture ? texture->image() : QImage();
    }

private slots:
    void sampleBeforeAnyImport()
    {
        EditorController editor;
        FilterThumbnails thumbnails(&editor);
        FilterThumbnailProvider provider(thumbnails.store());
        // Generation 0 is the state before any media, answered from the sample picture. With 43
        // names the valid indexes run from 0 to 42.
        QCOMPARE(thumbnails.generation(), 0);
        QCOMPARE(thumbnails.names().size(), 43);
        QCOMPARE(thumbnails.names().at(17), QStringLiteral("Inkwell"));
        const QImage sample(FilterThumbnails::samplePath());
        QVERIFY(!sample.isNull());
        QCOMPARE(sample.width(), 100);
        const QImage first = request(provider, QStringLiteral("0/0"));
        // The sample is only 100 wide and keeps its size, as small pictures are not enlarged.
        QCOMPARE(first.size(), sample.size());
        const QImage inkwell = request(provider, QStringLiteral("0/17"));
        QCOMPARE(inkwell.size(), sample.size());
        // Inkwell is grey everywhere.
        const QRgb p = inkwell.pixel(inkwell.width() / 2, inkwell.height() / 4);
        QCOMPARE(qRed(p), qGreen(p));
        QCOMPARE(qGreen(p), qBlue(p));
    }

    void inkwellOverRedIsGrey54()
    {
        EditorController editor;
        FilterThumbnails thumbnails(&editor);
        FilterThumbnailProvider provider(thumbnails.store());
        QSignalSpy generations(&thumbnails, &FilterThumbnails::generationChanged);
        editor.setMediaBytes(testsupport::encode(testsupport::solidImage(QSize(640, 400), qRgb(255, 0, 0))));
        // Counted without running the event loop: the generation changes inside setMediaBytes, so
        // its number can be asked for at once, even if the previews come later.
        QCOMPARE(generations.count(), 1);
        const QString generation = QString::number(thumbnails.generation());

        const QImage inkwell = request(provider, generation + QStringLiteral("/17"));
        QCOMPARE(inkwell.size(), FilterThumbnails::thumbnailSize);
        // The source is 640 x 400, the same 1.6 ratio as the 160 x 100 thumbnail, so nothing hangs
        // over. The points are the first pixel, the middle and the last pixel.
        for (const QPoint at : {QPoint(0, 0), QPoint(80, 50), QPoint(159, 99)}) {
            const QRgb p = inkwell.pixel(at);
            QCOMPARE(qRed(p), 54);
            QCOMPARE(qGreen(p), 54);
            QCOMPARE(qBlue(p), 54);
            QCOMPARE(qAlpha(p), 255);
        }
        // Index 0 is the picture without a filter, so the red comes back unchanged.
        const QImage none = request(provider, generation + QStringLiteral("/0"));
        QCOMPARE(none.pixel(10, 10), qRgb(255, 0, 0));
    }

    void newImageNewGeneration()
    {
        EditorController editor;
        FilterThumbnails thumbnails(&editor);
        FilterThumbnailProvider provider(thumbnails.store());
        editor.setMediaBytes(testsupport::encode(testsupport::solidImage(QSize(64, 64), qRgb(255, 0, 0))));
        const int red = thumbnails.generation();
        editor.setMediaBytes(testsupport::encode(testsupport::solidImage(QSize(64, 64), qRgb(0, 0, 255))));
        QCOMPARE(thumbnails.generation(), red + 1);
        // The strip asks for the new generation; the old one is no longer answered.
        QCOMPARE(request(provider, QString::number(red + 1) + QStringLiteral("/0")).pixel(1, 1),
                 qRgb(0, 0, 255));
        QString error;
        // Three ids that must fail: a past generation with a valid index, text that is no
        // generation/index pair, and index 43, one past the last filter.
        QVERIFY(request(provider, QString::number(red) + QStringLiteral("/0"), &error).isNull());
        QVERIFY(!error.isEmpty());
        QVERIFY(request(provider, QStringLiteral("nonsense"), &error).isNull());
        QVERIFY(request(provider, QString::number(red + 1) + QStringLiteral("/43"), &error).isNull());
    }

    // An import hands the editor its decoded picture with the bytes; the strip starts from that picture
    // (here deliberately another colour than the bytes) instead of decoding the bytes again, and decodes
    // them itself only for bytes that came without one.
    void anImportsDecodedPictureIsUsed()
    {
        EditorController editor;
        FilterThumbnails thumbnails(&editor);
        FilterThumbnailProvider provider(thumbnails.store());
        const QByteArray redBytes =
            testsupport::encode(testsupport::solidImage(QSize(320, 200), qRgb(255, 0, 0)));
        // The decoded picture has to be handed over before the bytes, since setting the bytes is
        // what starts the new generation. Both calls get the same bytes, which tie the picture to
        // them.
        editor.setDecodedMedia(redBytes, testsupport::solidImage(QSize(320, 200), qRgb(0, 128, 0)));
        editor.setMediaBytes(redBytes);
        const QString generation = QString::number(thumbnails.generation());
        const QImage none = request(provider, generation + QStringLiteral("/0"));
        QCOMPARE(none.size(), FilterThumbnails::thumbnailSize);
        QCOMPARE(none.pixel(80, 50), qRgb(0, 128, 0));

        // These bytes come without a decoded picture. Blue shows that they were decoded and that
        // the green picture from before was not used again.
        editor.setMediaBytes(testsupport::encode(testsupport::solidImage(QSize(320, 200), qRgb(0, 0, 255))));
        QCOMPARE(
            request(provider, QString::number(thumbnails.generation()) + QStringLiteral("/0")).pixel(80, 50),
            qRgb(0, 0, 255));
    }

    // Sizes are scaled to cover 160 x 100 with the ratio kept. For 1920 x 1080 the larger factor
    // is 100 / 1080, giving 177.8, rounded to 178, by 100. For 1080 x 1920 it is 160 / 1080,
    // giving 160 by 284.4, rounded to 284. A picture of 100 x 60 would have to grow, so it stays
    // as it is.
    void everyFilterFromOneSmallCopy_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("small");
        QTest::newRow("full hd") << QSize(1920, 1080) << QSize(178, 100);
        QTest::newRow("portrait") << QSize(1080, 1920) << QSize(160, 284);
        QTest::newRow("already small") << QSize(100, 60) << QSize(100, 60);
    }
    void everyFilterFromOneSmallCopy()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, small);
        const QList<QImage> all =
            FilterThumbnails::make(testsupport::encode(testsupport::solidImage(image, qRgb(10, 200, 30))));
        QCOMPARE(all.size(), PhotoFilters::count());
        for (const QImage &thumbnail : all)
            QCOMPARE(thumbnail.size(), small);
        // Bytes that can't be decoded give an empty list, not a list of null images.
        QCOMPARE(FilterThumbnails::make("not a picture").size(), 0);
    }
};

QTEST_MAIN(TestFilterThumbnails)

#include "tst_filterthumbnails.moc"
