#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

class EditorController;

// The rules of the device frame panel: the catalogue as the five group drop-downs list it (each device
// with its kind, so that the generic "Small" phone and "Small" tablet read apart), choosing a device, the
// "None" chip that takes the frame away and brings the last device back, and the two switches of a shown
// phone or tablet: the way it stands (left to itself: on its side for a landscape picture) and whether the
// picture covers its screen or is fitted whole into it. Nothing changes before the design is ready, as the
// panel's controls are disabled then.
class DeviceFrameController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList groups READ groups CONSTANT FINAL)
    Q_PROPERTY(bool turnable READ turnable NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool landscape READ landscape NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool fitted READ fitted NOTIFY stateChanged FINAL)

public:
    explicit DeviceFrameController(EditorController *editor, QObject *parent = nullptr);

    // {name, devices: [{key, name, kind}]} per group, in the picker's order; `kind` is the translation
    // key of the device's kind: "device_phone", "device_tablet", "device_laptop" or "device_monitor".
    QVariantList groups() const;

    // A shown device that can stand either way: a phone or a tablet.
    bool turnable() const;
    // The shown device (or the chosen one, while none is shown) stands on its side.
    bool landscape() const;
    // The picture is fitted whole into the screen rather than covering it.
    bool fitted() const;

    // A drop-down entry: the device becomes the design's and its frame shows.
    Q_INVOKABLE void choose(const QString &key);
    // The "None" chip: the frame goes, or the last chosen device comes back.
    Q_INVOKABLE void toggleNone();
    // Stands the shown device the other way, from then on as chosen rather than by the picture.
    Q_INVOKABLE void toggleOrientation();
    // Between covering the screen and showing the whole picture.
    Q_INVOKABLE void toggleFit();

signals:
    void stateChanged();

private:
    EditorController *m_editor;
};

} // namespace vellumo
