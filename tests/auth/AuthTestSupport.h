#pragma once

#include "FakeAuthServer.h"
#include "LogCapture.h"

#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "services/SupabaseAuthService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One "installation" for the sign-in tests: a private settings box, the registry with Persistence and a
// SupabaseAuthService that talks to a FakeAuthServer, every log line kept, and the dialogs and snack bars
// asked of UIUtils recorded. restart() ends the process's services and starts them again on the same
// settings, as a new start of the application would.
class AuthInstallation {
public:
    static constexpr const char *Key = "public-anon-key-for-tests";

    AuthInstallation()
    {
        QStandardPaths::setTestModeEnabled(true);
        vellumo::Translations::instance().setLanguageCode(QStringLiteral("en"));
        // A connected listener is what UIUtils takes for a window that shows its requests.
        dialogs =
            std::make_unique<QSignalSpy>(&vellumo::UIUtils::instance(), &vellumo::UIUtils::dialogRequested);
        snackBars =
            std::make_unique<QSignalSpy>(&vellumo::UIUtils::instance(), &vellumo::UIUtils::snackBarRequested);
        start();
    }
    ~AuthInstallation()
    {
        vellumo::ServiceRegistry::instance().clear();
        vellumo::HiveService::reset();
    }

    void start()
    {
        vellumo::HiveService::reset();
        vellumo::HiveService::init(m_dir.path());
        auto &registry = vellumo::ServiceRegistry::instance();
        registry.registerLazy<vellumo::Persistence>([] { return std::make_unique<vellumo::Persistence>(); });
        registry.get<vellumo::Persistence>()->open();
        const QString address = server.address();
        auth = registry.registerImmediate<vellumo::SupabaseAuthService>(
            std::make_unique<vellumo::SupabaseAuthService>([address] {
                return vellumo::SupabaseAuthService::Settings{
                    address, QLatin1String(Key), QStringLiteral("vellumo"), QStringLiteral("auth-callback")};
            }));
    }
    void restart()
    {
        vellumo::ServiceRegistry::instance().clear();
        start();
    }

    vellumo::Persistence *persistence() const
    {
        return vellumo::ServiceRegistry::instance().get<vellumo::Persistence>();
    }
    QString storedSession() const { return persistence()->readSupabaseSession(); }
    QJsonObject storedSessionJson() const
    {
        return QJsonDocument::fromJson(storedSession().toUtf8()).object();
    }

    // The link the back end's e-mail returns to, with the access token given.
    static QUrl returnLink(const QString &accessToken = QStringLiteral("access-1"),
                           const QString &scheme = "vellumo", const QString &host = "auth-callback")
    {
        const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
        return QUrl(scheme + "://" + host + "#access_token=" + accessToken +
                    QStringLiteral("&expires_at=%1&expires_in=3600&refresh_token=refresh-1&token_type=bearer"
                                   "&type=magiclink")
                        .arg(expiresAt));
    }

    // A persisted session of user-1 whose access token ran out `agoSeconds` ago (negative: still valid).
    static QString sessionText(qint64 agoSeconds)
    {
        vellumo::AuthSession session;
        session.accessToken = QStringLiteral("access-stored");
        session.refreshToken = QStringLiteral("refresh-stored");
        session.tokenType = QStringLiteral("bearer");
        session.expiresIn = 3600;
        session.expiresAt = QDateTime::currentSecsSinceEpoch() - agoSeconds;
        session.user = vellumo::AuthUser{QStringLiteral("user-1"), QStringLiteral("ada@example.com"),
                                         FakeAuthServer::userRecord()};
        return session.persistenceText();
    }

    QStringList log() const { return m_log.lines(); }
    bool logged(const QString &line) const { return m_log.has(line); }
    // Whether any log line so far contains text.
    bool logMentions(const QString &text) const { return !m_log.lineContainingAny({text}).isEmpty(); }

    FakeAuthServer server;
    vellumo::SupabaseAuthService *auth = nullptr;
    std::unique_ptr<QSignalSpy> dialogs;
    std::unique_ptr<QSignalSpy> snackBars;

private:
    QTemporaryDir m_dir;
    testsupport::LogCapture m_log;
};
