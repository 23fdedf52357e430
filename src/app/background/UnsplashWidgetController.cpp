/*
 * Drives the photo search: a query goes to the service, and its answer comes back through a
 * callback that updates the results, the cache and the status. Results pass through one filter on
 * their way in, so the indexes taken by choose(), profileLink() and openProfile() refer to the
 * filtered list. Choosing a result hands its address to the strip's controller, which calls back
 * once the photo is in place. The service and that controller are held by guarded pointers and
 * checked before use.
 */
#include "app/background/UnsplashWidgetController.h"

#include "app/background/ImageControlsController.h"
#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "core/Utils.h"
#include "services/ConfigDefaults.h"
#include "services/ConfigService.h"
#include "services/UnsplashResponse.h"
#include "services/UnsplashService.h"

#include <QJsonObject>

namespace vellumo {

namespace {

QString applicationName()
{
    return ConfigService::shownName();
}

// Only records the sheet can show and use: both picture addresses on the web.
QVariantList usable(const QVariantList &records)
{
    // The original record is kept rather than the item built for the test, because choose() and
    // profileLink() read the record again later.
    QVariantList list;
    for (const QVariant &record : records) {
        if (!UnsplashResponse::photoItem(QJsonObject::fromVariantMap(record.toMap())).isEmpty())
            list.append(record);
    }
    return list;
}

} // namespace

UnsplashWidgetController::UnsplashWidgetController(QObject *parent)
    : UnsplashWidgetController(ServiceRegistry::instance().find<UnsplashService>(),
                               ServiceRegistry::instance().find<ImageControlsController>(), parent)
{
}

UnsplashWidgetController::UnsplashWidgetController(UnsplashService *service,
                                                   ImageControlsController *imageControls, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_imageControls(imageControls)
{
    loadCache();
}

void UnsplashWidgetController::setText(const QString &text)
{
    // Cuts before comparing: a pasted text of 60 characters is stored as its first 50.
    const QString limited = text.left(MaxTextLength);
    if (limited == m_text)
        return;
    m_text = limited;
    emit textChanged();
}

void UnsplashWidgetController::setResults(const QVariantList &records)
{
    const QVariantList list = usable(records);
    if (list == m_results)
        return;
    m_results = list;
    emit resultsChanged();
}

void UnsplashWidgetController::setStatus(Status status, const QString &message)
{
    if (status == m_status && message == m_message)
        return;
    // Both values are set before the one signal they share, so a listener never sees a new status
    // with an old message.
    m_status = status;
    m_message = message;
    emit statusChanged();
}

void UnsplashWidgetController::loadCache()
{
    if (!m_service) {
        setStatus(Status::Error, QStringLiteral("unsplash_not_configured"));
        return;
    }
    // Cached photos are put in place even when the service turns out to be unavailable; only the
    // status tells the two cases apart.
    setResults(m_service->stockPhotos());
    if (!m_service->unavailableReason().isEmpty())
        setStatus(Status::Error, QStringLiteral("unsplash_not_configured"));
    else
        setStatus(Status::Success);
}

void UnsplashWidgetController::search(const QString &query)
{
    AnalyticsEvents::logSearch(query);
    // Only the status changes here. The previous results stay in the list until an answer replaces
    // them, and a failed search leaves them there too.
    setStatus(Status::Loading);
    if (!m_service) {
        setStatus(Status::Error, QStringLiteral("unsplash_not_configured"));
        return;
    }
    // The answer may come after the sheet has closed and this object is gone, so the callback
    // holds guarded pointers and returns early when its owner no longer exists.
    QPointer<UnsplashWidgetController> self(this);
    QPointer<UnsplashService> service = m_service;
    m_service->search(query, [self, service](const UnsplashService::PhotosResult &result) {
        if (!self)
            return;
        // The result holds either the array of records or an error text.
        if (const auto *records = std::get_if<QJsonArray>(&result)) {
            self->setResults(records->toVariantList());
            // The cache receives the full answer, including records that setResults() filtered out
            // of the list.
            if (service)
                service->writeCache(*records);
            self->setStatus(Status::Success);
            return;
        }
        self->m_console.error(std::get<QString>(result));
        // Asks the service again at the time of failure, so a missing setup gets its own message
        // instead of looking like a search that found nothing.
        const bool notSetUp = service && !service->unavailableReason().isEmpty();
        self->setStatus(Status::Error, notSetUp ? QStringLiteral("unsplash_not_configured")
                                                : QStringLiteral("empty_result"));
    });
}

void UnsplashWidgetController::feelingLucky()
{
    // Searches directly without going through setText(), so the text the user typed stays as it
    // was.
    search(luckyQuery());
}

void UnsplashWidgetController::choose(int index)
{
    if (index < 0 || index >= m_results.size() || !m_imageControls)
        return;
    // Takes a copy of the record, because a new search may replace the results while the photo is
    // still loading.
    const QJsonObject record = QJsonObject::fromVariantMap(m_results.at(index).toMap());
    m_console.info(QStringLiteral("thumb: ") + UnsplashResponse::thumb(record));
    m_console.warning(QStringLiteral("regular: ") + UnsplashResponse::regular(record));
    QPointer<UnsplashService> service = m_service;
    // The callback captures the service and the record but not this object, so the download is
    // still reported if the sheet closes before the photo arrives. If loading fails or another
    // photo is chosen first, the callback is dropped and nothing is reported.
    m_imageControls->choosePhoto(UnsplashResponse::regular(record), [service, record] {
        if (service)
            service->track(record);
    });
}

QString UnsplashWidgetController::profileLink(int index) const
{
    // An index outside the list gives an empty link, which openProfile() logs and does not open.
    if (index < 0 || index >= m_results.size())
        return {};
    return UnsplashResponse::profileLink(QJsonObject::fromVariantMap(m_results.at(index).toMap()),
                                         applicationName());
}

void UnsplashWidgetController::openProfile(int index)
{
    const QString link = profileLink(index);
    if (link.isEmpty()) {
        m_console.error(QStringLiteral("no profile link for this photo"));
        return;
    }
    Utils::instance().openUrl(link);
}

} // namespace vellumo
