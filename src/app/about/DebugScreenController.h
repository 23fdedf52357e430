#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>

namespace vellumo {

// The developer page's actions: show who is signed in, reset the consent and the skipped sign-in, and
// open the rating dialog on demand. No control of the application opens this page.
class DebugScreenController : public QObject {
    Q_OBJECT
    // The background photo of the test page.
    Q_PROPERTY(QString testPhoto READ testPhoto CONSTANT FINAL)

public:
    explicit DebugScreenController(QObject *parent = nullptr);

    static QString testPhoto();
    // Logs "user: " and the signed-in user's record as JSON ("null" when nobody is signed in). The
    // record is cut to its identifier, role and dates: the log never holds an e-mail address or a token.
    Q_INVOKABLE void logAuthUser();
    // The line logAuthUser writes.
    static QString authUserLine();
    Q_INVOKABLE void resetConsent();
    Q_INVOKABLE void resetSkipAuth();
    // The rating panel in a dialog 400 wide.
    Q_INVOKABLE void showRateDialog();

private:
    Console m_console{QStringLiteral("DebugScreenController")};
};

} // namespace vellumo
