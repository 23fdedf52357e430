/*
 * Answers portal calls over D-Bus in two steps: a direct reply that names a request path, then a
 * queued Response signal on that path carrying the outcome. handleMessage sorts calls by interface
 * and member, and the handlers record what they received in the public lists. Screenshot outcomes
 * follow screenshotAnswer, which is read while the call is handled, so a test sets it beforehand.
 * Shortcuts need an order of calls: BindShortcuts is accepted only for a session path that
 * CreateSession has recorded. Responses leave from a timer, so an event loop must run on this
 * object's thread.
 */
#pragma once

// A stand-in for xdg-desktop-portal on a private bus: the Screenshot and GlobalShortcuts interfaces
// with their request objects and Response signals, the session's Close, and the Activated signal. It
// speaks the wire protocol through its own bus connection, so the client under test talks to it exactly
// as it would to the desktop's portal.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

class FakePortal : public QDBusVirtualObject {
    Q_OBJECT
public:
    // Png and Jpeg end in response code 0 with a file, Cancel in code 1 and Other in code 2.
    // CallError refuses the method call itself, so no Response signal follows.
    enum class ScreenshotAnswer { Png, Jpeg, Cancel, Other, CallError };

    struct Shortcut {
        QString id;
        QString description;
        QString trigger;
    };

    // With offersShortcuts false, the property query gets UnknownInterface and the GlobalShortcuts
    // methods get UnknownMethod, like a desktop whose portal lacks that interface.
    explicit FakePortal(const QDBusConnection &bus, bool offersShortcuts = true)
        : m_bus(bus)
        , m_offersShortcuts(offersShortcuts)
    {
    }

    bool start()
    {
        // SubPath also routes calls on paths below this one here, which Close needs because it is
        // addressed to a session path with no object of its own. If the service name is already
        // taken, the object is not registered and start returns false.
        return m_bus.registerService("org.freedesktop.portal.Desktop") &&
               m_bus.registerVirtualObject("/org/freedesktop/portal/desktop", this, QDBusConnection::SubPath);
    }
    void stop()
    {
        m_bus.unregisterObject("/org/freedesktop/portal/desktop", QDBusConnection::UnregisterTree);
        m_bus.unregisterService("org.freedesktop.portal.Desktop");
    }

    ScreenshotAnswer screenshotAnswer = ScreenshotAnswer::Png;
    QSize pictureSize{64, 48};

    // What the portal saw.
    QList<QVariantMap> screenshotOptions;
    // Stays unchanged when a call is cancelled or refused. The file lives in m_files and
    // disappears with this object.
    QString lastPicture;
    // Full object paths in order of creation. Close does not remove entries.
    QStringList createdSessions;
    // One inner list per accepted BindShortcuts call; a call naming an unknown session adds
    // nothing.
    QList<QList<Shortcut>> bindCalls;
    QStringList closedSessions;

    // The id is not checked against bindCalls, so a test can also send one that was never bound.
    void activate(const QString &session, const QString &id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/portal/desktop", "org.freedesktop.portal.GlobalShortcuts", "Activated");
        // The C++ types fix the wire signature: object path, string, 64-bit unsigned, then a
        // string-to-variant map.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234) << QVariantMap();
        m_bus.send(signal);
    }

    QString introspect(const QString &) const override { return {}; }

    // Each path sends its own reply and returns true, which tells Qt D-Bus not to answer with an
    // error of its own.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == "org.freedesktop.DBus.Properties" && member == "Get") {
            // Only the interface argument is examined, so a Get for whichever property of
            // GlobalShortcuts yields 1. The QDBusVariant wrapper is needed because Get returns a
            // variant.
            if (m_offersShortcuts &&
                message.arguments().value(0).toString() == "org.freedesktop.portal.GlobalShortcuts")
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            else
                connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownInterface",
                                                         "no such interface"));
            return true;
        }
        if (interface == "org.freedesktop.portal.Screenshot" && member == "Screenshot")
            return screenshot(message, connection);
        if (interface == "org.freedesktop.portal.GlobalShortcuts" && m_offersShortcuts) {
            if (member == "CreateSession")
                return createSession(message, connection);
            if (member == "BindShortcuts")
                return bindShortcuts(message, connection);
        }
        if (interface == "org.freedesktop.portal.Session" && member == "Close") {
            closedSessions << message.path();
            connection.send(message.createReply());
            return true;
        }
        connection.send(
            message.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", "unknown method " + member));
        return true;
    }

