#pragma once

// QML registrations of screen capture: the ScreenshotService singleton (the registry's instance), the
// capture modes as `ScreenshotMode.Region` and so on, and the hotkey texts that write the shortcuts.

#include "app/actions/HotkeyText.h"
#include "app/media/CaptureSettingsController.h"
#include "app/media/ScreenshotService.h"
#include "core/ServiceRegistry.h"
#include "platform/ScreenshotMode.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

struct ScreenshotServiceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ScreenshotService)
    QML_NAMED_ELEMENT(ScreenshotService)
    QML_SINGLETON
public:
    static ScreenshotService *create(QQmlEngine *, QJSEngine *)
    {
        ScreenshotService *instance = ServiceRegistry::instance().get<ScreenshotService>();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

struct ScreenshotModeForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ScreenshotModes)
    QML_NAMED_ELEMENT(ScreenshotMode)
    QML_UNCREATABLE("The capture modes are an enumeration.")
};

struct HotkeyTextForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::HotkeyText)
    QML_NAMED_ELEMENT(HotkeyText)
    QML_SINGLETON
public:
    static HotkeyText *create(QQmlEngine *, QJSEngine *)
    {
        HotkeyText *instance = &HotkeyText::instance();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

// The settings' capture section makes its own controller: `CaptureSettingsController { id: capture }`.
struct CaptureSettingsControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::CaptureSettingsController)
    QML_NAMED_ELEMENT(CaptureSettingsController)
};

} // namespace vellumo::qml
