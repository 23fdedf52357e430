/*
 * Runs a text through six replacements in turn, each working on what the one before left.
 */
#include "ReportScrubber.h"

#include <QRegularExpression>

namespace vellumo {

QString ReportScrubber::scrub(const QString &text)
{
    static const QRegularExpression email(
        QStringLiteral(R"([^\s<>()\[\]\\,;:"'@]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)"));
    // Three base64url parts joined by full stops, the first starting like a JSON header: a signed token.
    static const QRegularExpression webToken(
        QStringLiteral(R"(eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"));
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer|Basic)\s+[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parameter(
        QStringLiteral(
            R"(((?:[A-Za-z_]*(?:token|key|secret|session|password|apikey|code))\s*[=:]\s*)("[^"]*"|[^\s&#"',;]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fragment(QStringLiteral(R"((://[^\s#]*)#[^\s"']+)"));
    static const QRegularExpression userInfo(QStringLiteral(R"((://)[^/\s@]+@)"));

    QString out = text;
    out.replace(webToken, QStringLiteral("[token]"));
    // Has to run before the parameter step: "token: Bearer abc" becomes "token: Bearer [token]"
    // here, while the parameter pattern on its own would take just "Bearer" as the value and leave
    // abc standing.
    out.replace(bearer, QStringLiteral("\\1 [token]"));
    out.replace(parameter, QStringLiteral("\\1[redacted]"));
    out.replace(fragment, QStringLiteral("\\1#[redacted]"));
    out.replace(userInfo, QStringLiteral("\\1[redacted]@"));
    out.replace(email, QStringLiteral("[email]"));
    return out;
}

} // namespace vellumo
