#include "NullCaptureFacility.h"

#include <QTimer>

namespace vellumo {

void NullCaptureFacility::capture(ScreenshotMode mode, const QString &path, Done done)
{
    Q_UNUSED(path)
    const QString reason = QStringLiteral("screen capture (%1) is not available in this session")
                               .arg(capture::screenshotModeName(mode));
    // Answered later, like every other facility, so callers never see their callback run re-entrantly.
    QTimer::singleShot(0, this, [done = std::move(done), reason] { done(CaptureResult::failed(reason)); });
}

} // namespace vellumo
