#pragma once

#include "QmlLogLines.h"

#include "core/Utils.h"
#include <QQuickItem>
#include <QVariantList>

// What the QML tests of the shell need from C++: the platform predicates set per test, the signed-in
// state the route guard asks, the state an import leaves in the design, and the log lines.
class TestSupport : public testsupport::QmlLogLines {
    Q_OBJECT

public:
    explicit TestSupport(QObject *parent = nullptr);
    ~TestSupport() override;

    // "windows", "linux", "macos", ... or "" for the native platform.
    Q_INVOKABLE void setPlatform(const QString &name);
    Q_INVOKABLE void setSignedIn(bool signedIn);
    // An image and a stock-photo background, as an import leaves them.
    Q_INVOKABLE void setImported();
    // A desktop with dark (or, false, its own) colours, as a dark desktop theme gives the application.
    Q_INVOKABLE void setSystemDark(bool dark);
    // The contact addresses of the configuration, and whether a mail client (any address handler) takes
    // what is opened; the addresses opened are kept in openedUrls. resetState() puts both back.
    Q_INVOKABLE void setContactAddresses(const QString &support, const QString &issues);
    Q_INVOKABLE void setUrlsOpen(bool open);
    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    // The editor and the main screen's values as at start.
    Q_INVOKABLE void resetState();
    // Every text a user can see or hover under root, popups included when root is the window's content:
    // [{item, text, where}] for each visible item's text, placeholder and title, and the tooltip it carries.
    Q_INVOKABLE QVariantList visibleTexts(QQuickItem *root) const;
    // An environment variable, empty when unset.
    Q_INVOKABLE QString environment(const QString &name) const;
    // The names of an object's properties (QML cannot list a singleton's).
    Q_INVOKABLE QStringList propertyNames(QObject *object) const;
    // The texts of one translation table.
    Q_INVOKABLE QStringList tableTexts(const QString &code) const;

private:
    bool m_signedIn = true;
    vellumo::Utils::ContactDetailsSource m_contactDetails;
    QStringList m_openedUrls;
};
