#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

// What the welcome screen shows besides translated texts: the six sample slides of its carousel, the
// display name, and the links to the terms of use and the privacy policy from the configuration.
class WelcomeScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList slides READ slides NOTIFY slidesChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY configChanged FINAL)
    Q_PROPERTY(QString termsUrl READ termsUrl NOTIFY configChanged FINAL)
    Q_PROPERTY(QString privacyUrl READ privacyUrl NOTIFY configChanged FINAL)

public:
    // One slide: the sample picture on a gradient (bottom left to top right) or on a photo that covers it.
    struct Slide {
        const char *image;
        unsigned gradientStart;
        unsigned gradientEnd;
        int photo; // 0: gradient; 1 to 3: the n-th welcome photo
    };
    static const Slide SlideTable[6];

    explicit WelcomeScreenController(QObject *parent = nullptr);

    // Each slide as {image, photo, gradientStart, gradientEnd} with resource addresses and colour texts.
    QVariantList slides() const;
    QString displayName() const;
    QString termsUrl() const;
    QString privacyUrl() const;

    // The address of the n-th welcome photo (1 to 3): the deployment setting "welcome_photo_<n>" when set,
    // otherwise a photo that ships with the application.
    static QString photoAddress(int n);

    // The screen was opened with the argument "callback_error": a sign-in link came back with an error.
    // Shows the dialog that asks for a new link.
    Q_INVOKABLE void showCallbackError() const;

    Q_INVOKABLE void openTerms() const;
    Q_INVOKABLE void openPrivacy() const;

signals:
    void slidesChanged();
    void configChanged();

private:
    Console m_console{QStringLiteral("WelcomeScreenController")};
};

} // namespace vellumo
