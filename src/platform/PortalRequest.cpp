/*
 * Carries one portal call from sending to its single answer. start() creates the object,
 * subscribes to the expected Response path and then sends the call; the method's reply can only
 * report an error or name a different path to listen on. A bus failure, a call error and the
 * Response signal all end in finish(), which lets the first of them through and schedules the
 * object's deletion.
 */
#include "PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

namespace vellumo {

namespace {
constexpr const char *kRequestInterface = "org.freedesktop.portal.Request";
}

PortalRequest::PortalRequest(const QDBusConnection &bus, Done done, QObject *context)
    : QObject(context)
    , m_bus(bus)
    , m_done(std::move(done))
{
}

QString PortalRequest::requestPath(const QString &uniqueName, const QString &token)
{
    // Object path elements allow only letters, digits and underscores, so the colon goes and the
    // dots are replaced.
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

QString PortalRequest::newToken()
{
    // Letters and digits only, because the token becomes the last element of the request path.
    return QStringLiteral("vellumo") + QString::number(QRandomGenerator::global()->generate());
}

void PortalRequest::start(const QDBusConnection &bus, const QString &interface, const QString &method,
                          const QVariantList &arguments, QVariantMap options, QObject *context, Done done)
{
    auto *request = new PortalRequest(bus, std::move(done), context);
    if (!bus.isConnected()) {
        // Queued so that done never runs inside start(); with the request as receiver, the call is
        // dropped if the context dies first.
        QMetaObject::invokeMethod(
            request,
            [request] {
                Answer answer;
                answer.error = QStringLiteral("no session bus");
                request->finish(answer);
            },
            Qt::QueuedConnection);
        return;
    }
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Must come before the call is sent, or a quick Response could pass unheard.
    request->listen(requestPath(bus.baseService(), token));

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), interface, method);
    call.setArguments(QVariantList(arguments) << options);
    // Interactive portals wait for the user; the reply to the call itself comes at once, and the answer
    // later, so the call has no timeout of its own beyond the bus default.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                Answer answer;
                answer.error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
                request->finish(answer);
                return;
            }
            // Portals before version 0.9 chose the path themselves; follow the one they name.
            const QString handle = reply.value().path();
            // The Response may have been handled before this reply; a finished request must not
            // subscribe again while it waits for deletion.
            if (!request->m_finished && handle != request->m_listening)
                request->listen(handle);
        });
}

void PortalRequest::listen(const QString &requestPath)
{
    // Keeps the object on one path at a time, so changing paths leaves no old subscription behind.
    unlisten();
    m_listening = requestPath;
    m_bus.connect(QLatin1String(service), requestPath, QLatin1String(kRequestInterface),
                  QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::unlisten()
{
    if (m_listening.isEmpty())
        return;
    m_bus.disconnect(QLatin1String(service), m_listening, QLatin1String(kRequestInterface),
                     QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_listening.clear();
}

void PortalRequest::onResponse(uint code, const QVariantMap &results)
{
    Answer answer;
    answer.code = code;
    answer.results = results;
    finish(answer);
}

void PortalRequest::finish(const Answer &answer)
{
    if (m_finished)
        return;
    m_finished = true;
    unlisten();
    // The callback is moved to a local because it may destroy the context, and this object with
    // it, while it runs. For the same reason no member is touched after the call.
    const Done done = std::move(m_done);
    deleteLater();
    if (done)
        done(answer);
}

} // namespace vellumo
