// The photo panels under Qt Quick Test, with the application's registry and a local fake of the stock
// photo API that the deployment settings point the service at, as a user would with the environment.
#include "FakeUnsplashServer.h"

#include "app/App.h"
#include "app/Startup.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "services/UnsplashService.h"
#include "ui/controls/RemoteImageProvider.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

using namespace vellumo;

// What the QML tests need from C++: the design as an import leaves it, the fake API's requests and
// canned answers, and the snack bars asked for.
class PhotosTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString address READ address CONSTANT FINAL)
    Q_PROPERTY(int snackBars READ snackBars NOTIFY snackBarsChanged FINAL)

public:
    explicit PhotosTest(FakeUnsplashServer *server, QObject *parent = nullptr)
        : QObject(parent)
        , m_server(server)
    {
        connect(&UIUtils::instance(), &UIUtils::snackBarRequested, this, [this] {
            ++m_snackBars;
            emit snackBarsChanged();
        });
    }

    QString address() const { return m_server->address(); }
    int snackBars() const { return m_snackBars; }

    Q_INVOKABLE void setImported()
    {
        EditorController *editor = EditorController::to();
        editor->setMediaBytes(QByteArray("png bytes"));
        editor->setMediaType(MediaType::File);
        editor->setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
        editor->setBackgroundType(BackgroundType::Url);
    }
    Q_INVOKABLE void resetState()
    {
        EditorController::to()->reset();
        EditorController::to()->setBackgroundUrl(QString());
        m_server->answerNormally(QStringLiteral("random"));
        m_server->clear();
    }
    Q_INVOKABLE void answerRandom(int status, const QString &body)
    {
        m_server->answer(QStringLiteral("random"), status, body.toUtf8());
    }
    Q_INVOKABLE int requests(const QString &name) const { return m_server->requestsTo(name).size(); }
    Q_INVOKABLE QString lastQuery(const QString &name) const
    {
        const auto found = m_server->requestsTo(name);
        return found.isEmpty() ? QString() : found.last().query.queryItemValue("query", QUrl::FullyDecoded);
    }
    Q_INVOKABLE QString lastPath(const QString &name) const
    {
        const auto found = m_server->requestsTo(name);
        return found.isEmpty() ? QString() : found.last().path;
    }

signals:
    void snackBarsChanged();

private:
    FakeUnsplashServer *m_server;
    int m_snackBars = 0;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (!engine->imageProvider(QLatin1String(RemoteImageProvider::id)))
            engine->addImageProvider(QLatin1String(RemoteImageProvider::id), new RemoteImageProvider);
        if (ServiceRegistry::instance().isRegistered<EditorController>())
            return;
        m_server = std::make_unique<FakeUnsplashServer>();
        qputenv("VELLUMO_UNSPLASH_API_BASE", m_server->address().toUtf8());
        qputenv("VELLUMO_UNSPLASH_ACCESS_KEY", "qml-test-access-key");
        Startup::registerServices();
        HiveService::init();
        ServiceRegistry::instance().get<Persistence>()->open();
        App::instance().build();
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        // As once the configuration is in force.
        ServiceRegistry::instance().get<UnsplashService>()->init();
        m_support = new PhotosTest(m_server.get(), this);
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "PhotosTest", m_support);
    }

    void cleanupTestCase() { ServiceRegistry::instance().clear(); }

private:
    std::unique_ptr<FakeUnsplashServer> m_server;
    PhotosTest *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_photos, Setup)

#include "tst_qml_photos.moc"
