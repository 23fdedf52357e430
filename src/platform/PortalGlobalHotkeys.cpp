#include "PortalGlobalHotkeys.h"

#include "PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace vellumo {

// One entry of BindShortcuts' a(sa{sv}): the shortcut's identifier and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The streaming order decides the D-Bus type: a string and then a map within one structure give
// (sa{sv}). The reading operator below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace vellumo

// This has to stand at global scope with the qualified name, and ahead of the code that puts the
// type into a QVariant.
Q_DECLARE_METATYPE(vellumo::PortalShortcut)

namespace vellumo {

namespace {
constexpr const char *kInterface = "org.freedesktop.portal.GlobalShortcuts";

// Accepts the session handle as an object path or as a plain string.
QString objectPathText(const QVariant &value)
{
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

PortalGlobalHotkeys::PortalGlobalHotkeys(QObject *parent)
    : PortalGlobalHotkeys(QDBusConnection::sessionBus(), parent)
{
}

PortalGlobalHotkeys::PortalGlobalHotkeys(const QDBusConnection &bus, QObject *parent)
    : GlobalHotkeys(parent)
    , m_bus(bus)
{
    // Qt can marshal the shortcut list only once both types are registered, so this comes before
    // any request is sent.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Subscribed once for the life of the object and for all sessions; onActivated() sorts out the
    // signals of other sessions.
    m_bus.connect(QLatin1String(PortalRequest::service), QLatin1String(PortalRequest::path),
                  QLatin1String(kInterface), QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalGlobalHotkeys::~PortalGlobalHotkeys()
{
    closeSession();
}

// Modifiers come first in a fixed order, then the key. Ctrl+Shift+F5 gives "CTRL+SHIFT+F5" (F5
// lies 4 after F1, plus 1), and Alt+C gives "ALT+c" ('a' plus 2). A key outside the three ranges
// gives an empty string, which registerHotkey() takes as a refusal.
QString PortalGlobalHotkeys::preferredTrigger(const Hotkey &hotkey)
{
    QStringList parts;
    if (hotkey.modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (hotkey.modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (hotkey.modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (hotkey.modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    // Keys are named by their keysym: lower-case letters, digits, F1 ... F12.
    if (hotkey.key >= Qt::Key_A && hotkey.key <= Qt::Key_Z)
        parts << QString(QChar(char16_t('a' + (hotkey.key - Qt::Key_A))));
    else if (hotkey.key >= Qt::Key_0 && hotkey.key <= Qt::Key_9)
        parts << QString(QChar(char16_t('0' + (hotkey.key - Qt::Key_0))));
    else if (hotkey.key >= Qt::Key_F1 && hotkey.key <= Qt::Key_F12)
        parts << QStringLiteral("F%1").arg(hotkey.key - Qt::Key_F1 + 1);
    else
        return {};
    return parts.join(QLatin1Char('+'));
}

QString PortalGlobalHotkeys::registerHotkey(const Hotkey &hotkey, Handler handler)
{
    // Missing is final: no code leaves that state, so later registrations are refused at once.
    // Before the portal has answered, an id is handed out all the same, so an id alone does not
    // mean that the shortcut is bound.
    if (m_offer == Offer::Missing || preferredTrigger(hotkey).isEmpty())
        return {};
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_registrations.append({id, hotkey, std::move(handler)});
    scheduleBind();
    return id;
}

QStringList PortalGlobalHotkeys::registeredIds() const
{
    QStringList ids;
    for (const Registration &registration : m_registrations)
        ids << registration.id;
    return ids;
}

void PortalGlobalHotkeys::unregisterAll()
{
    const bool wasWorking = isWorking();
    ++m_generation;
    m_registrations.clear();
    m_creatingSession = false;
    closeSession();
    if (wasWorking)
        emit workingChanged();
}

void PortalGlobalHotkeys::scheduleBind()
{
    // Registrations made one after the other in one turn of the event loop are bound together.
    if (m_bindScheduled)
        return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before binding, so a registration made from now on schedules a round of its own.
        m_bindScheduled = false;
        bindNow();
    });
}

// Moves one step further from whatever state the portal is in, and is called again when the
// version answer arrives.
void PortalGlobalHotkeys::bindNow()
{
    if (m_registrations.isEmpty())
        return;
    switch (m_offer) {
    case Offer::Missing:
    // Nothing is lost by returning while the question is open: its answer calls bindNow(), which
    // then sees registrations added in the meantime.
    case Offer::Asking:
        return;
    case Offer::Unknown: {
        m_offer = Offer::Asking;
        QDBusMessage get = QDBusMessage::createMethodCall(
            QLatin1String(PortalRequest::service), QLatin1String(PortalRequest::path),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        // Reading the version property serves as the test for the portal; any error counts as not
        // offered.
        get << QLatin1String(kInterface) << QStringLiteral("version");
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (reply.isError()) {
                m_offer = Offer::Missing;
                // Ids already handed out vanish from registeredIds() here, and their handlers are
                // released.
                m_registrations.clear();
                m_console.warning(
                    QStringLiteral("this desktop offers no global shortcuts portal "
                                   "(org.freedesktop.portal.GlobalShortcuts); global hotkeys are off"));
                return;
            }
            m_offer = Offer::Offered;
            m_console.debug(QStringLiteral("global shortcuts portal version ") +
                            reply.value().variant().toString());
            // If unregisterAll() ran during the wait, the list is empty and this call ends at the
            // first check.
            bindNow();
        });
        return;
    }
    case Offer::Offered:
        if (m_session.isEmpty())
            createSessionThenBind();
        else
            bindShortcuts();
        return;
    }
}

void PortalGlobalHotkeys::createSessionThenBind()
{
    // One session request at a time; registrations added while it runs are included, because
    // bindShortcuts() reads the list only when the answer is in.
    if (m_creatingSession)
        return;
    m_creatingSession = true;
    const int generation = m_generation;
    const QVariantMap options{{QStringLiteral("session_handle_token"), PortalRequest::newToken()}};
    PortalRequest::start(
        m_bus, QLatin1String(kInterface), QStringLiteral("CreateSession"), {}, options, this,
        [this, generation](const PortalRequest::Answer &answer) {
            if (generation != m_generation)
                return;
            m_creatingSession = false;
            if (!answer.error.isEmpty() || answer.code != 0) {
                m_console.error(QStringLiteral("the global shortcuts session was refused: ") +
                                (answer.error.isEmpty() ? QString::number(answer.code) : answer.error));
                return;
            }
            m_session = objectPathText(answer.results.value(QStringLiteral("session_handle")));
            bindShortcuts();
        });
}

void PortalGlobalHotkeys::bindShortcuts()
{
    QList<PortalShortcut> shortcuts;
    for (const Registration &registration : std::as_const(m_registrations)) {
        const QString description = registration.hotkey.description.isEmpty()
                                        ? registration.hotkey.text()
                                        : registration.hotkey.description;
        shortcuts.append({registration.id,
                          {{QStringLiteral("description"), description},
                           {QStringLiteral("preferred_trigger"), preferredTrigger(registration.hotkey)}}});
    }
    const int generation = m_generation;
    const int count = int(shortcuts.size());
    PortalRequest::start(
        m_bus, QLatin1String(kInterface), QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
        this, [this, generation, count](const PortalRequest::Answer &answer) {
            if (generation != m_generation)
                return;
            if (!answer.error.isEmpty() || answer.code != 0) {
                m_console.error(QStringLiteral("the global shortcuts were not bound: ") +
                                (answer.error.isEmpty() ? QString::number(answer.code) : answer.error));
                return;
            }
            m_console.debug(QStringLiteral("bound %1 global shortcuts").arg(count));
            m_boundGeneration = generation;
            emit bound(count);
            emit workingChanged();
        });
}

// The reply to Close is not awaited, which lets the destructor use this too. Clearing the path
// makes a second call do nothing and stops later activations from matching.
void PortalGlobalHotkeys::closeSession()
{
    if (m_session.isEmpty())
        return;
    const QDBusMessage close = QDBusMessage::createMethodCall(
        QLatin1String(PortalRequest::service), m_session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    m_bus.asyncCall(close);
    m_session.clear();
}

void PortalGlobalHotkeys::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                                      const QVariantMap &options)
{
    Q_UNUSED(timestamp)
    Q_UNUSED(options)
    if (session.path() != m_session)
        return;
    for (const Registration &registration : std::as_const(m_registrations)) {
        if (registration.id == id) {
            m_console.debug(QStringLiteral("activated ") + registration.hotkey.text());
            // The handler is copied and run from the event loop, so it may call unregisterAll()
            // without destroying itself or the list being walked here.
            QTimer::singleShot(0, this, [handler = registration.handler] { handler(); });
            return;
        }
    }
}

} // namespace vellumo
