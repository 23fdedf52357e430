#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

class EditorController;

// The rules of the device frame panel: the catalogue as the five group drop-downs list it, choosing a
// device, and the "None" chip that takes the frame away and brings the last device back. Nothing changes
// before the design is ready, as the panel's controls are disabled then.
class DeviceFrameController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList groups READ groups CONSTANT FINAL)

public:
    explicit DeviceFrameController(EditorController *editor, QObject *parent = nullptr);

    // {name, devices: [{key, name}]} per group, in the picker's order.
    QVariantList groups() const;

    // A drop-down entry: the device becomes the design's and its frame shows.
    Q_INVOKABLE void choose(const QString &key);
    // The "None" chip: the frame goes, or the last chosen device comes back.
    Q_INVOKABLE void toggleNone();

private:
    EditorController *m_editor;
};

} // namespace vellumo
