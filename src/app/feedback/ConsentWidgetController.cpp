#include "app/feedback/ConsentWidgetController.h"

#include "app/about/AboutScreenController.h"
#include "core/ServiceRegistry.h"
#include "core/Utils.h"
#include "persistence/Persistence.h"

namespace vellumo {

ConsentWidgetController::ConsentWidgetController(QObject *parent)
    : QObject(parent)
{
}

void ConsentWidgetController::confirm()
{
    if (Persistence *store = ServiceRegistry::instance().find<Persistence>())
        store->consented().setVal(true);
}

void ConsentWidgetController::openPrivacyPolicy()
{
    const QString link = AboutScreenController::linkOf(QStringLiteral("privacy"));
    if (link.isEmpty()) {
        m_console.warning(QStringLiteral("no privacy policy address configured"));
        return;
    }
    Utils::instance().openUrl(link);
}

} // namespace vellumo
