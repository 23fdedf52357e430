#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>

class QWindow;

namespace vellumo {

class EditorController;
class Persistence;
class TrayController;
class WindowControl;
Q_MOC_INCLUDE("design/EditorController.h")
Q_MOC_INCLUDE("persistence/Persistence.h")

// The values of the main screen: the side panel of wide windows, the highlighted tab of the bottom bar and
// how a tap on a tab is answered, the reset prompt, the demo link and the embedded start, and the main
// window's duties. The actions of its bars and menus are the action table's (Actions). Registered at
// start; reached from QML as the singleton `MainScreenController`.
class MainScreenController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(vellumo::Persistence *persistence READ persistence CONSTANT FINAL)
    Q_PROPERTY(vellumo::EditorController *editor READ editor CONSTANT FINAL)
    Q_PROPERTY(
        bool sidePanelShown READ sidePanelShown WRITE setSidePanelShown NOTIFY sidePanelShownChanged FINAL)
    Q_PROPERTY(bool sidePanelOpen READ sidePanelOpen WRITE setSidePanelOpen NOTIFY sidePanelOpenChanged FINAL)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex WRITE setSelectedTabIndex NOTIFY
                   selectedTabIndexChanged FINAL)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged FINAL)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged FINAL)
    // The desktop shows tray icons: "minimize-to-tray" can hide the window there. Without a tray the
    // option is unavailable (closing with it on minimises the window instead).
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged FINAL)
    // Whether "Watch Demo" leads anywhere: the configuration has the demo's address for this platform.
    Q_PROPERTY(bool hasDemoLink READ hasDemoLink NOTIFY demoLinkChanged FINAL)

public:
    // How the bottom bar answers a tap on a tab.
    enum class TabChoice { TogglePanel, OpenSheet, ShowPanel };
    Q_ENUM(TabChoice)

    explicit MainScreenController(QObject *parent = nullptr);
    ~MainScreenController() override;

    static MainScreenController *to();

    void onInit() override;
    void onReady() override;
    void onClose() override;

    // Desktop: listens to the main window's close requests from now until onClose, and keeps its title
    // bar dark or light with the theme. A close request then ends in onWindowClose.
    void attachWindow(QWindow *window);
    // With "minimize-to-tray" on, a close request hides the window in the tray (or, where the desktop has
    // no tray, minimises it) and the application goes on; otherwise the window closes and the
    // application ends. While the application quits, the window always closes. Returns whether the
    // window may close.
    bool onWindowClose();
    // Ends the application, whatever closing the window does (Ctrl+Q, the tray's "Quit", the unsaved
    // changes prompt).
    void quitApplication();
    bool trayAvailable();
    TrayController &tray();
    // Sets the title bar dark or light after the current theme.
    void applyWindowBrightness();
    // Brings the window back and to the front (restoring it when minimised, showing it when it is in the
    // tray); a second start asks for it.
    void showWindow();
    // The same without a second start behind it (the tray, the unsaved-changes prompt).
    void revealWindow();

    Persistence *persistence() const { return m_persistence; }
    EditorController *editor() const { return m_editor; }
    bool sidePanelShown() const { return m_sidePanelShown; }
    void setSidePanelShown(bool value);
    bool sidePanelOpen() const { return m_sidePanelOpen; }
    void setSidePanelOpen(bool value);
    int selectedTabIndex() const { return m_selectedTabIndex; }
    void setSelectedTabIndex(int value);
    // The items of the tab bar for the current window width: {tab, label, icon} (ScreenTable's tabs); the
    // transform tab only below 800 wide.
    QVariantList tabs() const;
    QString windowTitle() const;

    // The leading button of the app bar on wide windows: hides the panel's content at once and opens or
    // closes the side panel.
    Q_INVOKABLE void toggleSidePanel();
    // The width animation of the side panel has ended.
    Q_INVOKABLE void sidePanelAnimationFinished();

    // A tap on the tab at index; panelVisible is the bar's own flag. Selects the tab, or tells the bar to
    // toggle its panel (the highlighted tab again) or to open the controls sheet (a tab whose panel shows
    // there: transform).
    Q_INVOKABLE vellumo::MainScreenController::TabChoice chooseTab(int index, bool panelVisible);

    // The demo link: logs "watch-demo" and opens the website (the mobile demo on phones).
    Q_INVOKABLE void watchDemo();
    static QString demoLink();
    bool hasDemoLink() const { return !demoLink().isEmpty(); }
    // The reset prompt, only while the design is ready.
    Q_INVOKABLE void showResetPrompt();

signals:
    void sidePanelShownChanged();
    void sidePanelOpenChanged();
    void selectedTabIndexChanged();
    void tabsChanged();
    void windowTitleChanged();
    void trayAvailableChanged();
    void demoLinkChanged();
    // The window shows the reset prompt ("reset" / "reset_warning" with cancel and reset).
    void resetPromptRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int activeTabOf(int index) const;
    // The window manager's controls for the main window, made on first use.
    WindowControl &windowControl();
    void followWidth();

    Console m_console{QStringLiteral("MainScreenController")};
    Persistence *m_persistence = nullptr;
    EditorController *m_editor = nullptr;
    QPointer<QWindow> m_window;
    std::unique_ptr<WindowControl> m_windowControl;
    std::unique_ptr<TrayController> m_tray;
    bool m_quitting = false;
    bool m_sidePanelShown = false;
    bool m_sidePanelOpen = false;
    int m_selectedTabIndex = 0;
    bool m_narrowTabs = false;
};

} // namespace vellumo
