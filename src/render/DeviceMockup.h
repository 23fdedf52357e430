#pragma once

#include "DeviceCatalogue.h"

#include <QPainterPath>

class QPainter;

namespace vellumo {

// Draws a device of the catalogue as vector shapes in its frame units, so a mockup is as sharp at an
// export's resolution as on screen. The screen's content is not drawn here: the caller paints it into
// `screenShape` between `paintBody` and `paintFront`, which puts the notch and the camera over it.
namespace DeviceMockup {

// Buttons, stand or base, the body with its metal edge and the front glass with its bezel; the screen
// dark when `darkScreen` is set (content that does not cover the screen with opaque pixels needs it).
void paintBody(QPainter &painter, const Device &device, bool darkScreen = true);
// Cut-outs, lenses, speakers and the home button.
void paintFront(QPainter &painter, const Device &device);
// The screen's outline, its rounded corners included; the content is clipped to it.
QPainterPath screenShape(const Device &device);
// The outline of everything that casts a shadow.
QPainterPath silhouette(const Device &device);

} // namespace DeviceMockup

} // namespace vellumo
