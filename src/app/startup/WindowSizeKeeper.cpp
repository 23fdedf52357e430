/*
 * Copies a window's width and height changes into the persisted settings, and turns a stored pair
 * back into a size that the window can open at.
 */
#include "app/startup/WindowSizeKeeper.h"

#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"

#include <QWindow>

#include <cmath>

namespace vellumo {

void WindowSizeKeeper::attach(QWindow *window, Persistence *persistence)
{
    if (!persistence)
        persistence = ServiceRegistry::instance().find<Persistence>();
    if (!window || !persistence)
        return;
    // Persistence is the connection's context object, so the link ends when either side is
    // destroyed and the lambda never runs on a dead pointer.
    QObject::connect(window, &QWindow::widthChanged, persistence,
                     [persistence](int width) { persistence->windowWidth().setVal(double(width)); });
    QObject::connect(window, &QWindow::heightChanged, persistence,
                     [persistence](int height) { persistence->windowHeight().setVal(double(height)); });
}

QSize WindowSizeKeeper::openingSize(double width, double height, QSize defaultSize, QSize minimumSize)
{
    // Only a foreign or hand-edited box can hold such values; they must not make the window unusable.
    constexpr double Largest = 100000.0;
    auto usable = [](double v) { return std::isfinite(v) && v > 0 && v <= Largest; };
    if (!usable(width) || !usable(height))
        return defaultSize.expandedTo(minimumSize);
    // With a minimum of 400 x 700, a stored 320.4 x 900.5 rounds to 320 x 901 and opens at 400 x
    // 901.
    return QSize(int(std::lround(width)), int(std::lround(height))).expandedTo(minimumSize);
}

} // namespace vellumo
