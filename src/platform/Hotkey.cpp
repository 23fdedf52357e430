/*
 * Builds a combination's readable name from its modifiers and key.
 */
#include "Hotkey.h"

#include <QKeySequence>
#include <QStringList>

namespace vellumo {

QString Hotkey::text() const
{
    QStringList parts;
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Meta");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    // The order above is fixed, so equal combinations read alike; PortableText keeps the key's
    // name independent of the user's language.
    parts << QKeySequence(key).toString(QKeySequence::PortableText);
    return parts.join(QLatin1Char('+'));
}

} // namespace vellumo
