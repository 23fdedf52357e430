#include "AppService.h"

#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"

namespace vellumo {

AppService::AppService(QObject *parent) : QObject(parent)
{
    m_editor = ServiceRegistry::instance().get<EditorController>();
}

AppService *AppService::to() { return ServiceRegistry::instance().get<AppService>(); }

void AppService::onInit()
{
    m_console.debug(QStringLiteral("init"));
}

void AppService::onReady()
{
    m_console.debug(QStringLiteral("ready"));
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        const qint64 count = persistence->sessionCount().val() + 1;
        persistence->sessionCount().setVal(count);
        m_console.wtf(QStringLiteral("session count: ") + QString::number(count));
    }
}

void AppService::setIsDark(bool value)
{
    if (m_isDark == value)
        return;
    m_isDark = value;
    emit isDarkChanged();
}

} // namespace vellumo
