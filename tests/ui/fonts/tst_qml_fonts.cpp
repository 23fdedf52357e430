// The font picker over the real shell, with the font catalogue pointed at a local fake font server that
// serves a real font file (DejaVu Serif) for every family, as a deployment would point it at its server.
#include "FakeFontServer.h"
#include "QuickTestSetup.h"
#include "TestSupport.h"

#include "annotations/Annotation.h"
#include "core/AnalyticsEvents.h"
#include "services/FontCatalogue.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

using namespace vellumo;

// What the picker's tests need from C++: the fake server's requests, the search events sent, and how
// text in a family is drawn.
class FontsTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList searches READ searches NOTIFY searchesChanged FINAL)

public:
    explicit FontsTest(FakeFontServer *server, QObject *parent = nullptr)
        : QObject(parent)
        , m_server(server)
    {
        AnalyticsEvents::setSearchSink([this](const QString &term) {
            m_searches.append(term);
            emit searchesChanged();
        });
    }
    ~FontsTest() override { AnalyticsEvents::setSearchSink({}); }

    QStringList searches() const { return m_searches; }
    Q_INVOKABLE void clearSearches() { m_searches.clear(); }
    Q_INVOKABLE QStringList requestedPaths() const
    {
        QStringList paths;
        for (const auto &request : m_server->requestsTo(QStringLiteral("font")))
            paths.append(request.path);
        return paths;
    }
    // The typeface QFont picks for the family.
    Q_INVOKABLE QString resolvedFamily(const QString &family) const
    {
        return QFontInfo(QFont(family)).family();
    }
    // Whether text of the drawing layer's style in the family comes out otherwise than in the default
    // typeface, drawn the way the renderer draws text objects.
    Q_INVOKABLE bool drawnOtherwiseThanDefault(const QString &family) const
    {
        const auto draw = [](const QString &name) {
            QImage image(400, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(AnnotationGeometry::font({name, 40, 400, false, Qt::black}));
            painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Vellumo Ag"));
            return image;
        };
        return draw(family) != draw(FontCatalogue::fallbackFamily());
    }

signals:
    void searchesChanged();

private:
    FakeFontServer *m_server;
    QStringList m_searches;
};

// What the window has at start, with the font catalogue at the fake server; the test helpers as the QML
// singletons VellumoTest.TestSupport and VellumoTest.FontsTest.
class Setup : public testsupport::QuickTestSetup {
    void configure() override
    {
        m_server = std::make_unique<FakeFontServer>();
        m_server->serveAnyAs(QStringLiteral("DejaVuSerif.ttf"));
        qputenv("VELLUMO_FONTS_URL", (m_server->address() + QStringLiteral("/")).toUtf8());
        // Every run starts with nothing fetched.
        QDir(FontCatalogue::configuredSettings().cacheDirectory).removeRecursively();
    }
    void start() override
    {
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "TestSupport", new TestSupport(this));
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "FontsTest", new FontsTest(m_server.get(), this));
    }

    std::unique_ptr<FakeFontServer> m_server;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_fonts, Setup)

#include "tst_qml_fonts.moc"
