#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace vellumo {

// One call of a desktop portal method that answers through a request object: the method returns the
// request's path at once, and the result comes later as the Response signal on that path. The signal is
// subscribed to before the call, on the path the portal will use (it is derived from our bus name and a
// token we choose), so an answer that comes quickly is not missed.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    static constexpr const char *service = "org.freedesktop.portal.Desktop";
    static constexpr const char *path = "/org/freedesktop/portal/desktop";

    // The portal's answer: 0 success, 1 cancelled by the user, 2 ended otherwise. `error` is set (and
    // `code` is 2) when the method call itself failed, for example because no portal offers it.
    struct Answer {
        uint code = 2;
        QVariantMap results;
        QString error;
    };
    using Done = std::function<void(const Answer &answer)>;

    // Calls `interface`.`method` with `arguments` followed by an options map (`options` plus the handle
    // token) and calls `done` once with the answer. The request deletes itself afterwards; it is also
    // dropped, without calling `done`, when `context` is destroyed first.
    static void start(const QDBusConnection &bus, const QString &interface, const QString &method,
                      const QVariantList &arguments, QVariantMap options, QObject *context, Done done);

    // "/org/freedesktop/portal/desktop/request/SENDER/TOKEN" for the unique name ":1.42" -> "1_42".
    static QString requestPath(const QString &uniqueName, const QString &token);
    // A fresh token for handle_token and session_handle_token options.
    static QString newToken();

private slots:
    void onResponse(uint code, const QVariantMap &results);

private:
    PortalRequest(const QDBusConnection &bus, Done done, QObject *context);
    void listen(const QString &requestPath);
    void unlisten();
    void finish(const Answer &answer);

    QDBusConnection m_bus;
    Done m_done;
    QString m_listening;
    bool m_finished = false;
};

} // namespace vellumo