private:
    // Sender ":1.42" with handle_token "abc" gives ".../request/1_42/abc". A client can work out
    // the same path and subscribe before it calls. The token must be present, as a path ending in
    // a slash is not a valid object path.
    static QString requestPath(const QDBusMessage &message, const QVariantMap &options)
    {
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        return "/org/freedesktop/portal/desktop/request/" + sender + "/" +
               options.value("handle_token").toString();
    }

    static QVariantMap optionsOf(const QVariant &argument) { return qdbus_cast<QVariantMap>(argument); }

    // The lambda copies its values because it runs after the handler has returned; passing this as
    // context drops the signal if the fake is destroyed first.
    void respond(const QString &path, uint code, const QVariantMap &results)
    {
        // After the method's reply, as the real portal answers once the user is done.
        QTimer::singleShot(0, this, [this, path, code, results] {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << code << results;
            m_bus.send(signal);
        });
    }

    bool screenshot(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QVariantMap options = optionsOf(message.arguments().value(1));
        // Recorded before the refusal below, so refused calls count too.
        screenshotOptions << options;
        if (screenshotAnswer == ScreenshotAnswer::CallError) {
            connection.send(
                message.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", "screenshots are off"));
            return true;
        }
        const QString path = requestPath(message, options);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        switch (screenshotAnswer) {
        case ScreenshotAnswer::Png:
        case ScreenshotAnswer::Jpeg: {
            const bool png = screenshotAnswer == ScreenshotAnswer::Png;
            // The number is the count of calls so far, including this one: a picture, a cancel and
            // another picture give Screenshot-1 and Screenshot-3.
            lastPicture = m_files.filePath(
                QString("Screenshot-%1.%2").arg(screenshotOptions.size()).arg(png ? "png" : "jpg"));
            QImage picture(pictureSize, QImage::Format_RGB32);
            picture.fill(QColor(200, 30, 40));
            picture.save(lastPicture, png ? "PNG" : "JPEG");
            respond(path, 0, {{"uri", QUrl::fromLocalFile(lastPicture).toString()}});
            break;
        }
        case ScreenshotAnswer::Cancel:
            respond(path, 1, {});
            break;
        // CallError has already returned above; it is listed so that the switch covers each
        // enumerator.
        case ScreenshotAnswer::Other:
        case ScreenshotAnswer::CallError:
            respond(path, 2, {});
            break;
        }
        return true;
    }

    bool createSession(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QVariantMap options = optionsOf(message.arguments().value(0));
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        // Two tokens are in play: session_handle_token names the lasting session, handle_token the
        // request that reports its creation.
        const QString session = "/org/freedesktop/portal/desktop/session/" + sender + "/" +
                                options.value("session_handle_token").toString();
        createdSessions << session;
        const QString path = requestPath(message, options);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        respond(path, 0, {{"session_handle", session}});
        return true;
    }

    bool bindShortcuts(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QList<QVariant> arguments = message.arguments();
        const QString session = qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
        QList<Shortcut> shortcuts;
        // a(sa{sv}), read element by element as the wire carries it.
        const QDBusArgument list = arguments.value(1).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString id;
            QVariantMap properties;
            // Each begin needs its matching end, or the next element would be read from the wrong
            // position. The const argument selects the reading overloads.
            list.beginStructure();
            list >> id >> properties;
            list.endStructure();
            shortcuts.append({id, properties.value("description").toString(),
                              properties.value("preferred_trigger").toString()});
        }
        list.endArray();
        if (!createdSessions.contains(session)) {
            connection.send(
                message.createErrorReply("org.freedesktop.DBus.Error.InvalidArgs", "unknown session"));
            return true;
        }
        bindCalls << shortcuts;
        // The options come last, after the session, the shortcuts and the parent window.
        const QVariantMap options = optionsOf(arguments.value(3));
        const QString path = requestPath(message, options);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        respond(path, 0, {});
        return true;
    }

    QDBusConnection m_bus;
    bool m_offersShortcuts;
    QTemporaryDir m_files;
};
