/*
 * Supplies tests with a hand-written value for each field of a Design, and with a way to overwrite
 * the numbers in a JSON value. A sample pairs a field's name with a function that sets that one
 * field on the Design it is given, so a caller can change a single field and report it by name.
 * The two helpers are independent: one works on Design objects, the other on JSON alone.
 */
#pragma once

#include "render/Design.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <utility>
#include <vector>

namespace vellumo::testing {

// The value with every number in it replaced, so that a point, a list or a gradient keeps its form.
inline QJsonValue withNumbers(const QJsonValue &value, double number)
{
    // Integers count as doubles in QJsonValue, so 3 and 3.5 are both replaced, while a string such
    // as "42" is not.
    if (value.isDouble())
        return number;
    // Elements are handled one by one, so nesting survives: with the number 7, [1, [2, "a"]]
    // becomes [7, [7, "a"]]. An empty array stays empty.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(withNumbers(v, number));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        // The object is a copy, so writing through the iterator leaves the caller's value alone.
        // No key is added or removed, which keeps the iterator valid through the loop.
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = withNumbers(it.value(), number);
        return out;
    }
    return value;
}

// For every field of a Design, a value other than its default, written by hand so that a round trip
// through a file is checked against values a reader can see. A field missing here fails
// tst_presets::everyFieldHasASample.
inline const std::vector<std::pair<const char *, std::function<void(Design &)>>> &designSamples()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share one list. A renamed field needs both halves of its entry changed,
    // the text and the member.
    static const std::vector<std::pair<const char *, std::function<void(Design &)>>> samples{
        {"mediaType", [](Design &d) { d.mediaType = MediaType::File; }},
        {"mediaBytes", [](Design &d) { d.mediaBytes = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10); }},
        {"mediaSize", [](Design &d) { d.mediaSize = QSizeF(1920, 1080); }},
        {"mediaQuarterTurns", [](Design &d) { d.mediaQuarterTurns = -3; }},
        {"mediaVisible", [](Design &d) { d.mediaVisible = false; }},
        {"mediaAlignment", [](Design &d) { d.mediaAlignment = QPointF(1, -1); }},
        {"mediaScale", [](Design &d) { d.mediaScale = 61.5; }},
        {"mediaOpacity", [](Design &d) { d.mediaOpacity = 42; }},
        {"mediaRotation", [](Design &d) { d.mediaRotation = -172.25; }},
        {"mediaTilt", [](Design &d) { d.mediaTilt = QPointF(-33.5, 12.125); }},
        {"mediaRadius", [](Design &d) { d.mediaRadius = 77; }},
        {"mediaBorderWidth", [](Design &d) { d.mediaBorderWidth = 0; }},
        {"mediaBorderColor", [](Design &d) { d.mediaBorderColor = QColor::fromRgba(0x80FF0000); }},
        {"shadowColor", [](Design &d) { d.shadowColor = QColor::fromRgba(0xFF9C27B0); }},
        {"shadowOpacity", [](Design &d) { d.shadowOpacity = 40; }},
        {"shadowBlur", [](Design &d) { d.shadowBlur = 199.5; }},
        {"shadowSpread", [](Design &d) { d.shadowSpread = -20; }},
        {"shadowDistance", [](Design &d) { d.shadowDistance = 0.1; }},
        {"canvasSize", [](Design &d) { d.canvasSize = QSizeF(1080, 1920); }},
        {"backgroundType", [](Design &d) { d.backgroundType = BackgroundType::File; }},
        {"backgroundVisible", [](Design &d) { d.backgroundVisible = false; }},
        {"backgroundUrl", [](Design &d) { d.backgroundUrl = QStringLiteral("qrc:/photos/ünï cødé.jpg"); }},
        {"backgroundBytes", [](Design &d) { d.backgroundBytes = QByteArray("\0\1\2 bytes \xfe\xff", 13); }},
        {"backgroundFit", [](Design &d) { d.backgroundFit = QStringLiteral("contain"); }},
        {"backgroundRadius", [](Design &d) { d.backgroundRadius = 33; }},
        {"backgroundBorderWidth", [](Design &d) { d.backgroundBorderWidth = 12; }},
        {"backgroundBorderColor", [](Design &d) { d.backgroundBorderColor = QColor::fromRgba(0x11223344); }},
        {"solidColor", [](Design &d) { d.solidColor = QColor::fromRgba(0xFF000080); }},
        {"gradientType", [](Design &d) { d.gradientType = GradientType::Radial; }},
        {"gradientColors",
         [](Design &d) {
             // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
             // The second colour has alpha 0x7F, 127 of 255, so a round trip that drops alpha
             // shows up.
             d.gradientColors = {QColor::fromRgba(0xFF010203), QColor::fromRgba(0x7FFFFFFF)};
         }},
        {"autoGradient", [](Design &d) { d.autoGradient = true; }},
        {"linearAlignment",
         [](Design &d) { d.linearAlignment = QList<QPointF>() << QPointF(0.5, -0.25) << QPointF(0, 1); }},
        {"radialCenter", [](Design &d) { d.radialCenter = QPointF(-1, 1); }},
        {"radialRadius", [](Design &d) { d.radialRadius = 25; }},
        {"linearGradient",
         [](Design &d) {
             // The last colour has alpha 0 but non-zero red, green and blue, so it differs from
             // plain transparent black and must come back with its channels intact.
             d.linearGradient = {
                 {QColor::fromRgba(0xFF123456), QColor::fromRgba(0xFF654321), QColor::fromRgba(0x00ABCDEF)},
                 QPointF(-1, 0.5),
                 QPointF(1, -0.5)};
         }},
        {"radialGradient",
         [](Design &d) {
             // The radius lies above 1, so code that clamps it to a fraction from 0 to 1 would
             // change this sample.
             d.radialGradient = {{QColor::fromRgba(0xFFFF0000)}, QPointF(0.25, 0.75), 1.5};
         }},
        {"watermarkVisible", [](Design &d) { d.watermarkVisible = false; }},
        {"watermarkText", [](Design &d) { d.watermarkText = QStringLiteral("«Made» in \"Vellumo\" ✓\n2"); }},
        {"watermarkAlignment", [](Design &d) { d.watermarkAlignment = QPointF(1, -1); }},
        {"filter", [](Design &d) { d.filter = QStringLiteral("Amaro"); }},
        {"deviceFrameEnabled", [](Design &d) { d.deviceFrameEnabled = true; }},
        {"device", [](Design &d) { d.device = QStringLiteral("pixel-7"); }},
        {"deviceOrientation", [](Design &d) { d.deviceOrientation = DeviceOrientation::Landscape; }},
        {"deviceFit", [](Design &d) { d.deviceFit = DeviceFit::Fit; }},
    };
    return samples;
}

} // namespace vellumo::testing
