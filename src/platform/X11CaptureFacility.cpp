/*
 * Takes a screenshot in native root pixels and hands it to a worker that writes the file.
 * capture() either reads the screen and saves at once, or freezes the desktop into m_frozen and
 * opens one overlay per screen. The overlays' signals come back here: pointer moves and selections
 * are passed on to each overlay, and finishWith() or cancel() ends the capture. Both take what
 * they need out of the members before closeOverlays() resets them. The answer reaches the caller
 * through the event loop, from answerLater() or from save().
 */
#include "X11CaptureFacility.h"

#include "CaptureGeometry.h"
#include "X11Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThreadPool>

namespace vellumo {

namespace {

// The pointer in native pixels: asked of the server, or Qt's logical position on the screen under it.
QPoint nativePointer(const QList<CaptureScreens::Screen> &screens)
{
    if (const std::optional<QPoint> pointer = CaptureScreens::pointer())
        return *pointer;
    const QPoint logical = QCursor::pos();
    // The offset within the logical screen is scaled, not the whole position. With a screen at
    // logical (1920, 0), native corner (3840, 0) and ratio 2, the pointer at (2000, 100) is 80,
    // 100 into the screen and becomes (4000, 200).
    for (const CaptureScreens::Screen &screen : screens) {
        const QRect geometry = screen.screen->geometry();
        if (geometry.contains(logical))
            return screen.native.topLeft() + ((logical - geometry.topLeft()) * screen.ratio);
    }
    // The pointer is on no screen, so no ratio applies; captureScreen() and openOverlays() use the
    // point just to choose a screen.
    return logical;
}

// The picture of `area` (native pixels): the root's pixels where a screen shows them, black between
// screens of different sizes, where the root has pixels no one sees.
QImage grabArea(const QList<CaptureScreens::Screen> &screens, const QRect &area)
{
    QImage image = CaptureScreens::grab(area);
    if (image.isNull()) {
        // A server with another pixel layout: Qt's own grab of each screen, placed at its native corner.
        image = QImage(area.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        for (const CaptureScreens::Screen &screen : screens) {
            if (!screen.native.intersects(area))
                continue;
            QImage part = screen.screen->grabWindow(0).toImage();
            // Qt tags the grab with the screen's pixel ratio; at 1 its size counts in plain
            // pixels, and the draw below fits it to the native rectangle.
            part.setDevicePixelRatio(1);
            painter.drawImage(QRect(screen.native.topLeft() - area.topLeft(), screen.native.size()), part);
        }
        return image;
    }
    // Starts as the whole picture in root coordinates and loses each screen's rectangle; what
    // remains is on no screen. Screens of 1920 x 1080 at (0, 0) and 1280 x 1024 at (1920, 0) leave
    // a strip of 1280 x 56 at (1920, 1024), which is moved back by the area's corner before it is
    // painted.
    QRegion hidden(QRect(area.topLeft(), image.size()));
    for (const CaptureScreens::Screen &screen : screens)
        hidden -= screen.native;
    if (!hidden.isEmpty()) {
        QPainter painter(&image);
        for (const QRect &rect : hidden)
            painter.fillRect(rect.translated(-area.topLeft()), Qt::black);
    }
    return image;
}

} // namespace

X11CaptureFacility::X11CaptureFacility(QObject *parent)
    : CaptureFacility(parent)
{
}

X11CaptureFacility::~X11CaptureFacility()
{
    // The overlays are created without a parent, so nothing else here would take them down. A
    // pending m_done is dropped without being called.
    closeOverlays();
}

QList<CaptureOverlay *> X11CaptureFacility::overlays() const
{
    QList<CaptureOverlay *> list;
    for (const QPointer<CaptureOverlay> &overlay : m_overlays) {
        // An overlay destroyed elsewhere leaves a null QPointer in the list.
        if (overlay)
            list << overlay;
    }
    return list;
}

void X11CaptureFacility::answerLater(Done done, const CaptureResult &result)
{
    // Queued even though the result is known, so the caller's handler never runs inside its own
    // call to capture(). The call is bound to this object and is dropped if the object is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void X11CaptureFacility::capture(ScreenshotMode mode, const QString &path, Done done)
{
    // Only the overlay modes set m_busy. The refusal uses the new caller's done and leaves m_done
    // of the running capture alone.
    if (m_busy) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("a capture is already under way")));
        return;
    }
    if (!makeFolderFor(path)) {
        answerLater(std::move(done),
                    CaptureResult::failed(QStringLiteral("cannot make the folder of ") + path));
        return;
    }
    const QList<CaptureScreens::Screen> screens = CaptureScreens::query();
    if (screens.isEmpty()) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("no screen to capture")));
        return;
    }
    if (mode == ScreenshotMode::Screen) {
        captureScreen(screens, path, std::move(done));
        return;
    }
    // Set before the overlays open: openOverlays() calls highlightAt(), which reads m_mode, and
    // finishWith() and cancel() ignore signals while m_busy is false.
    m_busy = true;
    m_mode = mode;
    m_path = path;
    m_done = std::move(done);
    openOverlays(screens, mode);
}

