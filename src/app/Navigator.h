#pragma once

#include "AppPages.h"
#include "core/Console.h"
#include "core/Utils.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

namespace vellumo {

// Opens routes of the route table: by name with the route's guard (the page stack of the window), or,
// through Utils.adaptiveRouteOpen, as a page on narrow windows and as a 600 x 900 dialog over the editor
// on wide ones (no guard then). The window's QML listens to the requests and shows the screens; it tells
// the navigator when a page or dialog closes. Reached from QML as the singleton `Navigator`.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged FINAL)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged FINAL)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY argumentsChanged FINAL)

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

    // Runs the guards (when asked) until a route opens; an unlisted route ends on "/unknown".
    static Destination resolve(const QString &route, bool runGuards, const QVariant &arguments = QVariant());

    // Navigates by name with the guard: push, replace the current page, or replace every page.
    Q_INVOKABLE void toNamed(const QString &route,
                             vellumo::Utils::NavigationMethod method = Utils::NavigationMethod::Push,
                             const QVariantMap &parameters = {}, const QVariant &arguments = QVariant());
    // Closes the page or dialog on top.
    Q_INVOKABLE void back();
    // Utils.adaptiveRouteOpen: a page below 800 wide, a dialog (without the guard) at 800 and wider.
    void adaptiveRouteOpen(const QString &route, Utils::NavigationMethod method,
                           const QVariantMap &parameters);

    // The window reports that the page or dialog of a route has closed.
    Q_INVOKABLE void closed(const QString &route);
    // The address of a QML type's file inside the module (a screen, the editor, a control panel), or ""
    // while no area provides it yet.
    Q_INVOKABLE QString componentUrl(const QString &screen) const;

    // Installs adaptiveRouteOpen as Utils' navigator.
    void install();

signals:
    void currentRouteChanged();
    void parametersChanged();
    void argumentsChanged();
    // page: route, screen, url, arguments, parameters.
    void pageRequested(const QVariantMap &page, vellumo::Utils::NavigationMethod method);
    void dialogRequested(const QVariantMap &page);
    void backRequested();
    void routeClosed(const QString &route);

private:
    QVariantMap page(const Destination &destination, const QVariantMap &parameters) const;
    void setCurrent(const QString &route, const QVariantMap &parameters, const QVariant &arguments);

    Console m_console{QStringLiteral("Navigator")};
    QString m_currentRoute;
    QVariantMap m_parameters;
    QVariant m_arguments;
    mutable QHash<QString, QString> m_screenUrls;
};

} // namespace vellumo
