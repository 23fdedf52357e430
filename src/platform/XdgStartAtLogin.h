#pragma once

#include "StartAtLogin.h"

#include <QByteArray>
#include <QString>

namespace vellumo {

// Start at login the freedesktop way: a desktop entry in $XDG_CONFIG_HOME/autostart named after the
// application's desktop id, which every XDG-compliant session starts at login. The entry is ours only
// while it carries our marker key; an entry the user wrote under the same name is never replaced or
// removed.
class XdgStartAtLogin final : public StartAtLogin {
public:
    // folder: where autostart entries live; empty for $XDG_CONFIG_HOME/autostart.
    explicit XdgStartAtLogin(const QString &folder = QString());

    bool enable(QString *error = nullptr) override;
    bool disable(QString *error = nullptr) override;
    bool isEnabled() const override;

    QString entryPath() const;
    static QByteArray entry(const QString &name, const QString &program);

private:
    QString m_folder;
};

} // namespace vellumo
