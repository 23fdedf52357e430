#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>

namespace vellumo {

// The automatic rating prompt: once per start, after the first frame, on the platforms with a store
// review (Android, iOS, macOS), from the 17th start on and only if it was never shown. It reads the
// session count before AppService adds this start to it (it is started before AppService).
class RatePrompt : public QObject, public Service {
    Q_OBJECT

public:
    explicit RatePrompt(QObject *parent = nullptr);

    // Whether the prompt is due: a platform with a store review, not shown before, and more than 16
    // sessions counted.
    static bool isDue(bool rateReviewSupported, bool alreadyShown, qint64 sessionCount);

    // Checks the rule; when due, stores "rate-dialog-shown" and then shows the rating dialog.
    void onReady() override;

signals:
    // The rating dialog was asked for (tests follow the rule through it).
    void shown();

private:
    Console m_console{QStringLiteral("RatePrompt")};
};

} // namespace vellumo
