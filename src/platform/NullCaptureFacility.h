#pragma once

#include "platform/CaptureFacility.h"

namespace vellumo {

// For sessions without a way to capture (no display server we know): every capture fails with a reason.
class NullCaptureFacility final : public CaptureFacility {
    Q_OBJECT
public:
    using CaptureFacility::CaptureFacility;
    void capture(ScreenshotMode mode, const QString &path, Done done) override;
};

} // namespace vellumo