void X11CaptureFacility::captureScreen(const QList<CaptureScreens::Screen> &screens, const QString &path,
                                       Done done)
{
    // Of a list that is not empty there is always a screen nearest the pointer.
    const int index = CaptureScreens::indexAt(screens, nativePointer(screens));
    const QRect area = allScreens() ? CaptureScreens::bounds(screens) : screens[index].native;
    const QImage image = grabArea(screens, area);
    if (image.isNull()) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("the screen could not be read")));
        return;
    }
    m_console.debug(QStringLiteral("screen %1: %2 x %3 at %4, %5")
                        .arg(allScreens() ? QStringLiteral("all") : screens[index].name)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(area.x())
                        .arg(area.y()));
    save(image, path, std::move(done));
}

void X11CaptureFacility::openOverlays(const QList<CaptureScreens::Screen> &screens, ScreenshotMode mode)
{
    // Freeze first, so the overlays themselves are not in the picture and the user selects on exactly
    // what will be saved.
    const QRect bounds = CaptureScreens::bounds(screens);
    // Filled through a writable pointer, then kept as a pointer to const: the one picture that the
    // overlays are given and finishWith() cuts from must not change in between.
    auto frozen = std::make_shared<CaptureOverlay::Frozen>();
    frozen->origin = bounds.topLeft();
    frozen->desktop = grabArea(screens, bounds);
    m_frozen = frozen;
    for (const CaptureScreens::Screen &screen : screens) {
        m_console.debug(QStringLiteral("screen %1: %2 x %3 at %4, %5, ratio %6")
                            .arg(screen.name)
                            .arg(screen.native.width())
                            .arg(screen.native.height())
                            .arg(screen.native.x())
                            .arg(screen.native.y())
                            .arg(screen.ratio));
    }

    m_windows.clear();
    QList<QRect> pickable;
    if (capture::isWindowMode(mode)) {
        // Without a connection m_windows stays empty and there is no window to pick.
        if (const std::optional<X11Connection> x11 = X11Connection::fromApplication())
            m_windows = X11WindowList::query(*x11);
        // Keeps the order of m_windows, because highlightAt() sends the overlays an index into
        // that list. The rectangle chosen here is also the one withoutDesktop() later compares
        // with the pick.
        for (const X11WindowList::Window &window : std::as_const(m_windows))
            pickable << (mode == ScreenshotMode::Window ? window.frame : window.withoutShadow);
    }

    const CaptureOverlay::Purpose purpose =
        capture::isWindowMode(mode) ? CaptureOverlay::Purpose::Window : CaptureOverlay::Purpose::Region;
    const QPoint pointer = nativePointer(screens);
    const int pointerScreen = CaptureScreens::indexAt(screens, pointer);
    for (int i = 0; i < screens.size(); ++i) {
        auto *overlay = new CaptureOverlay(screens[i], m_frozen, purpose, pickable);
        // True for a single overlay, the one on the pointer's screen, so the overlays do not
        // compete for the keyboard.
        overlay->setTakesKeyboard(i == pointerScreen);
        connect(overlay, &CaptureOverlay::selected, this, &X11CaptureFacility::finishWith);
        connect(overlay, &CaptureOverlay::cancelled, this, &X11CaptureFacility::cancel);
        // What one overlay reports goes through this object to all of them, which lets a drag or a
        // highlight span screens.
        connect(overlay, &CaptureOverlay::pointerAt, this, &X11CaptureFacility::highlightAt);
        connect(overlay, &CaptureOverlay::selectionChanged, this, &X11CaptureFacility::showSelection);
        if (i == pointerScreen) {
            connect(overlay, &CaptureOverlay::ready, this, [this, mode] {
                m_console.info(QStringLiteral("overlay ready for ") + capture::screenshotModeName(mode));
            });
        }
        m_overlays.append(overlay);
    }
    // Marks the window under a resting pointer before the overlays show, without waiting for a
    // first move.
    if (purpose == CaptureOverlay::Purpose::Window)
        highlightAt(pointer);
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays))
        overlay->show();
}

