#pragma once

#include "core/Console.h"
#include "platform/GlobalHotkeys.h"

namespace vellumo {

// For sessions where no system-wide keys can be had: registrations are refused, with one log line.
class NullGlobalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    using GlobalHotkeys::GlobalHotkeys;
    void unregisterAll() override {}
    QString registerHotkey(const Hotkey &hotkey, Handler handler) override;
    QStringList registeredIds() const override { return {}; }

private:
    Console m_console{QStringLiteral("NullGlobalHotkeys")};
    bool m_told = false;
};

} // namespace vellumo
