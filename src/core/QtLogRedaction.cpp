#include "QtLogRedaction.h"

#include <QtGlobal>

#include <cstdio>

namespace vellumo {

namespace {

QtMessageHandler s_next = nullptr;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString shown = QtLogRedaction::redact(message);
    if (s_next) {
        s_next(type, context, shown);
        return;
    }
    const QByteArray line = (qFormatLogMessage(type, context, shown) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace

void QtLogRedaction::install()
{
    const QtMessageHandler previous = qInstallMessageHandler(filter);
    if (previous != filter)
        s_next = previous;
}

QString QtLogRedaction::redact(const QString &message)
{
    static const QLatin1String scheme("mailto:");
    const qsizetype at = message.indexOf(scheme, 0, Qt::CaseInsensitive);
    if (at < 0)
        return message;
    // Qt quotes the address ('...'), ends a sentence after it ("... for '...'.") or closes a parenthesis
    // around it. The address is decoded for display, so quotes, parentheses and spaces inside it may be
    // the user's own: everything after the scheme goes except that closing punctuation (the composed
    // message ends in an encoded line break, never in punctuation).
    const QStringView rest = QStringView(message).mid(at + scheme.size());
    qsizetype closing = 0;
    while (closing < rest.size() && QStringView(u"'\").").contains(rest[rest.size() - 1 - closing]))
        ++closing;
    return message.left(at + scheme.size()) + QChar(0x2026) + rest.right(closing).toString();
}

} // namespace vellumo
