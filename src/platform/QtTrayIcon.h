#pragma once

#include "platform/TrayIcon.h"

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace vellumo {

// The tray icon through Qt's QSystemTrayIcon: on Linux the desktop's status-notifier tray over D-Bus
// (or the older X11 tray where only that exists), with the application's window icon. Needs a
// QApplication.
class QtTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject *parent = nullptr);
    ~QtTrayIcon() override;

    bool isAvailable() const override;
    void setEntries(const QList<Entry> &entries) override;
    void setToolTip(const QString &text) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace vellumo
