#pragma once

#include "app/navigation/AppPages.h"
#include "core/Console.h"
#include "core/Utils.h"
#include "design/EditorController.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vellumo {

// Opens routes of the route table: by name with the route's guard (the page stack of the window), or,
// through Utils.adaptiveRouteOpen, as a page on narrow windows and as a 600 x 900 dialog over the editor
// on wide ones (no guard then). It keeps the stack of pages and the open dialog, so it alone decides what
// "back" closes; the window's QML only carries out its requests and reports when a dialog has closed.
// It also tells the window which QML file shows a screen or panel and which panel a tab or side-menu
// section opens (ScreenTable). Reached from QML as the singleton `Navigator`.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged FINAL)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged FINAL)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY argumentsChanged FINAL)
    // The side menu's panel sections: {id, titleKey, panel, expanded, wideOnly}.
    Q_PROPERTY(QVariantList drawerSections READ drawerSections CONSTANT FINAL)
    // The app lock covers the window: the route is "/unlock" and back is refused.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged FINAL)

public:
    // What opens for a route after its guards: the route it ends on and the screen that shows it.
    struct Destination {
        QString route;
        QString screen; // QML type name
        QVariant arguments;
        bool listed = true;
    };

    static Navigator &instance();
    explicit Navigator(QObject *parent = nullptr);

    const QString &currentRoute() const { return m_currentRoute; }
    const QVariantMap &parameters() const { return m_parameters; }
    const QVariant &arguments() const { return m_arguments; }
    // The routes of the page stack, bottom first.
    QStringList pageRoutes() const;
    // The route shown as a dialog over the editor, or "" while there is none.
    const QString &dialogRoute() const { return m_dialog.route; }

    // Runs the guards (when asked) until a route opens; an unlisted route ends on "/unknown".
    static Destination resolve(const QString &route, bool runGuards, const QVariant &arguments = QVariant());

    // Navigates by name with the guard: push, replace the current page, or replace every page.
    Q_INVOKABLE void toNamed(const QString &route,
                             vellumo::Utils::NavigationMethod method = Utils::NavigationMethod::Push,
                             const QVariantMap &parameters = {}, const QVariant &arguments = QVariant());
    // Closes what is on top: the dialog over the editor; else the page on top of another; else a screen
    // that replaced the editor goes back to the editor. On the editor itself nothing happens.
    Q_INVOKABLE void back();
    // Utils.adaptiveRouteOpen: a page below 800 wide, a dialog (without the guard) at 800 and wider.
    void adaptiveRouteOpen(const QString &route, Utils::NavigationMethod method,
                           const QVariantMap &parameters);

    // The window reports that the dialog of dialogRequested's page "dialog" has closed, however it was
    // closed (back, Escape, a press outside, another dialog taking its place).
    Q_INVOKABLE void dialogClosed(int dialog);

    // The address of a screen's, panel's or part's QML file inside the module, or "" while it is not
    // built yet. A name the table does not list is an error in the caller: logged, and "" as well.
    Q_INVOKABLE QString componentUrl(const QString &name) const;
    // The panel the bottom bar's card shows for a tab, or "" for a tab whose panel opens in the controls
    // sheet (and for a value that is not a tab).
    Q_INVOKABLE QString panelForTab(vellumo::EditorSession::ActiveTab tab) const;
    // The panel of a tab that opens the controls sheet, or "" for the others.
    Q_INVOKABLE QString sheetPanelForTab(vellumo::EditorSession::ActiveTab tab) const;
    QVariantList drawerSections() const;

    // While locked the current route is "/unlock", back does nothing, and no other route opens except
    // "/feedback" (the unlock screen's "need help"), whose back returns to the lock. The pages under the
    // lock stay as they were, so unlocking returns to them; an open dialog over the editor is closed.
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    static const QString unlockRoute;

    // Installs adaptiveRouteOpen as Utils' navigator.
    void install();

signals:
    void currentRouteChanged();
    void parametersChanged();
    void argumentsChanged();
    // page: route, screen, url, arguments, parameters (and, for a dialog, its number "dialog"). The
    // method is the one to carry out: the first page always replaces everything.
    void pageRequested(const QVariantMap &page, vellumo::Utils::NavigationMethod method);
    void dialogRequested(const QVariantMap &page);
    // back(): take the page on top off the stack; close the dialog.
    void popRequested();
    void dialogCloseRequested();
    // A page or dialog of this route has closed.
    void routeClosed(const QString &route);
    void lockedChanged();

private:
    struct Page {
        QString route;
        QVariantMap parameters;
        QVariant arguments;
    };
    struct Dialog {
        int number = 0;
        QString route;
    };

    QVariantMap page(const Destination &destination, const QVariantMap &parameters) const;
    void setCurrent(const QString &route, const QVariantMap &parameters, const QVariant &arguments);

    Console m_console{QStringLiteral("Navigator")};
    QString m_currentRoute;
    QVariantMap m_parameters;
    QVariant m_arguments;
    QList<Page> m_pages;
    Dialog m_dialog; // the one on top
    QHash<int, QString> m_openDialogs;
    int m_lastDialog = 0;
    bool m_locked = false;
    qsizetype m_lockedPages = 0; // the pages under the lock
};

} // namespace vellumo
