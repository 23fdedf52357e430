// The photo panels under Qt Quick Test, with the application's registry and a local fake of the stock
// photo API that the deployment settings point the service at, as a user would with the environment.
#include "AppServices.h"
#include "FakeUnsplashServer.h"
#include "QuickTestSetup.h"

#include "core/ServiceRegistry.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "services/UnsplashService.h"
#include "ui/controls/RemoteImageProvider.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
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
        testsupport::importSomething(EditorController::to(), BgUnsplashPhotosDefaultItems::firstRegular());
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

// What the window has at start, with the stock photo service at the fake API; the test helpers as the QML
// singleton VellumoTest.PhotosTest.
class Setup : public testsupport::QuickTestSetup {
    void prepare(QQmlEngine *engine) override
    {
        if (!engine->imageProvider(QLatin1String(RemoteImageProvider::id)))
            engine->addImageProvider(QLatin1String(RemoteImageProvider::id), new RemoteImageProvider);
    }
    void configure() override
    {
        m_server = std::make_unique<FakeUnsplashServer>();
        qputenv("VELLUMO_UNSPLASH_API_BASE", m_server->address().toUtf8());
        qputenv("VELLUMO_UNSPLASH_ACCESS_KEY", "qml-test-access-key");
    }
    void start() override
    {
        // As once the configuration is in force.
        ServiceRegistry::instance().get<UnsplashService>()->init();
        qmlRegisterSingletonInstance("VellumoTest", 1, 0, "PhotosTest", new PhotosTest(m_server.get(), this));
    }

    std::unique_ptr<FakeUnsplashServer> m_server;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_photos, Setup)

#include "tst_qml_photos.moc"