void X11CaptureFacility::highlightAt(const QPoint &nativePoint)
{
    // The last argument follows the same mode test that chose between frame and withoutShadow for
    // the pickable rectangles.
    const int index = X11WindowList::topmostAt(m_windows, nativePoint, m_mode == ScreenshotMode::Window);
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays)) {
        if (overlay)
            overlay->setHighlight(index);
    }
}

void X11CaptureFacility::showSelection(const QRect &nativeRect)
{
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays)) {
        if (overlay)
            overlay->setSelection(nativeRect);
    }
}

void X11CaptureFacility::finishWith(const QRect &nativeRect)
{
    // After closeOverlays() m_frozen is null, so a late signal must stop here.
    if (!m_busy)
        return;
    // A window can reach past the screens' edges; only what was on a screen is in the picture.
    const QRect desktop(m_frozen->origin, m_frozen->desktop.size());
    // A window of 400 x 300 at (-50, 100) on a desktop that starts at (0, 0) is cut to 350 x 300
    // at (0, 100).
    const QRect rect = nativeRect.intersected(desktop);
    QImage image = m_frozen->desktop.copy(rect.translated(-m_frozen->origin));
    if (capture::isWindowMode(m_mode) && windowAlone() && !image.isNull())
        image = withoutDesktop(image, rect, nativeRect);
    // The picture is cut by now, as closeOverlays() drops m_frozen and m_windows. Moving m_done
    // out leaves the member free for the next capture.
    Done done = std::move(m_done);
    const QString path = m_path;
    closeOverlays();
    if (image.isNull()) {
        answerLater(std::move(done), CaptureResult::cancelled());
        return;
    }
    m_console.debug(QStringLiteral("selected %1 x %2 at %3, %4")
                        .arg(rect.width())
                        .arg(rect.height())
                        .arg(rect.x())
                        .arg(rect.y()));
    save(image, path, std::move(done));
}

QImage X11CaptureFacility::withoutDesktop(const QImage &image, const QRect &rect, const QRect &picked) const
{
    for (const X11WindowList::Window &window : m_windows) {
        // Compares the pick before it was cut to the desktop; the cut rectangle would not match a
        // window that reaches past an edge.
        if ((m_mode == ScreenshotMode::Window ? window.frame : window.withoutShadow) != picked)
            continue;
        QImage own;
        if (const std::optional<X11Connection> x11 = X11Connection::fromApplication())
            own = X11WindowList::ownPixels(*x11, window);
        const QImage alone = CaptureGeometry::windowAlone(image, rect, window.shape, own, window.client);
        m_console.debug(
            QStringLiteral("window without the desktop: %1%2")
                .arg(own.isNull() ? QStringLiteral("screen pixels") : QStringLiteral("its own pixels"),
                     window.shape.isEmpty() ? QString() : QStringLiteral(", shaped")));
        return alone;
    }
    // The pick matched no listed window, so the picture keeps its desktop pixels.
    return image;
}

void X11CaptureFacility::cancel()
{
    // Keeps a second cancel, or one after a selection, from answering the caller twice.
    if (!m_busy)
        return;
    Done done = std::move(m_done);
    closeOverlays();
    m_console.debug(QStringLiteral("cancelled"));
    answerLater(std::move(done), CaptureResult::cancelled());
}

void X11CaptureFacility::closeOverlays()
{
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays)) {
        if (!overlay)
            continue;
        overlay->setKeyboardGrabEnabled(false);
        overlay->hide();
        // This runs inside a signal of one of these overlays when called from finishWith() or
        // cancel(); deleting the sender at once would pull it away while it is still emitting.
        overlay->deleteLater();
    }
    m_overlays.clear();
    m_windows.clear();
    m_frozen.reset();
    m_busy = false;
}

void X11CaptureFacility::save(const QImage &image, const QString &path, Done done)
{
    // Encoding a large screen takes a noticeable moment; it runs on a worker and the answer comes back
    // to the interface thread.
    QPointer<X11CaptureFacility> self(this);
    // The worker uses its own copies and does not look into self, since the facility may be
    // destroyed on the interface thread meanwhile.
    QThreadPool::globalInstance()->start([self, image, path, done = std::move(done)]() mutable {
        QString error;
        const CaptureResult result = writePngPrivately(image, path, &error)
                                         ? CaptureResult::captured(path, image.width(), image.height())
                                         : CaptureResult::failed(error);
        // Posted to the application object, which does not depend on the facility still being
        // there; self is tested only once back on the interface thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result, done = std::move(done)] {
                // With the facility gone the caller gets no answer, though the file may already be
                // written.
                if (!self)
                    return;
                if (!result.isCaptured())
                    self->m_console.error(result.error);
                done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vellumo
