#pragma once

#include "platform/LinkChannel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vellumo {

// The stream of links the operating system opens the application with. A process started with a link
// while another instance runs hands it over and ends (handOffOrListen, before any window exists);
// A plain second start asks the running instance to show its window and ends too. Otherwise a process
// becomes the receiver. Links that arrive while nobody subscribes (and the link this
// process was started with) wait, the latest one only, until the next subscriber.
class IncomingLinks : public QObject {
    Q_OBJECT
public:
    // The one instance of the process, made on first use with the platform's channel.
    static IncomingLinks &instance();
    // Replaces the channel (tests); the pending link is forgotten.
    void setChannel(std::unique_ptr<LinkChannel> channel);
    LinkChannel *channel() const { return m_channel.get(); }

    // The first argument after the program name that looks like a link ("scheme://..."), if any.
    static std::optional<QString> linkArgument(const QStringList &arguments);

    // Called by main before the window is made. With another instance running, hands the link among
    // the arguments over, or without one asks that instance to show its window, and returns the exit
    // code 0. Otherwise starts listening, keeps the link (if any) pending and returns nothing: this
    // process goes on to open its window.
    std::optional<int> handOffOrListen(const QStringList &arguments);

    // Delivers the pending link at once, then every further one, to the subscriber until unsubscribe().
    void subscribe(QObject *subscriber, std::function<void(const QString &link)> handler);
    void unsubscribe();
    bool isSubscribed() const { return m_handler != nullptr; }

    // Hands a link to the subscriber, or keeps it pending.
    void deliver(const QString &link);

signals:
    // Another start of the application (with a link or without) wants the window in front.
    void showRequested();

private:
    IncomingLinks() = default;

    std::unique_ptr<LinkChannel> m_channel;
    std::function<void(const QString &link)> m_handler;
    QMetaObject::Connection m_subscriberGone;
    std::optional<QString> m_pending;
};

} // namespace vellumo
