/*
 * Builds the device catalogue into nested variant maps for the panel and turns its clicks into
 * setter calls on the editor. The controller keeps no device state of its own: turnable, landscape
 * and fitted read the editor's current design at each call. A change comes back through the
 * editor's designChanged, which is passed on as stateChanged so that bindings read again. These
 * three queries answer false without an editor, while the actions need one.
 */
#include "DeviceFrameController.h"

#include "EditorController.h"
#include "render/DeviceCatalogue.h"
#include "render/ImageGroupLayout.h"

namespace vellumo {

namespace {
QString kindKey(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Phone:
        return QStringLiteral("device_phone");
    case DeviceKind::Tablet:
        return QStringLiteral("device_tablet");
    case DeviceKind::Laptop:
        return QStringLiteral("device_laptop");
    case DeviceKind::Monitor:
        return QStringLiteral("device_monitor");
    }
    // Serves only a value outside the four kinds; without a default label, a compiler can warn
    // about a new kind that has no case.
    return QString();
}
} // namespace

DeviceFrameController::DeviceFrameController(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    if (m_editor)
        connect(m_editor, &EditorController::designChanged, this, &DeviceFrameController::stateChanged);
}

QVariantList DeviceFrameController::groups() const
{
    QVariantList out;
    for (DeviceGroup group : DeviceCatalogue::groups()) {
        QVariantList devices;
        for (const Device *d : DeviceCatalogue::devicesOf(group)) {
            devices << QVariantMap{{QStringLiteral("key"), d->key},
                                   {QStringLiteral("name"), d->name},
                                   {QStringLiteral("kind"), kindKey(d->kind)}};
        }
        out << QVariantMap{{QStringLiteral("name"), DeviceCatalogue::groupName(group)},
                           {QStringLiteral("devices"), devices}};
    }
    return out;
}

bool DeviceFrameController::turnable() const
{
    if (!m_editor || !m_editor->deviceFrameEnabled())
        return false;
    const Device *device = DeviceCatalogue::find(m_editor->device());
    // A key that the catalogue does not know counts as not turnable.
    return device && (device->kind == DeviceKind::Phone || device->kind == DeviceKind::Tablet);
}

bool DeviceFrameController::landscape() const
{
    // Also while no frame is shown: how the chosen device would stand.
    const Device *device = m_editor ? DeviceCatalogue::find(m_editor->device()) : nullptr;
    return device && ImageGroupLayout::standsLandscape(m_editor->design(), *device);
}

bool DeviceFrameController::fitted() const
{
    return m_editor && m_editor->deviceFit() == DeviceFit::Fit;
}

void DeviceFrameController::choose(const QString &key)
{
    if (!m_editor->isReady() || !DeviceCatalogue::find(key))
        return;
    // The device is set before the frame is shown, so a hidden frame does not appear with the
    // previous device first.
    m_editor->setDevice(key);
    m_editor->setDeviceFrameEnabled(true);
}

void DeviceFrameController::toggleNone()
{
    if (!m_editor->isReady())
        return;
    m_editor->setDeviceFrameEnabled(!m_editor->deviceFrameEnabled());
}

void DeviceFrameController::toggleOrientation()
{
    if (!m_editor->isReady() || !turnable())
        return;
    // The turn starts from how the device stands now, not from the stored orientation: one that
    // lies on its side only because of a landscape picture becomes Portrait at the first click.
    m_editor->setDeviceOrientation(landscape() ? DeviceOrientation::Portrait : DeviceOrientation::Landscape);
}

void DeviceFrameController::toggleFit()
{
    if (!m_editor->isReady())
        return;
    m_editor->setDeviceFit(fitted() ? DeviceFit::Cover : DeviceFit::Fit);
}

} // namespace vellumo
