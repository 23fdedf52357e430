#pragma once

#include "core/Console.h"
#include "core/Utils.h"

#include <QObject>
#include <QString>

namespace vellumo {

// The contact form: message type, message and star rating, sent as an e-mail through the system's mail
// client; happy users (4 stars or more) on a platform with a store review get the review shortcut. The
// screen makes one each time it is built; nothing of the form is kept.
class FeedbackScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(vellumo::Utils::FeedbackType type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged FINAL)
    // The validation error under the message field, "" while there is none. Set only by send().
    Q_PROPERTY(QString messageError READ messageError NOTIFY messageErrorChanged FINAL)
    Q_PROPERTY(double rating READ rating WRITE setRating NOTIFY ratingChanged FINAL)
    Q_PROPERTY(bool showsReview READ showsReview NOTIFY ratingChanged FINAL)
    Q_PROPERTY(QString appName READ appName CONSTANT FINAL)
    // "the App Store" on iOS and macOS, "Google Play" elsewhere.
    Q_PROPERTY(QString storeName READ storeName CONSTANT FINAL)
    // Whether the message has somewhere to go: a contact address is configured for the chosen type.
    Q_PROPERTY(bool canSend READ canSend NOTIFY typeChanged FINAL)

public:
    static constexpr int maxLength = 2000;

    explicit FeedbackScreenController(QObject *parent = nullptr);

    Utils::FeedbackType type() const { return m_type; }
    void setType(Utils::FeedbackType type);
    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    const QString &messageError() const { return m_messageError; }
    double rating() const { return m_rating; }
    void setRating(double rating);
    // At least 4 stars on a platform with a store review (Android, iOS, macOS).
    bool showsReview() const;
    static QString appName();
    static QString storeName();

    // More than four pieces when split at single spaces: what the message and review fields accept.
    static bool isLongEnough(const QString &text);
    // "Vellumo Feedback", "Vellumo Suggestion", "Vellumo Issue".
    static QString subject(Utils::FeedbackType type);

    bool canSend() const;

    // Checks the message; without stars asks for them; otherwise composes the e-mail. When no mail
    // client takes it, mailNotOpened says so (the window offers to copy the message).
    Q_INVOKABLE void send();
    // The mail that was not handed over, as text to paste anywhere: recipient, subject and body.
    Q_INVOKABLE void copyUnsentMail();
    // Copies the message and goes to the store review.
    Q_INVOKABLE void review();

signals:
    void typeChanged();
    void messageChanged();
    void messageErrorChanged();
    void ratingChanged();
    void mailNotOpened(const QString &recipient);

private:
    void setMessageError(const QString &error);

    Console m_console{QStringLiteral("FeedbackScreenController")};
    Utils::FeedbackType m_type = Utils::FeedbackType::Feedback;
    QString m_message;
    QString m_messageError;
    double m_rating = 0;
    QString m_unsentMail;
};

} // namespace vellumo
