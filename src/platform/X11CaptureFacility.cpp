/*
 * Takes screenshots by grabbing screens into images and writing them as PNG on a worker thread. A
 * screen capture goes straight from grab to save. The other modes paste every screen into one
 * frozen picture, open an overlay per screen and return; the overlays' signals later lead to
 * finishWith, which crops that picture, or to cancel. m_busy spans the time the overlays are open
 * and guards the shared state: path, callback, picture and window list. Answers are queued to the
 * event loop, so the callback does not run inside capture itself.
 */
#include "X11CaptureFacility.h"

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

QScreen *screenUnderPointer()
{
    // No screen is found when the pointer lies in a gap between screens, hence the fallback to the
    // primary one.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// One screen's picture in native pixels (the grab carries the screen's pixel ratio; it is dropped so the
// pixels are placed one to one).
QImage grabScreen(QScreen *screen)
{
    QImage image = screen->grabWindow(0).toImage();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

X11CaptureFacility::X11CaptureFacility(QObject *parent)
    : CaptureFacility(parent)
{
}

X11CaptureFacility::~X11CaptureFacility()
{
    closeOverlays();
}

QList<CaptureOverlay *> X11CaptureFacility::overlays() const
{
    QList<CaptureOverlay *> list;
    for (const QPointer<CaptureOverlay> &overlay : m_overlays) {
        if (overlay)
            list << overlay;
    }
    return list;
}

void X11CaptureFacility::answerLater(Done done, const CaptureResult &result)
{
    // With this object as context, Qt drops the queued answer if the facility is destroyed first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void X11CaptureFacility::capture(ScreenshotMode mode, const QString &path, Done done)
{
    if (m_busy) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("a capture is already under way")));
        return;
    }
    if (!makeFolderFor(path)) {
        answerLater(std::move(done),
                    CaptureResult::failed(QStringLiteral("cannot make the folder of ") + path));
        return;
    }
    if (QGuiApplication::screens().isEmpty()) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("no screen to capture")));
        return;
    }
    // This mode needs no user input and leaves m_busy unset, so it holds none of the shared state.
    if (mode == ScreenshotMode::Screen) {
        captureScreen(path, std::move(done));
        return;
    }
    // The state has to be in place before the overlays open: openOverlays calls highlightAt, which
    // reads m_mode, and finishWith and cancel do nothing unless m_busy is set.
    m_busy = true;
    m_mode = mode;
    m_path = path;
    m_done = std::move(done);
    openOverlays(mode);
}

void X11CaptureFacility::captureScreen(const QString &path, Done done)
{
    QScreen *screen = screenUnderPointer();
    const QImage image = grabScreen(screen);
    if (image.isNull()) {
        answerLater(std::move(done), CaptureResult::failed(QStringLiteral("the screen could not be read")));
        return;
    }
    m_console.debug(
        QStringLiteral("screen %1: %2 x %3").arg(screen->name()).arg(image.width()).arg(image.height()));
    save(image, path, std::move(done));
}

