#pragma once

#include "platform/TrayIcon.h"

namespace vellumo {

// For sessions without a tray: never available, never shown.
class NullTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    using TrayIcon::TrayIcon;
    bool isAvailable() const override { return false; }
    void setEntries(const QList<Entry> &) override {}
    void setToolTip(const QString &) override {}
    void setVisible(bool) override {}
    bool isVisible() const override { return false; }
};

} // namespace vellumo
