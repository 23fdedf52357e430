#pragma once

#include <QString>

namespace vellumo {

// What a capture ended with: a PNG file at the requested path with its pixel size, a cancellation by the
// user (Escape, nothing picked), or a failure with its reason.
struct CaptureResult {
    enum class Status { Captured, Cancelled, Failed };
    // What the user is told about a failure: nothing (a fault of ours, in the log), the desktop has no
    // way to capture (no portal, or none that offers screenshots), or the desktop refused.
    enum class Problem { None, Unavailable, Refused };
    Status status = Status::Cancelled;
    QString path;
    int width = 0;
    int height = 0;
    QString error;
    Problem problem = Problem::None;

    static CaptureResult captured(const QString &path, int width, int height)
    {
        return {Status::Captured, path, width, height, {}};
    }
    static CaptureResult cancelled() { return {}; }
    static CaptureResult failed(const QString &error, Problem problem = Problem::None)
    {
        return {Status::Failed, {}, 0, 0, error, problem};
    }
    bool isCaptured() const { return status == Status::Captured; }
};

} // namespace vellumo
