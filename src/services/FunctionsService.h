#pragma once

#include "CallableResponse.h"
#include "ConfigRoot.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkAccessManager;

namespace vellumo {

// The client of the back end's callable functions (HTTPS POST of {"data": ...}, answered with
// {"data": ...} or an error object), and the one function the application calls: "getRemoteConfig".
// The functions address is the deployment setting "functions_url"; without it every call fails at once.
class FunctionsService : public QObject, public Service {
    Q_OBJECT

public:
    using CallCallback = std::function<void(const CallableResult &result)>;
    // A failure text, or the template.
    using RemoteConfigResult = std::variant<QString, ConfigRoot>;
    using RemoteConfigCallback = std::function<void(const RemoteConfigResult &result)>;
    // The identity token of the signed-in user, or "" when nobody is signed in.
    using TokenProvider = std::function<QString()>;

    static constexpr std::chrono::milliseconds DefaultTimeout{60000};

    // network: the manager to use; the shared one when null.
    explicit FunctionsService(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The authentication service installs this once it exists; until then calls go without a token.
    void setTokenProvider(TokenProvider provider) { m_tokenProvider = std::move(provider); }

    // Calls the function name with data. done runs exactly once: at once when no usable functions address
    // is configured, otherwise when the answer arrives or the time-out passes ("deadline-exceeded").
    void call(const QString &name, const QJsonValue &data, CallCallback done);

    // Calls "getRemoteConfig" without data and reads its result, a JSON text, as the template.
    void getRemoteConfig(RemoteConfigCallback done);

private:
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    TokenProvider m_tokenProvider;
    Console m_console{QStringLiteral("FunctionsService")};
};

} // namespace vellumo
