#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vellumo {

// How links reach the one running instance: the desktop starts a new process with the link as its
// argument; that process hands the link over (handOff) and exits, while the running instance receives
// it (listen, linkReceived). A file to open travels as a file:// link. A plain second start asks the
// running instance to show its window instead (requestShow, showRequested), and a start with --capture
// asks it for a capture (requestCapture, captureRequested). A channel reaches only processes of the same
// user.
class LinkChannel : public QObject {
    Q_OBJECT
public:
    explicit LinkChannel(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The channel of this platform. VELLUMO_LINKS=null turns incoming links off (tests); otherwise Linux
    // gets the local-socket channel and other systems the null channel until theirs are built.
    static std::unique_ptr<LinkChannel> create();

    // Gives link to the running instance. True when it was taken; false when no instance answers.
    virtual bool handOff(const QString &link) = 0;
    // Asks the running instance to show its window (a plain second start). True when it answered.
    virtual bool requestShow() { return false; }
    // Asks the running instance for a capture in mode (a plain word such as "region"). True when it
    // answered.
    virtual bool requestCapture(const QString &mode)
    {
        Q_UNUSED(mode);
        return false;
    }
    // Starts receiving links. False when another instance is already receiving them or the channel
    // cannot be opened.
    virtual bool listen() = 0;
    virtual bool isListening() const = 0;
    // After a listen() that failed: whether that is because another instance holds the channel (it may
    // still be starting and not answer yet), rather than because the channel cannot be opened.
    virtual bool heldByAnother() const { return false; }

signals:
    void linkReceived(const QString &link);
    void showRequested();
    void captureRequested(const QString &mode);
};

// For platforms without a channel: nothing is handed over and nothing arrives.
class NullLinkChannel final : public LinkChannel {
    Q_OBJECT
public:
    using LinkChannel::LinkChannel;
    bool handOff(const QString &) override { return false; }
    bool listen() override { return false; }
    bool isListening() const override { return false; }
};

} // namespace vellumo
