/*
 * Decides, once the app is ready, whether to ask for a rating. The rule itself is a static
 * function of plain values, so it can be checked without a store or a platform, and onReady()
 * feeds it the real ones.
 */
#include "app/feedback/RatePrompt.h"

#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/UIUtils.h"
#include "persistence/Persistence.h"

namespace vellumo {

RatePrompt::RatePrompt(QObject *parent)
    : QObject(parent)
{
}

bool RatePrompt::isDue(bool rateReviewSupported, bool alreadyShown, qint64 sessionCount)
{
    // The bound is strict: 16 counted sessions give false, 17 give true.
    return rateReviewSupported && !alreadyShown && sessionCount > 16;
}

void RatePrompt::onReady()
{
    Persistence *store = ServiceRegistry::instance().find<Persistence>();
    if (!store)
        return;
    if (!isDue(PlatformInfo::isRateReviewSupported(), store->rateDialogShown().val(),
               store->sessionCount().val()))
        return;
    // Stored first: the prompt is offered once whether or not the user answers it.
    store->rateDialogShown().setVal(true);
    m_console.info(QStringLiteral("showing the rating dialog"));
    UIUtils::instance().showPanelDialog(QStringLiteral("RateWidget"), 400);
    emit shown();
}

} // namespace vellumo
