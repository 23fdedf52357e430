#pragma once

#include "core/Console.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace vellumo {

class AnnotationControlsController;
class FontFamilyList;

// The font picker's state: the search text, the families shown and whether there are any. Made by the
// page each time it opens and gone with it, so the search never survives closing the page. The chosen
// family goes to the text tool, which applies it when the page has closed.
class FontsScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(QStringList families READ families NOTIFY familiesChanged FINAL)
    Q_PROPERTY(vellumo::FontsScreenController::Status status READ status NOTIFY statusChanged FINAL)

public:
    enum class Status { Loading, Success, Empty };
    Q_ENUM(Status)

    static constexpr int MaxTextLength = 50;

    // The shipped family list and the registry's text tool.
    explicit FontsScreenController(QObject *parent = nullptr);
    FontsScreenController(const FontFamilyList &list, AnnotationControlsController *textTool,
                          QObject *parent = nullptr);

    QString text() const { return m_text; }
    QStringList families() const { return m_families; }
    Status status() const { return m_status; }

    // Sends the "search" event with the text, then shows the families whose name contains it, without
    // regard to case, in the list's order; every keystroke filters the whole list again.
    Q_INVOKABLE void search(const QString &text);
    // Hands the family to the text tool and closes the page.
    Q_INVOKABLE void pick(const QString &family);

signals:
    void textChanged();
    void familiesChanged();
    void statusChanged();

private:
    const FontFamilyList &m_list;
    QPointer<AnnotationControlsController> m_textTool;
    QString m_text;
    QStringList m_families;
    Status m_status = Status::Loading;
    Console m_console{QStringLiteral("FontsScreenController")};
};

} // namespace vellumo
