/*
 * Passes QML's colour calls on to ColorText and joins its text rules to the system clipboard. It
 * keeps no state, so copy() and paste() share nothing but the clipboard's text.
 */
#include "ColorTextQml.h"

#include "render/ColorText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vellumo {

ColorTextQml::ColorTextQml(QObject *parent)
    : QObject(parent)
{
}

QVariant ColorTextQml::parse(const QString &text) const
{
    // An empty QVariant, not an invalid QColor, marks a failed parse, so QML can test for
    // undefined.
    const auto color = ColorText::parse(text);
    return color ? QVariant::fromValue(*color) : QVariant();
}

QString ColorTextQml::hexArgb(const QColor &color) const
{
    return ColorText::hexArgb(color);
}

QString ColorTextQml::clipboardText(const QColor &color) const
{
    return ColorText::clipboardText(color);
}

QString ColorTextQml::tileLabel(const QColor &color) const
{
    return ColorText::tileLabel(color);
}

QString ColorTextQml::tileTooltip(const QColor &color) const
{
    return ColorText::tileTooltip(color);
}

double ColorTextQml::argb(const QColor &color) const
{
    // Opaque 0xFF2196F3 is 4280391411, beyond a signed 32-bit int but exact in a double.
    return double(ColorText::argb(color));
}

QString ColorTextQml::name(const QColor &color) const
{
    return ColorText::name(color);
}

QList<QColor> ColorTextQml::shades(const QColor &color) const
{
    return ColorText::shades(color);
}

bool ColorTextQml::sameColor(const QColor &a, const QColor &b) const
{
    // Compares 8 bits per channel, alpha included, so colours given as HSV and RGB can match where
    // QColor's == would tell them apart.
    return a.rgba() == b.rgba();
}

void ColorTextQml::copy(const QColor &color) const
{
    setClipboard(ColorText::clipboardText(color));
}

QVariant ColorTextQml::paste() const
{
    return parse(clipboard());
}

QString ColorTextQml::clipboard() const
{
    return QGuiApplication::clipboard()->text();
}

void ColorTextQml::setClipboard(const QString &text) const
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace vellumo
