#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>

namespace vellumo {

// The rating dialog's form: a review and a star rating. Happy users (4 or 5 stars) are sent to the store
// review with their text on the clipboard; the others to the feedback e-mail. Made with its dialog and
// discarded with it.
class RateWidgetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString review READ review WRITE setReview NOTIFY reviewChanged FINAL)
    // The validation error under the review field, "" while there is none. Set only by submit().
    Q_PROPERTY(QString reviewError READ reviewError NOTIFY reviewErrorChanged FINAL)
    Q_PROPERTY(double rating READ rating WRITE setRating NOTIFY ratingChanged FINAL)
    Q_PROPERTY(QString appName READ appName CONSTANT FINAL)

public:
    explicit RateWidgetController(QObject *parent = nullptr);

    const QString &review() const { return m_review; }
    void setReview(const QString &review);
    const QString &reviewError() const { return m_reviewError; }
    double rating() const { return m_rating; }
    void setRating(double rating);
    static QString appName();

    // Checks the review; then the store review (4 stars or more) or the feedback e-mail whose subject
    // ends in " Review".
    Q_INVOKABLE void submit();

signals:
    void reviewChanged();
    void reviewErrorChanged();
    void ratingChanged();

private:
    void setReviewError(const QString &error);

    Console m_console{QStringLiteral("RateWidgetController")};
    QString m_review;
    QString m_reviewError;
    double m_rating = 0;
};

} // namespace vellumo
