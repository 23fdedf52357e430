#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

// The About screen's rows (name and version, the store page where there is one, the web pages, the
// share row on phones, the contributors and the licences) and what each does; the licences of the
// registry for the licences page. Made with the screen.
class AboutScreenController : public QObject {
    Q_OBJECT

public:
    explicit AboutScreenController(QObject *parent = nullptr);

    // [{id, title, subtitle, icon, arrow, available, reason}] in the order of the screen; the titles in
    // the current language (revision is Tr.revision, so a binding reads them again when the language
    // changes). A link row whose address is not configured is not available, and reason says so.
    Q_INVOKABLE QVariantList rows(int revision = 0) const;
    // What a row's tap does: opens its link, the share sheet or (id "licenses") nothing here, the screen
    // shows the licences page itself.
    Q_INVOKABLE void activate(const QString &id);
    // The address a link row opens, "" for the other rows.
    static QString linkOf(const QString &id);

    // [{index, name}]: the licence entries, one per group of components.
    Q_INVOKABLE QVariantList licenses() const;
    Q_INVOKABLE QString licenseText(int index) const;

private:
    Console m_console{QStringLiteral("AboutScreenController")};
};

} // namespace vellumo
