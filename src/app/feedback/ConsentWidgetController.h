#pragma once

#include "core/Console.h"

#include <QObject>

namespace vellumo {

// The consent panel's two actions beside its switches (which write the settings directly): "Continue",
// which records that the user has seen the panel, and the privacy policy link.
class ConsentWidgetController : public QObject {
    Q_OBJECT

public:
    explicit ConsentWidgetController(QObject *parent = nullptr);

    // Stores "consented"; the panel's dialog closes after it.
    Q_INVOKABLE void confirm();
    // Opens the configuration's privacy policy address in the browser.
    Q_INVOKABLE void openPrivacyPolicy();

private:
    Console m_console{QStringLiteral("ConsentWidgetController")};
};

} // namespace vellumo
