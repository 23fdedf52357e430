#pragma once

#include "core/Console.h"

#include <QStringList>

// Collects every console line while it lives, printed or not.
class LogCapture {
public:
    LogCapture()
    {
        vellumo::Console::setSink(
            [this](vellumo::Console::Level, const QString &line) { m_lines.append(line); });
    }
    ~LogCapture() { vellumo::Console::setSink({}); }

    const QStringList &lines() const { return m_lines; }
    bool has(const QString &line) const { return m_lines.contains(line); }
    bool anyStartsWith(const QString &prefix) const
    {
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    }
    // The first line that contains any of the texts, or "".
    QString lineContainingAny(const QStringList &texts) const
    {
        for (const QString &line : m_lines) {
            for (const QString &text : texts) {
                if (line.contains(text))
                    return line;
            }
        }
        return {};
    }

private:
    QStringList m_lines;
};
