#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vellumo {

class SupabaseAuthService;

// The sign-in panel's state and actions: the e-mail field and its check, the newsletter box, sending the
// link (busy while the request is under way, then the "sent" view) and skipping sign-in. Made with the
// panel; the first consent question on macOS and iOS is asked through consentRequested/consentClosed.
class AuthWidgetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString emailField READ emailField WRITE setEmailField NOTIFY emailFieldChanged FINAL)
    Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged FINAL)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged FINAL)
    Q_PROPERTY(bool sending READ sending WRITE setSending NOTIFY sendingChanged FINAL)
    Q_PROPERTY(bool linkSent READ linkSent WRITE setLinkSent NOTIFY linkSentChanged FINAL)
    Q_PROPERTY(bool subscribe READ subscribe WRITE setSubscribe NOTIFY subscribeChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged FINAL)

public:
    // auth: the service that sends the link; the registry's when null.
    explicit AuthWidgetController(SupabaseAuthService *auth = nullptr, QObject *parent = nullptr);

    QString emailField() const { return m_emailField; }
    // What the user typed; the field is checked as it changes.
    void setEmailField(const QString &text);
    // The translation key of the field's message ("required", "invalid_email"), "" while the field is
    // untouched or valid.
    QString emailError() const { return m_emailError; }
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    bool sending() const { return m_sending; }
    void setSending(bool sending);
    bool linkSent() const { return m_linkSent; }
    void setLinkSent(bool sent);
    bool subscribe() const { return m_subscribe; }
    void setSubscribe(bool subscribe);
    // The application's display name, for the newsletter box's title.
    QString displayName() const;

    // The send button and the enter key: consent (macOS, iOS), check, then request the link. A failure
    // shows the dialog "Error <status>" with the back end's message.
    Q_INVOKABLE void submit();
    // Skips sign-in for good: consent (macOS, iOS), "skip-auth", a welcome notice, then the editor.
    Q_INVOKABLE void skip();
    // The consent dialog has closed, by "Continue" or otherwise.
    Q_INVOKABLE void consentClosed();

signals:
    void emailFieldChanged();
    void emailErrorChanged();
    void emailChanged();
    void sendingChanged();
    void linkSentChanged();
    void subscribeChanged();
    void displayNameChanged();
    // The panel shows the consent panel in a dialog 400 wide and calls consentClosed when it closes.
    void consentRequested();
    // Asks the interface to show route with every other route removed.
    void routeRequested(const QString &route);

private:
    // Runs next after the consent question where the platform asks it, at once elsewhere.
    void withConsent(std::function<void()> next);
    bool validate();
    void send();
    void skipNow();
    void setEmailError(const QString &key);

    SupabaseAuthService *m_auth;
    QString m_emailField;
    QString m_emailError;
    QString m_email;
    bool m_sending = false;
    bool m_linkSent = false;
    bool m_subscribe = true;
    std::function<void()> m_afterConsent;
    Console m_console{QStringLiteral("AuthWidgetController")};
};

} // namespace vellumo
