/*
 * Gives QML the colour text rules, mostly by passing calls on to ColorText. Names in languages
 * other than English are worked out here: shownName() asks family() for a translation key and a
 * tone, and Translations builds the text from them. copy() and paste() go through setClipboard()
 * and clipboard(), the two methods that touch the system clipboard. The object keeps no state of
 * its own.
 */
#include "ColorTextQml.h"

#include "core/Translations.h"
#include "render/ColorText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace vellumo {

ColorTextQml::ColorTextQml(QObject *parent)
    : QObject(parent)
{
}

QVariant ColorTextQml::parse(const QString &text) const
{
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
    return double(ColorText::argb(color));
}

QString ColorTextQml::name(const QColor &color) const
{
    return ColorText::name(color);
}

namespace {

// The translation key of the colour's family and whether it reads as dark (-1), light (1) or neither.
std::pair<const char *, int> family(const QColor &color)
{
    // Near-black, near-white and greyish colours are settled before the hue is looked at, since
    // hue says little about them. 0x8B0000 (l about 0.27, full saturation, hue 0) passes these
    // tests and ends as red with tone -1.
    const QColor hsl = color.toHsl();
    const double l = hsl.lightnessF();
    const double s = hsl.hslSaturationF();
    const int tone = l < 0.3 ? -1 : l > 0.7 ? 1 : 0;
    if (l < 0.08)
        return {"color_name_black", 0};
    if (l > 0.95)
        return {"color_name_white", 0};
    if (s < 0.12)
        return {"color_name_grey", tone};
    // Qt reports a hue of -1 for a colour that has none; the clamp turns that into 0.
    const double h = std::max(0.0, double(hsl.hslHueF())) * 360.0;
    // Dark orange hues are brown and carry no tone: hue 25 ends here at l 0.31, but goes on to
    // orange at l 0.5.
    if (h >= 15 && h < 45 && l < 0.4)
        return {"color_name_brown", 0};
    struct Band {
        double below;
        const char *key;
    };
    static constexpr Band bands[] = {
        {15, "color_name_red"},     {45, "color_name_orange"},   {65, "color_name_yellow"},
        {90, "color_name_lime"},    {150, "color_name_green"},   {175, "color_name_teal"},
        {190, "color_name_cyan"},   {245, "color_name_blue"},    {275, "color_name_violet"},
        {295, "color_name_purple"}, {320, "color_name_magenta"}, {345, "color_name_pink"},
        {361, "color_name_red"},
    };
    // The first band whose limit lies above the hue wins, so the limits must ascend. Hue 210
    // passes cyan's 190 and stops at blue's 245; hue 350 reaches the last band, which is red
    // again.
    for (const Band &band : bands) {
        if (h >= band.below)
            continue;
        // A light red is what every language calls pink.
        if (qstrcmp(band.key, "color_name_red") == 0 && tone > 0)
            return {"color_name_pink", 0};
        return {band.key, tone};
    }
    return {"color_name_red", tone};
}

} // namespace

QString ColorTextQml::shownName(const QColor &color, int revision) const
{
    Q_UNUSED(revision)
    const Translations &tr = Translations::instance();
    if (tr.languageCode().isEmpty() || tr.languageCode() == QLatin1String("en"))
        return ColorText::name(color);
    const auto [key, tone] = family(color);
    const QString name = tr.translate(QLatin1String(key));
    if (tone == 0)
        return name;
    return tr.translateWith(QLatin1String(tone < 0 ? "color_name_dark" : "color_name_light"),
                            {{QStringLiteral("w1"), name}});
}

QList<QColor> ColorTextQml::shades(const QColor &color) const
{
    return ColorText::shades(color);
}

bool ColorTextQml::sameColor(const QColor &a, const QColor &b) const
{
    // Compares 8-bit channels including alpha, so the RGB and HSL forms of one colour match, which
    // QColor's own comparison would tell apart.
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
