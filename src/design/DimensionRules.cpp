/*
 * Turns the text of two fields into a checked size or an error. A submission parses its own field
 * first and passes the number on with the other field's raw text, so when both are bad the
 * submitted field's error wins. Nothing is kept between calls, and a size is filled in only once
 * both numbers and their ratio have passed.
 */
#include "DimensionRules.h"

#include "core/Translations.h"

#include <QRegularExpression>

#include <cmath>

namespace vellumo {

namespace {

// Both fields end here: the submitted number has passed its own check, the other field's text has not.
DimensionRules::Outcome combine(double submitted, const QString &otherText, bool submittedIsWidth)
{
    using namespace DimensionRules;
    const std::optional<double> other = parse(otherText);
    // Zero is refused before it can divide; a negative number goes on to the ratio test and fails
    // there as WeirdRatio.
    if (!other || *other == 0)
        return {Error::OtherInvalid, {}, 0};
    const double w = submittedIsWidth ? submitted : *other;
    const double h = submittedIsWidth ? *other : submitted;
    // A width of 1000 with a height of 4000 gives 0.25 and passes; with 6000 it gives about 0.17
    // and is refused.
    const double ratio = w / h;
    if (ratio < minRatio || ratio > maxRatio)
        return {Error::WeirdRatio, {}, ratio};
    return {Error::None, QSizeF(w, h), ratio};
}

DimensionRules::Outcome submit(const QString &text, const QString &otherText, bool isWidth)
{
    using namespace DimensionRules;
    const std::optional<double> value = parse(text);
    if (!value || *value < 1)
        return {Error::SubmittedInvalid, {}, 0};
    return combine(*value, otherText, isWidth);
}

} // namespace

QString DimensionRules::digitsOnly(const QString &text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    QString kept = text;
    kept.remove(whitespace);
    kept.remove(notDigit);
    return kept;
}

std::optional<double> DimensionRules::parse(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

DimensionRules::Outcome DimensionRules::submitWidth(const QString &widthText, const QString &heightText)
{
    return submit(widthText, heightText, true);
}

DimensionRules::Outcome DimensionRules::submitHeight(const QString &heightText, const QString &widthText)
{
    return submit(heightText, widthText, false);
}

QString DimensionRules::message(Error error)
{
    switch (error) {
    case Error::None:
        return {};
    case Error::SubmittedInvalid:
        return QStringLiteral("Invalid aspect ratio");
    case Error::OtherInvalid:
        return translate(QStringLiteral("invalid_ratio"));
    case Error::WeirdRatio:
        return translate(QStringLiteral("weird_ratio"));
    }
    return {};
}

} // namespace vellumo
