/*
 * Relays a request to rebuild the side menu: a call to update is logged and passed on as the
 * updateRequested signal.
 */
#include "app/shell/DrawerMenuController.h"

#include "core/ServiceRegistry.h"

namespace vellumo {

DrawerMenuController::DrawerMenuController(QObject *parent)
    : QObject(parent)
{
}

DrawerMenuController *DrawerMenuController::to()
{
    return ServiceRegistry::instance().get<DrawerMenuController>();
}

void DrawerMenuController::update()
{
    m_console.debug(QStringLiteral("update"));
    emit updateRequested();
}

} // namespace vellumo
