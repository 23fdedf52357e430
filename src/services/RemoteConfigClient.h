#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vellumo {

// The back end's remote-configuration client, used where the configuration is not fetched through the
// callable function (macOS, iOS, Android). Only the null client exists in this build: every fetch fails,
// so the built-in configuration stays in force.
class RemoteConfigClient {
public:
    // ok is false on failure, with error set; updated is the client's answer to fetch-and-activate.
    using FetchCallback = std::function<void(bool ok, bool updated, const QString &error)>;

    virtual ~RemoteConfigClient() = default;
    virtual void setSettings(std::chrono::milliseconds fetchTimeout,
                             std::chrono::milliseconds minimumFetchInterval) = 0;
    virtual void fetchAndActivate(FetchCallback done) = 0;
    virtual QString getString(const QString &key) const = 0;

    // The client of this platform.
    static std::unique_ptr<RemoteConfigClient> create();
};

class NullRemoteConfigClient : public RemoteConfigClient {
public:
    void setSettings(std::chrono::milliseconds, std::chrono::milliseconds) override {}
    void fetchAndActivate(FetchCallback done) override;
    QString getString(const QString &) const override { return {}; }
};

} // namespace vellumo
