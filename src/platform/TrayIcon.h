#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellumo {

// The application's icon in the desktop's tray (the status-notifier tray of Linux desktops, the
// notification area of Windows, the menu bar of macOS) with its menu. Where the desktop has no tray the
// icon is unavailable: nothing shows and the caller falls back to minimising the window.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // One entry of the icon's menu: its text and what choosing it does.
    struct Entry {
        QString text;
        std::function<void()> trigger;
    };

    explicit TrayIcon(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The implementation for the running session: the system tray where the application object has
    // one (a widgets application on a desktop whose tray is there), otherwise the null one.
    // VELLUMO_TRAY=null overrides it (tests).
    static std::unique_ptr<TrayIcon> create();

    // The desktop shows tray icons now.
    virtual bool isAvailable() const = 0;
    // Replaces the menu.
    virtual void setEntries(const QList<Entry> &entries) = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;

signals:
    // The icon itself was clicked (not its menu).
    void activated();
};

} // namespace vellumo
