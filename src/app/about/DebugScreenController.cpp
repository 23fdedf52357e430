/*
 * Gives the debug screen its test data and actions: a sample photo, a line about the signed-in
 * user, resets of two stored flags and the rating panel. Services are looked up at each use, and a
 * missing one turns a reset into a no-op.
 */
#include "app/about/DebugScreenController.h"

#include "core/ServiceRegistry.h"
#include "core/UIUtils.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "persistence/Persistence.h"
#include "services/AuthClient.h"
#include "services/SupabaseAuthService.h"

#include <QJsonDocument>

namespace vellumo {

DebugScreenController::DebugScreenController(QObject *parent)
    : QObject(parent)
{
}

QString DebugScreenController::testPhoto()
{
    return BgUnsplashPhotosDefaultItems::firstRegular();
}

QString DebugScreenController::authUserLine()
{
    // Stays empty when there is no sign-in service, no client or no current user; all three read
    // as "user: null".
    std::optional<AuthUser> user;
    if (SupabaseAuthService *auth = ServiceRegistry::instance().find<SupabaseAuthService>()) {
        if (AuthClient *client = auth->client())
            user = client->currentUser();
    }
    if (!user)
        return QStringLiteral("user: null");
    const QJsonObject full = user->toJson();
    QJsonObject shown;
    // Only these fields are copied, so anything else in the user record stays out of the line and
    // the log. QJsonObject sorts its keys, so "aud" comes out before "id" despite the order here.
    for (const char *key :
         {"id", "aud", "role", "created_at", "updated_at", "last_sign_in_at", "confirmed_at"}) {
        const QString name = QLatin1String(key);
        if (full.contains(name))
            shown.insert(name, full.value(name));
    }
    return QStringLiteral("user: ") + QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
}

void DebugScreenController::logAuthUser()
{
    m_console.info(authUserLine());
}

void DebugScreenController::resetConsent()
{
    if (Persistence *store = ServiceRegistry::instance().find<Persistence>())
        store->consented().setVal(false);
}

void DebugScreenController::resetSkipAuth()
{
    if (Persistence *store = ServiceRegistry::instance().find<Persistence>())
        store->skipAuth().setVal(false);
}

void DebugScreenController::showRateDialog()
{
    UIUtils::instance().showPanelDialog(QStringLiteral("RateWidget"), 400);
}

} // namespace vellumo
