#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace vellumo {

// The rules of the canvas panel's width and height fields: what may be typed, and what a submitted
// value does with the other field's text. Pure functions; LayoutController applies them to the design.
namespace DimensionRules {

// Width over height must lie within these bounds (inclusive) for a typed size to be taken.
inline constexpr double minRatio = 0.2;
inline constexpr double maxRatio = 10;

enum class Error {
    None,
    SubmittedInvalid, // the submitted field is empty, not a number or below 1
    OtherInvalid,     // the other field is empty, not a number or 0
    WeirdRatio,       // width / height outside minRatio..maxRatio
};

struct Outcome {
    Error error = Error::None;
    QSizeF size;      // the new canvas size when error is None
    double ratio = 0; // width / height, once both numbers are known
};

// What the input filters let through: whitespace is dropped, then everything but the digits 0 to 9.
QString digitsOnly(const QString &text);

// A field's text as a number, or nothing when it is not one.
std::optional<double> parse(const QString &text);

// The width field submitted `widthText` while the height field reads `heightText`.
Outcome submitWidth(const QString &widthText, const QString &heightText);
// The height field submitted `heightText` while the width field reads `widthText`.
Outcome submitHeight(const QString &heightText, const QString &widthText);

// The message the form shows for an error: the submitted field's is a fixed English text, the others
// are translated. Empty for None.
QString message(Error error);

} // namespace DimensionRules

} // namespace vellumo
