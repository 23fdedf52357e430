#include "app/feedback/FeedbackScreenController.h"

#include "app/navigation/NavigationObserver.h"
#include "core/PlatformInfo.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "services/ConfigService.h"

#include <QPointer>

namespace vellumo {

FeedbackScreenController::FeedbackScreenController(QObject *parent)
    : QObject(parent)
{
}

void FeedbackScreenController::setType(Utils::FeedbackType type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
}

void FeedbackScreenController::setMessage(const QString &message)
{
    const QString limited = message.left(maxLength);
    if (m_message == limited)
        return;
    m_message = limited;
    emit messageChanged();
}

void FeedbackScreenController::setMessageError(const QString &error)
{
    if (m_messageError == error)
        return;
    m_messageError = error;
    emit messageErrorChanged();
}

void FeedbackScreenController::setRating(double rating)
{
    if (qFuzzyCompare(m_rating + 1, rating + 1))
        return;
    m_rating = rating;
    emit ratingChanged();
}

bool FeedbackScreenController::showsReview() const
{
    return m_rating >= 4 && PlatformInfo::isRateReviewSupported();
}

QString FeedbackScreenController::appName()
{
    return ConfigService::shownName();
}

QString FeedbackScreenController::storeName()
{
    return PlatformInfo::current() == PlatformInfo::Platform::IOS || PlatformInfo::isMac()
               ? QStringLiteral("the App Store")
               : QStringLiteral("Google Play");
}

bool FeedbackScreenController::isLongEnough(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::KeepEmptyParts).size() > 4;
}

QString FeedbackScreenController::subject(Utils::FeedbackType type)
{
    QString name;
    switch (type) {
    case Utils::FeedbackType::Feedback:
        name = QStringLiteral("Feedback");
        break;
    case Utils::FeedbackType::Suggestion:
        name = QStringLiteral("Suggestion");
        break;
    case Utils::FeedbackType::Issue:
        name = QStringLiteral("Issue");
        break;
    }
    return appName() + QLatin1Char(' ') + name;
}

void FeedbackScreenController::send()
{
    setMessageError(isLongEnough(m_message) ? QString() : translate(QStringLiteral("feedback_short")));
    if (!m_messageError.isEmpty())
        return;
    if (m_rating <= 0) {
        UIUtils::instance().showSimpleDialog(translate(QStringLiteral("give_rating")),
                                             translate(QStringLiteral("please_give_rating")),
                                             translate(QStringLiteral("okay")));
        return;
    }
    if (!canSend()) {
        m_console.error(QStringLiteral("no contact address configured"));
        return;
    }
    QPointer<FeedbackScreenController> self(this);
    Utils::instance().contactEmail(
        m_type, m_message, NavigationObserver::instance().previousRoute(), m_rating, subject(m_type),
        [self](bool opened, const Utils::ContactMail &mail) {
            if (!self || opened)
                return;
            self->m_unsentMail =
                QStringLiteral("To: %1\nSubject: %2\n\n%3").arg(mail.recipient, mail.subject, mail.body);
            emit self->mailNotOpened(mail.recipient);
        });
}

bool FeedbackScreenController::canSend() const
{
    return !Utils::instance().contactAddress(m_type).isEmpty();
}

void FeedbackScreenController::copyUnsentMail()
{
    if (!m_unsentMail.isEmpty())
        Utils::instance().copyToClipboard(m_unsentMail);
}

void FeedbackScreenController::review()
{
    Utils::instance().copyToClipboard(m_message);
    UIUtils::instance().rateAndReview();
}

} // namespace vellumo
