/*
 * Asks the provider for pictures by file address, one written to a temporary folder and one that
 * doesn't exist, and waits for the asynchronous answer. The tests own the responses they get and
 * delete them after reading the picture or the error.
 */
#include "core/ServiceRegistry.h"
#include "ui/controls/RemoteImageProvider.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace vellumo;

// The picture provider behind RemoteImage hands pictures from the shared loader to QML, scaled to the
// requested size, and reports failures as errors.
class TstRemoteImageProvider : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The address is percent-encoded because an image id is part of a URL, where its own colons
    // and slashes would be read as structure. The provider is gone when this returns, so a
    // response must be able to finish without it.
    QQuickImageResponse *request(const QString &address, QSize size)
    {
        RemoteImageProvider provider;
        return provider.requestImageResponse(QString::fromLatin1(QUrl::toPercentEncoding(address)), size);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanupTestCase() { ServiceRegistry::instance().clear(); }

    void deliversThePicture_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("delivered");
        QTest::newRow("as it is") << QSize() << QSize(40, 20);
        // Covering 10 x 10 from 40 x 20 takes the larger of 10 / 40 and 10 / 20, so 0.5, which
        // gives 20 x 10. An invalid requested size, as in the row above, means no scaling.
        QTest::newRow("scaled to cover") << QSize(10, 10) << QSize(20, 10);
    }
    void deliversThePicture()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, delivered);
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("p.png"));
        QVERIFY(picture.save(path));
        QQuickImageResponse *response = request(QUrl::fromLocalFile(path).toString(), requested);
        QSignalSpy finished(response, &QQuickImageResponse::finished);
        QVERIFY(finished.wait(5000));
        QVERIFY(response->errorString().isEmpty());
        QQuickTextureFactory *factory = response->textureFactory();
        QCOMPARE(factory->image().size(), delivered);
        QCOMPARE(factory->image().pixelColor(0, 0), QColor(Qt::red));
        delete factory;
        delete response;
    }

    void reportsAMissingPicture()
    {
        QQuickImageResponse *response =
            request(QUrl::fromLocalFile(m_dir.filePath("none.png")).toString(), QSize());
        QSignalSpy finished(response, &QQuickImageResponse::finished);
        // A failure must emit finished too; otherwise whoever waits for the picture would never
        // learn of the error.
        QVERIFY(finished.wait(5000));
        QVERIFY(!response->errorString().isEmpty());
        delete response;
    }
};

QTEST_MAIN(TstRemoteImageProvider)
#include "tst_remoteimageprovider.moc"
