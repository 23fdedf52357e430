#pragma once

// What the rendering benchmarks share: the picture and the design they render.

#include "render/Design.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace benchdesign {

// A 1920 x 1080 picture that looks like a window capture: a title bar, text, a few panels.
inline QImage screenshot()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 246, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, 1920, 64, QColor(36, 41, 47));
    p.fillRect(0, 64, 300, 1016, QColor(230, 232, 236));
    QFont font;
    font.setPixelSize(28);
    p.setFont(font);
    for (int i = 0; i < 20; ++i) {
        p.setPen(QColor(40 + i * 5, 50, 60));
        p.drawText(340, 120 + i * 44,
                   QStringLiteral("A line of text in the captured window, number %1").arg(i));
    }
    p.setBrush(QColor(66, 133, 244));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1300, 140, 520, 300, 16, 16);
    p.setBrush(QColor(219, 68, 55));
    p.drawRoundedRect(1300, 480, 520, 300, 16, 16);
    return image;
}

// The default style after importing a 1920-wide capture: the canvas is as wide as the image and three
// quarters of that high, the background is the default two-colour linear gradient.
inline vellumo::Design defaultDesign()
{
    using namespace vellumo;
    Design d;
    d.pictures.media = screenshot();
    d.mediaSize = d.pictures.media.size();
    d.canvasSize = QSizeF(1920, 1440);
    d.backgroundType = BackgroundType::Gradient;
    d.linearGradient = {{QColor(0xFFD558C8), QColor(0xFF24D292)}, Alignment::bottomLeft, Alignment::topRight};
    d.watermarkText = QStringLiteral("Made in Vellumo");
    return d;
}

} // namespace benchdesign
