#pragma once

#include "core/Console.h"
#include "platform/CaptureFacility.h"
#include "platform/CaptureOverlay.h"
#include "platform/CaptureScreens.h"
#include "platform/X11WindowList.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace vellumo {

// Screen capture on X11, where the application may read the screen itself. The screen mode grabs the
// screen under the pointer at once (or every screen, when asked); the region and window modes freeze
// every screen and open the application's own capture overlay on each (drag a rectangle, also across
// screens, or click a highlighted window; Escape cancels). Everything is read and cut in the native
// pixels of the root window, so screens of different pixel ratios give their own pixels, unscaled. The window
// mode with the shadow left out crops to the client and the window manager's visible decorations, without the
// shadow a client-side decorated window draws around itself.
class X11CaptureFacility final : public CaptureFacility {
    Q_OBJECT
public:
    explicit X11CaptureFacility(QObject *parent = nullptr);
    ~X11CaptureFacility() override;

    void capture(ScreenshotMode mode, const QString &path, Done done) override;

    // The overlays of the capture under way (empty when none), for tests and diagnostics.
    QList<CaptureOverlay *> overlays() const;

private:
    // Both take the screens capture() found, so the server is asked for them once per capture.
    void captureScreen(const QList<CaptureScreens::Screen> &screens, const QString &path, Done done);
    void openOverlays(const QList<CaptureScreens::Screen> &screens, ScreenshotMode mode);
    void highlightAt(const QPoint &nativePoint);
    void showSelection(const QRect &nativeRect);
    void finishWith(const QRect &nativeRect);
    // The picked window's picture with the desktop around it made transparent.
    QImage withoutDesktop(const QImage &image, const QRect &rect, const QRect &picked) const;
    void cancel();
    void closeOverlays();
    void save(const QImage &image, const QString &path, Done done);
    void answerLater(Done done, const CaptureResult &result);

    Console m_console{QStringLiteral("X11CaptureFacility")};
    // The capture under way; a second request while the overlays are open is refused.
    bool m_busy = false;
    ScreenshotMode m_mode = ScreenshotMode::Region;
    QString m_path;
    Done m_done;
    std::shared_ptr<const CaptureOverlay::Frozen> m_frozen;
    QList<X11WindowList::Window> m_windows;
    QList<QPointer<CaptureOverlay>> m_overlays;
};

} // namespace vellumo
