#pragma once

#include <QString>

namespace vellumo {

// What a capture ended with: a PNG file at the requested path with its pixel size, a cancellation by the
// user (Escape, nothing picked), or a failure with its reason.
struct CaptureResult {
    enum class Status { Captured, Cancelled, Failed };
    Status status = Status::Cancelled;
    QString path;
    int width = 0;
    int height = 0;
    QString error;

    static CaptureResult captured(const QString &path, int width, int height)
    {
        return {Status::Captured, path, width, height, {}};
    }
    static CaptureResult cancelled() { return {}; }
    static CaptureResult failed(const QString &error) { return {Status::Failed, {}, 0, 0, error}; }
    bool isCaptured() const { return status == Status::Captured; }
};

} // namespace vellumo
