#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QDateTime>
#include <QObject>

namespace vellumo {

class EditorController;

// The application-wide service: built at the first build of the interface, it sets up the desktop duties
// (hotkeys, life-cycle watching, launch at login) in onInit and counts sessions in onReady. It also holds
// whether the dark theme is in use, for screens that tint themselves.
class AppService : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged FINAL)

public:
    explicit AppService(QObject *parent = nullptr);

    static AppService *to();

    void onInit() override;
    void onReady() override;

    bool isDark() const { return m_isDark; }
    void setIsDark(bool value);

    EditorController *editor() const { return m_editor; }
    QDateTime inactiveSince() const { return m_inactiveSince; }

signals:
    void isDarkChanged();

private:
    Console m_console{QStringLiteral("AppService")};
    EditorController *m_editor = nullptr;
    QDateTime m_inactiveSince;
    bool m_isDark = true;
};

} // namespace vellumo
