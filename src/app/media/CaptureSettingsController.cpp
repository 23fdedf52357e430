/*
 * Backs the capture settings: two flags that are passed straight through to the store, and a list
 * of shortcut commands built once in the constructor for the given desktop. The flags are not
 * cached, so bindings rely on the store's change signal, relayed here, to read them again.
 * Registering the shortcuts goes through a function handed in at construction, and its outcome is
 * kept as a failure flag and a translated status.
 */
#include "app/media/CaptureSettingsController.h"

#include "core/Console.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "persistence/Persistence.h"

#include <QVariantMap>

namespace vellumo {

namespace {

Persistence *store()
{
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    // A store that is registered but not open counts as absent: the flags then read false and
    // writes are dropped.
    return persistence && persistence->isOpen() ? persistence : nullptr;
}

} // namespace

// The other constructor takes these three as arguments, so the class can also run without touching
// the real desktop.
CaptureSettingsController::CaptureSettingsController(QObject *parent)
    : CaptureSettingsController(CaptureShortcuts::desktop(), CaptureShortcuts::program(),
                                &CaptureShortcuts::registerWithDesktop, parent)
{
}

CaptureSettingsController::CaptureSettingsController(CaptureShortcuts::Desktop desktop,
                                                     const QString &program, Register reg, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_commands(CaptureShortcuts::commands(desktop, program))
    , m_register(std::move(reg))
{
    // Only a store that is open by now is connected, so it has to be opened before this object is
    // made for its changes to be relayed.
    if (Persistence *persistence = store())
        connect(persistence, &Persistence::changed, this, &CaptureSettingsController::changed);
}

bool CaptureSettingsController::allScreens() const
{
    const Persistence *persistence = store();
    return persistence && persistence->readCaptureAllScreens();
}

void CaptureSettingsController::setAllScreens(bool all)
{
    // No signal is emitted here; the notice is left to the store and the connection made in the
    // constructor.
    if (Persistence *persistence = store())
        persistence->writeCaptureAllScreens(all);
}

bool CaptureSettingsController::windowTransparent() const
{
    const Persistence *persistence = store();
    return persistence && persistence->readCaptureWindowTransparent();
}

void CaptureSettingsController::setWindowTransparent(bool transparent)
{
    if (Persistence *persistence = store())
        persistence->writeCaptureWindowTransparent(transparent);
}

QVariantList CaptureSettingsController::commands() const
{
    QVariantList list;
    for (const CaptureShortcuts::Command &command : m_commands) {
        // A map lets QML read the fields by name without the struct being a registered type.
        list.append(QVariantMap{{QStringLiteral("id"), command.id},
                                {QStringLiteral("command"), command.command},
                                {QStringLiteral("keys"), command.keys}});
    }
    return list;
}

QString CaptureSettingsController::configLines() const
{
    return m_desktop == CaptureShortcuts::Desktop::Sway
               ? CaptureShortcuts::swayConfigLines(m_commands).join(QLatin1Char('\n'))
               : QString();
}

void CaptureSettingsController::registerShortcuts()
{
    // An empty string means success. Where registering is not offered, or no function was given,
    // the fixed text takes the same failure path as an error from the desktop.
    const QString error = canRegister() && m_register ? m_register(m_desktop, m_commands)
                                                      : QStringLiteral("not offered on this desktop");
    const Console console(QStringLiteral("CaptureSettingsController"));
    m_failed = !error.isEmpty();
    if (m_failed) {
        console.error(QStringLiteral("the desktop shortcuts were not added: ") + error);
        m_status =
            translateWith(QStringLiteral("capture_shortcuts_failed"), {{QStringLiteral("error"), error}});
    } else {
        console.info(QStringLiteral("the desktop shortcuts were added to ") + desktopName());
        m_status = translateWith(QStringLiteral("capture_shortcuts_added"),
                                 {{QStringLiteral("desktop"), desktopName()}});
    }
    // Sent once the flag and the text are both set, so a handler sees a matching pair; a repeated
    // attempt signals again even with the same outcome.
    emit statusChanged();
}

} // namespace vellumo
