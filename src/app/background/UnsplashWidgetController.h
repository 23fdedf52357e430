#pragma once

#include "core/Console.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace vellumo {

class ImageControlsController;
class UnsplashService;

// The stock photo search sheet's state: the search text, the results (photo records) and whether a
// search is under way, done or failed. Made when the sheet opens and gone when it closes, so every
// opening starts from the photos of the strip.
class UnsplashWidgetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged FINAL)
    Q_PROPERTY(vellumo::UnsplashWidgetController::Status status READ status NOTIFY statusChanged FINAL)
    // The translation key of the error shown in place of the results.
    Q_PROPERTY(QString message READ message NOTIFY statusChanged FINAL)

public:
    enum class Status { Loading, Success, Error };
    Q_ENUM(Status)

    static constexpr int MaxTextLength = 50;

    // The registry's service and strip.
    explicit UnsplashWidgetController(QObject *parent = nullptr);
    UnsplashWidgetController(UnsplashService *service, ImageControlsController *imageControls,
                             QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList results() const { return m_results; }
    Status status() const { return m_status; }
    QString message() const { return m_message; }

    // results := the strip's stock photos, status := success. Without a usable key the status is an
    // error that says the search is not set up.
    void loadCache();
    // Sends the "search" event, then asks for 30 random photos for the query; the answer replaces the
    // results and the cache. A failure shows "empty_result". A search does not cancel one under way:
    // whichever answer arrives last is shown.
    Q_INVOKABLE void search(const QString &query);
    // A search for "Abstract Backgrounds".
    Q_INVOKABLE void feelingLucky();
    // Makes the result at index the background and reports its download once it is.
    Q_INVOKABLE void choose(int index);
    // The photographer's profile link of the result at index, with the referral parameters; "" when none.
    Q_INVOKABLE QString profileLink(int index) const;
    Q_INVOKABLE void openProfile(int index);

    static QString luckyQuery() { return QStringLiteral("Abstract Backgrounds"); }

signals:
    void textChanged();
    void resultsChanged();
    void statusChanged();

private:
    void setResults(const QVariantList &records);
    void setStatus(Status status, const QString &message = QString());

    QPointer<UnsplashService> m_service;
    QPointer<ImageControlsController> m_imageControls;
    QString m_text;
    QVariantList m_results;
    Status m_status = Status::Success;
    QString m_message;
    Console m_console{QStringLiteral("UnsplashWidgetController")};
};

} // namespace vellumo
