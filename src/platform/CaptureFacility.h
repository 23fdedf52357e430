#pragma once

#include "platform/CaptureResult.h"
#include "platform/ScreenshotMode.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellumo {

// The operating system's way of taking a screenshot: ask for and check the permission, then capture in a
// mode into a PNG file. Capturing is asynchronous; `done` is called exactly once, on the interface thread.
class CaptureFacility : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const CaptureResult &result)>;

    explicit CaptureFacility(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The implementation for the running session. VELLUMO_CAPTURE=x11|portal|null overrides the choice
    // (tests); otherwise X11 sessions get the overlay, Wayland sessions the desktop portal, anything
    // else the null facility.
    static std::unique_ptr<CaptureFacility> create();

    // Whether capturing the screen is allowed. Only systems with a screen-recording permission say no.
    virtual bool isAccessAllowed() const { return true; }
    // Asks the system for the permission; `done` runs when the request is answered or dismissed.
    virtual void requestAccess(std::function<void()> done) { done(); }

    // Captures in `mode` into the PNG file `path` (its folder is made first) and reports the result.
    virtual void capture(ScreenshotMode mode, const QString &path, Done done) = 0;

    // Whether the screen mode takes every screen as one picture instead of the screen under the pointer.
    // Facilities whose system picks the screen itself ignore it.
    void setAllScreens(bool all) { m_allScreens = all; }
    bool allScreens() const { return m_allScreens; }
    // Whether a window capture leaves out the desktop behind the window: transparent outside the
    // window's outline (its rounded corners, a shaped frame). Facilities that cannot tell ignore it.
    void setWindowAlone(bool alone) { m_windowAlone = alone; }
    bool windowAlone() const { return m_windowAlone; }

protected:
    // Makes the folder of `path` (folders made here are the user's only); false if it cannot be made.
    static bool makeFolderFor(const QString &path);
    // A capture is the user's screen: written readable by the owner only (0600), complete or not at all.
    static bool writePrivately(const QString &path, const QByteArray &bytes, QString *error);
    static bool writePngPrivately(const QImage &image, const QString &path, QString *error);

private:
    bool m_allScreens = false;
    bool m_windowAlone = false;
};

} // namespace vellumo
