#pragma once

// Only tests that link the application's libraries include this header; the support library itself
// stays below them, so it is header-only.
#include "app/startup/App.h"
#include "app/startup/Startup.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

// Test-mode standard paths (nothing touches the user's files) and English texts, for a whole test run.
inline void useTestPathsAndEnglish()
{
    QStandardPaths::setTestModeEnabled(true);
    vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
}

enum class SettingsBox { Closed, Open };

// The registry of services and controllers as the window has it at start. `box` Open also opens the
// settings box (in the test's private HOME), for the controllers that keep their values there.
inline void registerServices(SettingsBox box = SettingsBox::Closed)
{
    vellumo::Startup::registerServices();
    if (box == SettingsBox::Open) {
        vellumo::HiveService::init();
        vellumo::ServiceRegistry::instance().get<vellumo::Persistence>()->open();
    }
}

// The controllers of a window 1280 pixels wide (the side panel beside the canvas). Unit tests start
// them in init() and end them with stopServices() in cleanup(), so every test function begins afresh.
inline void startServices(SettingsBox box = SettingsBox::Closed)
{
    vellumo::Utils::instance().setWindowWidth(1280);
    registerServices(box);
}

inline void stopServices()
{
    vellumo::ServiceRegistry::instance().clear();
}

// What the window has once it is built: the registry, the settings box, the root's fonts and navigator,
// and English texts. The QML tests share one for their whole run.
inline void startApplication()
{
    registerServices(SettingsBox::Open);
    vellumo::App::instance().build();
    vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
}

// What an import leaves behind, without decoding anything: an image file on a stock-photo background
// (`photoUrl`, one of the built-in photos unless told).
inline void
importSomething(vellumo::EditorController *editor,
                const QString &photoUrl = QStringLiteral("qrc:/vellumo/media/backgrounds/aurora.jpg"))
{
    editor->setMediaBytes(QByteArray("png bytes"));
    editor->setMediaType(vellumo::MediaType::File);
    editor->setBackgroundUrl(photoUrl);
    editor->setBackgroundType(vellumo::BackgroundType::Url);
}

// The values of one key in a list of entries (menu rows, tabs), in order.
inline QStringList field(const QVariantList &entries, const char *name)
{
    QStringList values;
    for (const QVariant &entry : entries)
        values.append(entry.toMap().value(QLatin1String(name)).toString());
    return values;
}

} // namespace testsupport
