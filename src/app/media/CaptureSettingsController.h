#pragma once

#include "platform/CaptureShortcuts.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vellumo {

// The capture part of the settings: every screen for a full-screen capture, windows without the
// desktop behind, and, where the desktop gives applications no global hotkeys, the capture commands to
// bind as the desktop's own shortcuts (added by the application where the desktop has a way for it).
class CaptureSettingsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool allScreens READ allScreens WRITE setAllScreens NOTIFY changed FINAL)
    Q_PROPERTY(bool windowTransparent READ windowTransparent WRITE setWindowTransparent NOTIFY changed FINAL)
    // The desktop's name ("GNOME", "sway", ...; empty when unknown) and whether the shortcuts can be
    // added to it from here.
    Q_PROPERTY(QString desktopName READ desktopName CONSTANT FINAL)
    Q_PROPERTY(bool canRegister READ canRegister CONSTANT FINAL)
    // The commands to bind: each {id, command, keys}.
    Q_PROPERTY(QVariantList commands READ commands CONSTANT FINAL)
    // sway: the configuration lines that keep the bindings; empty elsewhere.
    Q_PROPERTY(QString configLines READ configLines CONSTANT FINAL)
    // The outcome of the last registerShortcuts, in the user's language; empty before.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged FINAL)
public:
    explicit CaptureSettingsController(QObject *parent = nullptr);
    // For tests: a given desktop, program and way of adding the shortcuts.
    using Register =
        std::function<QString(CaptureShortcuts::Desktop, const QList<CaptureShortcuts::Command> &)>;
    CaptureSettingsController(CaptureShortcuts::Desktop desktop, const QString &program, Register reg,
                              QObject *parent = nullptr);

    bool allScreens() const;
    void setAllScreens(bool all);
    bool windowTransparent() const;
    void setWindowTransparent(bool transparent);

    QString desktopName() const { return CaptureShortcuts::desktopName(m_desktop); }
    bool canRegister() const { return CaptureShortcuts::canRegister(m_desktop); }
    QVariantList commands() const;
    QString configLines() const;
    QString status() const { return m_status; }
    bool failed() const { return m_failed; }

    Q_INVOKABLE void registerShortcuts();

signals:
    void changed();
    void statusChanged();

private:
    CaptureShortcuts::Desktop m_desktop;
    QList<CaptureShortcuts::Command> m_commands;
    Register m_register;
    QString m_status;
    bool m_failed = false;
};

} // namespace vellumo
