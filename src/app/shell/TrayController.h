#pragma once

#include "core/Console.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vellumo {

class TrayIcon;

// The main window's icon in the desktop's tray while "minimize-to-tray" is on: its menu shows the
// window again, takes a capture or quits, and a click on it shows the window. Where the desktop has no
// tray the option is unavailable and closing the window minimises it instead (MainScreenController).
class TrayController : public QObject {
    Q_OBJECT
public:
    // showWindow brings the window back; quit ends the application (asking about unsaved work).
    TrayController(std::function<void()> showWindow, std::function<void()> quit, QObject *parent = nullptr);
    ~TrayController() override;

    // The platform's icon; tests give their own.
    void setIcon(std::unique_ptr<TrayIcon> icon);
    TrayIcon *icon();

    bool available();
    // The icon shows while the setting is on and the desktop has a tray.
    void update();

    // The menu's entries in order, as shown (tests read them).
    QStringList entryTexts() const { return m_texts; }

signals:
    void availableChanged();

private:
    void buildMenu();

    Console m_console{QStringLiteral("TrayController")};
    std::function<void()> m_showWindow;
    std::function<void()> m_quit;
    std::unique_ptr<TrayIcon> m_icon;
    QStringList m_texts;
    bool m_available = false;
    bool m_wanted = false; // the setting as the last update() found it
};

} // namespace vellumo
