/*
 * Turns requests for dialogs, snack bars and the controls sheet into signals that whatever is
 * connected to them displays. A dialog request takes a fresh id, checks that a host is connected,
 * then emits its options as a map whose "kind" entry tells the host what to build. The host
 * answers through finishDialog with the same id, which runs the stored continuation and then
 * announces the end. The review shortcut is separate: it asks the installed review facility first
 * and otherwise opens a store page through Utils.
 */
#include "UIUtils.h"

#include "PlatformInfo.h"
#include "Translations.h"
#include "Utils.h"

#include <QMetaMethod>

namespace vellumo {

UIUtils &UIUtils::instance()
{
    static UIUtils *utils = new UIUtils; // lives until the process ends, like the interface that uses it
    return *utils;
}

namespace {
// Stands in when no platform facility is installed, so that m_review is never null and
// rateAndReview can call it unchecked.
class NoInAppReview : public UIUtils::InAppReview {
public:
    bool isAvailable() override { return false; }
    QString requestReview() override { return QStringLiteral("unavailable"); }
};
} // namespace

UIUtils::UIUtils(QObject *parent)
    : QObject(parent)
    , m_review(std::make_unique<NoInAppReview>())
{
}

UIUtils::~UIUtils() = default;

void UIUtils::setInAppReview(std::unique_ptr<InAppReview> review)
{
    m_review = review ? std::move(review) : std::make_unique<NoInAppReview>();
}

void UIUtils::rateAndReview()
{
    const bool available = m_review->isAvailable();
    m_console.info(QStringLiteral("review available: ") +
                   (available ? QStringLiteral("true") : QStringLiteral("false")));
    // Without an installed source both links are empty strings; calling an empty std::function
    // would throw.
    const StoreLinks links = m_storeLinks ? m_storeLinks() : StoreLinks{};
    switch (PlatformInfo::current()) {
    case PlatformInfo::Platform::Android:
    case PlatformInfo::Platform::IOS:
        // The in-app review replaces the store page: once it has been requested the method
        // returns, whatever result text comes back.
        if (available) {
            m_console.info(QStringLiteral("review result: ") + m_review->requestReview());
            return;
        }
        Utils::instance().openUrl(PlatformInfo::current() == PlatformInfo::Platform::Android ? links.google
                                                                                             : links.apple);
        return;
    case PlatformInfo::Platform::MacOS:
        Utils::instance().openUrl(links.apple);
        return;
    default:
        return;
    }
}

int UIUtils::showPanelDialog(const QString &panel, double width, bool dismissible)
{
    // Ids count up from 1. One is used up even when no host is connected, so the caller gets a
    // distinct number in either case, but then no dialog signal carries it.
    const int id = nextId();
    if (!requireHost("dialog"))
        return id;
    emit dialogRequested(id, {{QStringLiteral("kind"), QStringLiteral("panel")},
                              {QStringLiteral("panel"), panel},
                              {QStringLiteral("width"), width},
                              {QStringLiteral("dismissible"), dismissible}});
    return id;
}

bool UIUtils::hasHost() const
{
    // A connection to dialogRequested stands for the whole host: snack bars and the controls sheet
    // are checked through it too. A receiver connected only to snackBarRequested would therefore
    // not count, and its messages would be dropped with a warning.
    return isSignalConnected(QMetaMethod::fromSignal(&UIUtils::dialogRequested));
}

bool UIUtils::requireHost(const char *what) const
{
    if (hasHost())
        return true;
    m_console.warning(QStringLiteral("no window to show the %1 in").arg(QLatin1String(what)));
    return false;
}

void UIUtils::showSnackBar(const QString &message, const QString &title, const QString &icon, int seconds)
{
    m_console.debug(QStringLiteral("snack bar: ") + title);
    if (!requireHost("snack bar"))
        return;
    // An empty icon name becomes "info" and a duration of zero or less becomes 7 seconds, so the
    // host receives a usable value for both.
    emit snackBarRequested(message, title, icon.isEmpty() ? QStringLiteral("info") : icon,
                           seconds > 0 ? seconds : 7);
}

int UIUtils::showSimpleDialog(const QString &title, const QString &message, const QString &closeText)
{
    // The empty function picks the overload below, which then stores no continuation for the
    // dialog.
    return showSimpleDialog(title, message, closeText, {});
}

int UIUtils::showSimpleDialog(const QString &title, const QString &message, const QString &closeText,
                              std::function<void()> onClosed)
{
    const int id = nextId();
    if (!requireHost("dialog")) {
        // With nobody to show the dialog, the continuation runs at once, before the id is
        // returned, so work waiting for the dialog to close still goes on. Callers must not rely
        // on knowing the id inside it.
        if (onClosed)
            onClosed();
        return id;
    }
    // Stored before the signal goes out, because a directly connected host may call finishDialog
    // while the emit is still running, and the continuation has to be found then.
    if (onClosed)
        m_onClosed.insert(id, std::move(onClosed));
    emit dialogRequested(id, {{QStringLiteral("kind"), QStringLiteral("simple")},
                              {QStringLiteral("title"), title},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("closeText"),
                               closeText.isEmpty() ? translate(QStringLiteral("okay")) : closeText}});
    return id;
}

int UIUtils::showImageDialog(const QString &picture, const QString &message, const QString &closeText,
                             const QString &title, const QVariant &action, const QString &actionStyle,
                             const QString &actionText, const QString &subTitle)
{
    const int id = nextId();
    if (!requireHost("dialog"))
        return id;
    // The default label is looked up now, so the host gets finished text in the language current
    // at the time of the request. Only actionText has this fallback; closeText is passed on as
    // given.
    emit dialogRequested(id, {{QStringLiteral("kind"), QStringLiteral("image")},
                              {QStringLiteral("picture"), picture},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("closeText"), closeText},
                              {QStringLiteral("title"), title},
                              {QStringLiteral("action"), action},
                              {QStringLiteral("actionStyle"), actionStyle},
                              {QStringLiteral("actionText"),
                               actionText.isEmpty() ? translate(QStringLiteral("okay")) : actionText},
                              {QStringLiteral("subTitle"), subTitle}});
    return id;
}

void UIUtils::showControlsSheet(const QVariant &content, const QString &title, const QVariant &action,
                                double width)
{
    if (!requireHost("controls sheet"))
        return;
    emit controlsSheetRequested(content, title, action, width);
}

void UIUtils::closeDialog(int id)
{
    // Only forwards the wish. The continuation stays stored until the host reports the end through
    // finishDialog.
    emit closeDialogRequested(id);
}

void UIUtils::finishDialog(int id)
{
    // take() removes the entry before the continuation runs, so it runs at most once and may
    // itself open another dialog without disturbing the entry being handled. For an id without a
    // continuation take() gives an empty function and only the signal follows.
    if (auto onClosed = m_onClosed.take(id))
        onClosed();
    emit dialogFinished(id);
}

} // namespace vellumo
