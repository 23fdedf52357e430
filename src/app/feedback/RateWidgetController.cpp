/*
 * Holds the review text and star rating of one dialog and, on submit, routes them by the rating.
 * The setters emit only on a real change, so a binding that writes the same value back ends there.
 */
#include "app/feedback/RateWidgetController.h"

#include "app/feedback/FeedbackScreenController.h"
#include "app/navigation/NavigationObserver.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "services/ConfigService.h"

namespace vellumo {

RateWidgetController::RateWidgetController(QObject *parent)
    : QObject(parent)
{
}

void RateWidgetController::setReview(const QString &review)
{
    // Cut before comparing: text that differs only beyond maxLength counts as unchanged.
    const QString limited = review.left(FeedbackScreenController::maxLength);
    if (m_review == limited)
        return;
    m_review = limited;
    emit reviewChanged();
}

void RateWidgetController::setReviewError(const QString &error)
{
    if (m_reviewError == error)
        return;
    m_reviewError = error;
    emit reviewErrorChanged();
}

void RateWidgetController::setRating(double rating)
{
    // qFuzzyCompare does not work against 0, which is the starting rating, so both sides are
    // shifted by 1.
    if (qFuzzyCompare(m_rating + 1, rating + 1))
        return;
    m_rating = rating;
    emit ratingChanged();
}

QString RateWidgetController::appName()
{
    return ConfigService::shownName();
}

void RateWidgetController::submit()
{
    setReviewError(FeedbackScreenController::isLongEnough(m_review)
                       ? QString()
                       : translate(QStringLiteral("review_short")));
    if (!m_reviewError.isEmpty())
        return;
    // A rating of 4 goes to the store, 3.5 to the e-mail.
    if (m_rating >= 4) {
        Utils::instance().copyToClipboard(m_review);
        UIUtils::instance().rateAndReview();
        return;
    }
    Utils::instance().contactEmail(Utils::FeedbackType::Feedback, m_review,
                                   NavigationObserver::instance().previousRoute(), m_rating,
                                   appName() + QStringLiteral(" Review"));
}

} // namespace vellumo
