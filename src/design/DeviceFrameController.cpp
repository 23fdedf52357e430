/*
 * Lists the device catalogue for the panel and passes choices on to the editor. It keeps no state
 * besides the editor pointer: the device key and the frame switch are both held by the editor.
 */
#include "DeviceFrameController.h"

#include "EditorController.h"
#include "render/DeviceCatalogue.h"

namespace vellumo {

DeviceFrameController::DeviceFrameController(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
}

QVariantList DeviceFrameController::groups() const
{
    QVariantList out;
    for (DeviceGroup group : DeviceCatalogue::groups()) {
        QVariantList devices;
        for (const Device *d : DeviceCatalogue::devicesOf(group))
            devices << QVariantMap{{QStringLiteral("key"), d->key}, {QStringLiteral("name"), d->name}};
        out << QVariantMap{{QStringLiteral("name"), DeviceCatalogue::groupName(group)},
                           {QStringLiteral("devices"), devices}};
    }
    return out;
}

void DeviceFrameController::choose(const QString &key)
{
    if (!m_editor->isReady() || !DeviceCatalogue::find(key))
        return;
    // The device is set first, so a hidden frame does not come up with the previous device.
    m_editor->setDevice(key);
    m_editor->setDeviceFrameEnabled(true);
}

void DeviceFrameController::toggleNone()
{
    if (!m_editor->isReady())
        return;
    // Only the switch flips; the device key is left alone, which is what lets a second call bring
    // the device back.
    m_editor->setDeviceFrameEnabled(!m_editor->deviceFrameEnabled());
}

} // namespace vellumo
