/*
 * Posts calls to the back end's functions and hands each outcome to a callback as a value or a
 * CallableError. call() resolves the address, sends the request and guards it with a timer; the
 * reply's finished signal is where answers, network errors and time-outs meet. getRemoteConfig()
 * builds on call() and decodes the returned text in steps, each with its own failure message.
 */
#include "FunctionsService.h"

#include "CallableRequest.h"
#include "JsonReader.h"
#include "NetworkAccess.h"
#include "core/DeploymentSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace vellumo {

FunctionsService::FunctionsService(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network ? network : NetworkAccess::shared())
{
}

void FunctionsService::call(const QString &name, const QJsonValue &data, CallCallback done)
{
    QString addressError;
    const std::optional<QUrl> url = CallableRequest::functionUrl(
        DeploymentSettings::value(QLatin1String(DeploymentSettings::FunctionsUrl)), name, &addressError);
    if (!url) {
        m_console.error(QStringLiteral("cannot call %1: %2 (deployment setting \"%3\", or VELLUMO_%4)")
                            .arg(name, addressError, QLatin1String(DeploymentSettings::FunctionsUrl),
                                 QString::fromLatin1(DeploymentSettings::FunctionsUrl).toUpper()));
        // Here done runs before call() returns, so a caller must have its own state ready
        // beforehand.
        done(CallableError{QStringLiteral("failed-precondition"), addressError, QJsonValue::Undefined});
        return;
    }

    // The provider is asked on each call and the token is not kept, so a changed sign-in counts
    // from the next call on.
    const QString token = m_tokenProvider ? m_tokenProvider() : QString();
    QNetworkReply *reply = m_network->post(CallableRequest::build(*url, token), CallableRequest::body(data));

    // Owned by the reply, so it goes when the reply does.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    // Shared by the two lambdas below, since both outlive this function.
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // The flag is set before abort() because aborting makes the reply emit finished, and that
        // handler must already see it.
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, name, timedOut, done = std::move(done)] {
        reply->deleteLater();
        // Without an HTTP answer the attribute is unset and the status becomes 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The time-out is tested first, because an aborted reply has no complete answer to parse.
        const CallableResult result = *timedOut ? CallableResult(CallableResponse::deadlineExceeded())
                                                : CallableResponse::parse(status, reply->readAll());
        if (const auto *error = std::get_if<CallableError>(&result)) {
            // The error text is the back end's; the body, which may carry credentials, is never logged.
            QString line = QStringLiteral("%1 failed: %2").arg(name, error->toString());
            // The network's own text is added only when there was no HTTP answer; after a time-out
            // it would merely report the cancelled operation.
            if (status == 0 && !*timedOut)
                line += QStringLiteral(" (") + reply->errorString() + QLatin1Char(')');
            m_console.error(line);
        }
        done(result);
    });
    // The timer is not restarted by progress, so it limits the whole exchange: with the default,
    // an answer still arriving after 60 seconds is cut off.
    timer->start(m_timeout);
}

void FunctionsService::getRemoteConfig(RemoteConfigCallback done)
{
    m_console.info(QStringLiteral("fetching..."));
    call(QStringLiteral("getRemoteConfig"), QJsonValue::Null,
         [done = std::move(done)](const CallableResult &result) {
             if (const auto *error = std::get_if<CallableError>(&result)) {
                 done(QStringLiteral("error fetching remote config: ") + error->toString());
                 return;
             }
             const QJsonValue value = std::get<QJsonValue>(result);
             // A plain false is reported as the back end's own failure; true falls through to the
             // next check and is reported as not a text.
             if (value.isBool() && !value.toBool()) {
                 done(QStringLiteral("failed to fetch remote config"));
                 return;
             }
             if (!value.isString()) {
                 done(QStringLiteral("error decoding remote config: the result is not a JSON text"));
                 return;
             }
             QJsonObject object;
             QString error;
             // The result is a string that itself contains JSON, so it needs a second decoding
             // after the response was parsed.
             if (!JsonReader::decodeObject(value.toString(), &object, &error)) {
                 done(QStringLiteral("error decoding remote config: ") + error);
                 return;
             }
             // A well-formed object can still fail here, in which case error names the cause.
             std::optional<ConfigRoot> root = ConfigRoot::fromJson(object, &error);
             if (!root) {
                 done(QStringLiteral("error reading remote config: ") + error);
                 return;
             }
             done(std::move(*root));
         });
}

} // namespace vellumo
