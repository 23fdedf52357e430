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
class ScreenshotService;
class WindowControl;
Q_MOC_INCLUDE("design/EditorController.h")
Q_MOC_INCLUDE("persistence/Persistence.h")

// The values of the main screen and the actions of its bars: the side panel of wide windows, the
// highlighted tab of the bottom bar and how a tap on a tab is answered, the entries of the capture,
// export and more-options menus, the reset prompt and the embedded start. Registered at start; reached
// from QML as the singleton `MainScreenController`.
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
    // With "minimize-to-tray" on, a close request only minimises the window and the application goes on;
    // otherwise the window closes and the application ends. Returns whether the window may close.
    bool onWindowClose();
    // Sets the title bar dark or light after the current theme.
    void applyWindowBrightness();
    // Brings the window back and to the front (restoring it when minimised); a second start asks for it.
    void showWindow();

    Persistence *persistence() const { return m_persistence; }
    EditorController *editor() const { return m_editor; }
    bool sidePanelShown() const { return m_sidePanelShown; }
    void setSidePanelShown(bool value);
    bool sidePanelOpen() const { return m_sidePanelOpen; }
    void setSidePanelOpen(bool value);
    int selectedTabIndex() const { return m_selectedTabIndex; }
    void setSelectedTabIndex(int value);
    // The items of the tab bar for the current window width: {tab, label}; the transform tab only below
    // 800 wide.
    QVariantList tabs() const;
    QString windowTitle() const;

    // The leading button of the app bar on wide windows: hides the panel's content at once and opens or
    // closes the side panel.
    Q_INVOKABLE void toggleSidePanel();
    // The width animation of the side panel has ended.
    Q_INVOKABLE void sidePanelAnimationFinished();

    // A tap on the tab at index; panelVisible is the bar's own flag. Selects the tab, or tells the bar to
    // toggle its panel (the highlighted tab again) or to open the adjustments sheet (transform).
    Q_INVOKABLE vellumo::MainScreenController::TabChoice chooseTab(int index, bool panelVisible);

    // Menu entries, built when a menu opens: {id, label, icon, hint}.
    Q_INVOKABLE QVariantList captureEntries() const;
    Q_INVOKABLE QVariantList exportEntries() const;
    Q_INVOKABLE QVariantList moreOptionsEntries() const;
    // Runs the action of a menu entry by its id.
    Q_INVOKABLE void activate(const QString &entryId);

    // The capture of a mode ("region", "screen", "windowNoShadow"), hiding the window first or not.
    Q_INVOKABLE void takeScreenshot(const QString &mode, bool hide);
    // An operation of the editor (importMedia, exportDesign, copy, exportOriginalMedia, importDemo,
    // paste) when the editor offers it; otherwise the missing operation is logged.
    Q_INVOKABLE void runEditorOperation(const QString &name);
    Q_INVOKABLE bool hasEditorOperation(const QString &name) const;
    // The demo link: logs "watch-demo" and opens the website (the mobile demo on phones).
    Q_INVOKABLE void watchDemo();
    // The reset prompt, only while the design is ready.
    Q_INVOKABLE void showResetPrompt();
    // Opens a secondary screen through Utils.adaptiveRouteOpen (method: 0 push, 1 replace-current,
    // 2 replace-all).
    Q_INVOKABLE void openRoute(const QString &route, int method = 0);

signals:
    void sidePanelShownChanged();
    void sidePanelOpenChanged();
    void selectedTabIndexChanged();
    void tabsChanged();
    void windowTitleChanged();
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
    QPointer<ScreenshotService> m_screenshotService;
    QPointer<QWindow> m_window;
    std::unique_ptr<WindowControl> m_windowControl;
    bool m_sidePanelShown = false;
    bool m_sidePanelOpen = false;
    int m_selectedTabIndex = 0;
    bool m_narrowTabs = false;
};

} // namespace vellumo
