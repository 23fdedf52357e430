#include "Images.h"
#include "QuickTestSetup.h"
#include "app/actions/Actions.h"
#include "app/startup/AppService.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "platform/GlobalHotkeys.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

// Hotkeys whose desktop takes them or not, as the test says.
class SwitchableHotkeys : public vellumo::GlobalHotkeys {
public:
    bool working = true;
    void unregisterAll() override {}
    QString registerHotkey(const vellumo::Hotkey &, Handler) override { return QStringLiteral("id"); }
    QStringList registeredIds() const override { return {QStringLiteral("id")}; }
    bool isWorking() const override { return working; }
    void setWorking(bool value)
    {
        working = value;
        emit workingChanged();
    }
};

// What the QML tests of the import panel and the media dialogs need from C++: picture files to choose,
// the platform set per test, whether the desktop took the hotkeys, and a fresh editor.
class MediaTestSupport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QUrl picture(int width, int height)
    {
        const QString path = m_dir.filePath(QStringLiteral("picture-%1x%2.png").arg(width).arg(height));
        testsupport::solidImage(QSize(width, height), QColor(30, 90, 220)).save(path);
        return QUrl::fromLocalFile(path);
    }
    // The bytes of a PNG picture, as a file or the clipboard gives them.
    Q_INVOKABLE QByteArray pictureBytes(int width, int height)
    {
        QFile file(picture(width, height).toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Q_INVOKABLE void setPlatform(const QString &name)
    {
        vellumo::PlatformInfo::setOverride(name.isEmpty() ? std::nullopt
                                                          : vellumo::PlatformInfo::fromName(name));
    }
    // A path in the test's folder as Qt's own save dialog returns a typed name: no "file:" scheme.
    Q_INVOKABLE QString bareSavePath(const QString &name) const { return m_dir.filePath(name); }
    Q_INVOKABLE bool isPng(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && testsupport::isPng(file.read(8));
    }
    Q_INVOKABLE void resetEditor() { vellumo::EditorController::to()->reset(); }
    // A fresh folder in the test's folder (with `files` in it), for the file dialog to show.
    Q_INVOKABLE QUrl folder(const QString &name, const QStringList &files = {})
    {
        QDir(m_dir.path()).mkpath(name);
        for (const QString &file : files) {
            QFile out(m_dir.filePath(name + QLatin1Char('/') + file));
            if (out.open(QIODevice::WriteOnly))
                out.write("x");
        }
        return QUrl::fromLocalFile(m_dir.filePath(name));
    }
    Q_INVOKABLE QString homePath() const { return QDir::homePath(); }
    Q_INVOKABLE void setHotkeysWork(bool work)
    {
        static_cast<SwitchableHotkeys *>(vellumo::AppService::to()->globalHotkeys())->setWorking(work);
    }

private:
    QTemporaryDir m_dir;
};

// Only the editor, the media controller and the table of actions, not the whole application.
class Setup : public testsupport::QuickTestSetup {
public:
    Setup()
        : QuickTestSetup(Services::Own)
    {
    }

private:
    void start() override
    {
        auto &registry = vellumo::ServiceRegistry::instance();
        auto *editor = registry.registerImmediate<vellumo::EditorController>();
        registry.registerImmediate<vellumo::MediaController>(editor);
        registry.registerImmediate<vellumo::Actions>(); // the import panel shows a hotkey of the table
        registry.registerImmediate<vellumo::AppService>()->setGlobalHotkeys(
            std::make_unique<SwitchableHotkeys>());
        vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
        qmlRegisterSingletonInstance("VellumoMediaTest", 1, 0, "Support", new MediaTestSupport(this));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_media, Setup)

#include "tst_qml_media.moc"