void X11CaptureFacility::openOverlays(ScreenshotMode mode)
{
    // Freeze first, so the overlays themselves are not in the picture and the user selects on exactly
    // what will be saved.
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect bounds;
    QList<QPair<QPoint, QImage>> parts;
    for (QScreen *screen : screens) {
        QImage image = grabScreen(screen);
        const QPoint origin = screen->geometry().topLeft();
        // Qt scales a screen's size by its pixel ratio but keeps its native origin, so origin and
        // image size together give the native rectangle. A 3840 x 2160 screen at 0,0 and a 1920 x
        // 1080 one at 3840,0 unite to 5760 x 2160.
        bounds = bounds.united(QRect(origin, image.size()));
        parts.append({origin, std::move(image)});
    }
    auto frozen = std::make_shared<CaptureOverlay::Frozen>();
    frozen->origin = bounds.topLeft();
    frozen->desktop = QImage(bounds.size(), QImage::Format_RGB32);
    // A new QImage is uninitialised, and screens of different sizes leave areas that no grab
    // covers.
    frozen->desktop.fill(Qt::black);
    {
        QPainter painter(&frozen->desktop);
        for (const auto &[origin, image] : std::as_const(parts))
            painter.drawImage(origin - bounds.topLeft(), image);
    }
    m_frozen = frozen;

    m_windows.clear();
    QList<QRect> pickable;
    if (capture::isWindowMode(mode)) {
        if (const std::optional<X11Connection> x11 = X11Connection::fromApplication())
            m_windows = X11WindowList::query(*x11);
        // pickable keeps the order of m_windows, so the index that highlightAt finds there fits
        // the overlays' list too.
        for (const X11WindowList::Window &window : std::as_const(m_windows))
            pickable << (mode == ScreenshotMode::Window ? window.frame : window.withoutShadow);
    }

    const CaptureOverlay::Purpose purpose =
        capture::isWindowMode(mode) ? CaptureOverlay::Purpose::Window : CaptureOverlay::Purpose::Region;
    QScreen *pointerScreen = screenUnderPointer();
    for (QScreen *screen : screens) {
        auto *overlay = new CaptureOverlay(screen, m_frozen, purpose, pickable);
        overlay->setTakesKeyboard(screen == pointerScreen);
        connect(overlay, &CaptureOverlay::selected, this, &X11CaptureFacility::finishWith);
        connect(overlay, &CaptureOverlay::cancelled, this, &X11CaptureFacility::cancel);
        connect(overlay, &CaptureOverlay::pointerAt, this, &X11CaptureFacility::highlightAt);
        if (screen == pointerScreen) {
            connect(overlay, &CaptureOverlay::ready, this, [this, mode] {
                m_console.info(QStringLiteral("overlay ready for ") + capture::screenshotModeName(mode));
            });
        }
        m_overlays.append(overlay);
    }
    if (purpose == CaptureOverlay::Purpose::Window) {
        const QPoint pointer = QCursor::pos(pointerScreen);
        const QPoint origin = pointerScreen->geometry().topLeft();
        // Only the offset within the screen is scaled: with origin 1920,0, ratio 2 and the pointer
        // at 2020,50, the offset 100,50 becomes 200,100 and the native point 2120,100.
        highlightAt(origin + ((pointer - origin) * pointerScreen->devicePixelRatio()));
    }
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays))
        overlay->show();
}

void X11CaptureFacility::highlightAt(const QPoint &nativePoint)
{
    const int index = X11WindowList::topmostAt(m_windows, nativePoint, m_mode == ScreenshotMode::Window);
    for (const QPointer<CaptureOverlay> &overlay : std::as_const(m_overlays)) {
        if (overlay)
            overlay->setHighlight(index);
    }
}

void X11CaptureFacility::finishWith(const QRect &nativeRect)
{
    if (!m_busy)
        return;
    // A window can reach past the screens' edges; only what was on a screen is in the picture.
    const QRect desktop(m_frozen->origin, m_frozen->desktop.size());
    // With the desktop starting at 0, a window at x = -50 that is 300 wide is cut to x = 0 and a
    // width of 250.
    const QRect rect = nativeRect.intersected(desktop);
    const QImage image = m_frozen->desktop.copy(rect.translated(-m_frozen->origin));
    // Callback, path and cropped picture are taken out before closeOverlays, which drops the
    // frozen picture and clears m_busy; from then on a new capture may overwrite the members, even
    // while this one is still being saved.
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

void X11CaptureFacility::cancel()
{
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
        // This can run inside a signal from one of these overlays, so deletion waits for the event
        // loop instead of destroying the sender during its own call.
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
    // The worker uses only its own copies; self is merely carried along and first examined back on
    // the interface thread, where the facility lives.
    QThreadPool::globalInstance()->start([self, image, path, done = std::move(done)]() mutable {
        QString error;
        const CaptureResult result = writePngPrivately(image, path, &error)
                                         ? CaptureResult::captured(path, image.width(), image.height())
                                         : CaptureResult::failed(error);
        // Posted to the application object because the facility may be gone by now; in that case
        // the file is still written, but the callback is not called.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result, done = std::move(done)] {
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
