#pragma once

#include "platform/LinkChannel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vellumo {

// The stream of links the operating system opens the application with. A process started with a link
// while another instance runs hands it over and ends (handOffOrListen, before any window exists);
// A plain second start asks the running instance to show its window and ends too. Otherwise a process
// becomes the receiver. Links that arrive while nobody subscribes (and the link this
// process was started with) wait, the latest one only, until the next subscriber.
// A start with a file to open ("Open with" in a file manager, `vellumo FILE`) or with --capture hands
// that over the same way; the receiver announces it as openRequested or captureRequested, and the
// receiver's own start asks for the same once its window is up (releaseStartRequests).
class IncomingLinks : public QObject {
    Q_OBJECT
public:
    // The one instance of the process, made on first use with the platform's channel.
    static IncomingLinks &instance();
    // Replaces the channel (tests); the pending link is forgotten.
    void setChannel(std::unique_ptr<LinkChannel> channel);
    LinkChannel *channel() const { return m_channel.get(); }

    // What the arguments of a start ask for besides the window.
    struct StartRequests {
        std::optional<QString> link; // the first link ("scheme://..."), file:// links excepted
        std::optional<QString> file; // the first file (a path or a file:// link), made absolute
        // The mode after --capture, as written, followed by ":" and the seconds after --delay when the
        // start gives one ("region:5"): the capture request as it travels to the running instance.
        std::optional<QString> capture;
        std::optional<QString> delay; // the seconds after --delay, as written
        bool isEmpty() const { return !link && !file && !capture; }
    };
    // Reads the arguments after the program name; relative paths are taken from workingDirectory.
    // Other options are left to the command line.
    static StartRequests startRequests(const QStringList &arguments, const QString &workingDirectory);

    // The file:// link a file travels as: its name's bytes percent-encoded, so a name with a line break
    // still fits on one line and one that is not UTF-8 arrives unchanged.
    static QString fileLink(const QString &path);

    // The first argument after the program name that looks like a link ("scheme://..."), if any; a
    // file:// link is a file, not a link.
    static std::optional<QString> linkArgument(const QStringList &arguments);

    // Called by main before the window is made. With another instance running, hands the link, the
    // file and the capture request among the arguments over, or without any asks that instance to show
    // its window, and returns the exit code 0. Otherwise starts listening, keeps the link (if any)
    // pending, and the file and capture request for releaseStartRequests, and returns nothing: this
    // process goes on to open its window.
    std::optional<int> handOffOrListen(const QStringList &arguments);

    // What a start does with the channel: hands its requests over, listens itself, or goes on alone
    // (the channel cannot be had). While another instance holds the channel without answering yet (it
    // is starting up), the requests are offered again until `patience` runs out; then the start gives
    // up rather than open a second window.
    enum class StartOutcome { HandedOver, Listening, Alone, GaveUp };
    static StartOutcome settleStart(LinkChannel &channel, const std::function<bool()> &handOver,
                                    std::chrono::milliseconds patience);
    // How long a second start waits for a first one that is still starting: longer than a start takes
    // at most (it waits up to 60 seconds for the configuration).
    static constexpr std::chrono::milliseconds startPatience{90000};

    // Announces the file and the capture request this process was started with (once), for when the
    // window is up to take them.
    void releaseStartRequests();

    // Delivers the pending link at once, then every further one, to the subscriber until unsubscribe().
    void subscribe(QObject *subscriber, std::function<void(const QString &link)> handler);
    void unsubscribe();
    bool isSubscribed() const { return m_handler != nullptr; }

    // Hands a link to the subscriber, or keeps it pending; a file:// link is announced as openRequested.
    void deliver(const QString &link);

signals:
    // Another start of the application (with a link or without) wants the window in front.
    void showRequested();
    // A start of the application asks to open the image at this absolute path in the editor.
    void openRequested(const QString &path);
    // A start of the application asks for a capture in this mode (as given after --capture).
    void captureRequested(const QString &mode);

private:
    IncomingLinks() = default;
    // Hands the requests to a running instance; true when it took them.
    bool handOver(const StartRequests &requests);

    std::unique_ptr<LinkChannel> m_channel;
    std::function<void(const QString &link)> m_handler;
    QMetaObject::Connection m_subscriberGone;
    std::optional<QString> m_pending;
    StartRequests m_start;
};

} // namespace vellumo
