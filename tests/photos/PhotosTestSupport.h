#pragma once

#include "persistence/Persistence.h"
#include "services/UnsplashService.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/SettingsBox.h"

#include <QLocale>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// One "installation" for the stock photo tests: a private settings box and an UnsplashService that talks
// to the address given. restart() ends both and starts them again on the same settings file, as the next
// start of the application would.
class PhotosInstallation {
public:
    static constexpr const char *Key = "test-access-key-0123456789abcdefghijklmnopq";

    explicit PhotosInstallation(QString address, QString key = QLatin1String(Key))
        : m_address(std::move(address))
        , m_key(std::move(key))
    {
        start();
    }
    ~PhotosInstallation() { stop(); }

    void start(bool openBox = true)
    {
        persistence = std::make_unique<vellumo::Persistence>();
        if (openBox)
            this->openBox();
        const vellumo::UnsplashService::Settings settings{m_address, m_key, QStringLiteral("secret")};
        service = std::make_unique<vellumo::UnsplashService>([settings] { return settings; }, nullptr,
                                                             persistence.get());
        service->setTimeout(timeout);
        service->onInit();
    }
    void openBox()
    {
        persistence->open(vellumo::SettingsBox::open(m_dir.path().toStdString(), "persistence",
                                                     vellumo::Persistence::cipherFromBase64(QStringLiteral(
                                                         "Q7mYk2VdP9sLx4TbN8cWf1JhZ6gRu3EaK5nBv0XoMiS="))),
                          QLocale(QLocale::English));
    }
    void stop()
    {
        service.reset();
        persistence.reset();
    }
    void restart(const QString &address)
    {
        stop();
        m_address = address;
        start();
    }
    void setKey(const QString &key) { m_key = key; }

    QString cache() const { return persistence->readUnsplashCache(); }

    // An address where nothing listens: connections are refused.
    static QString refusingAddress()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    std::chrono::milliseconds timeout{5000};
    std::unique_ptr<vellumo::Persistence> persistence;
    std::unique_ptr<vellumo::UnsplashService> service;

private:
    QTemporaryDir m_dir;
    QString m_address;
    QString m_key;
};
