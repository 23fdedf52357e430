/*
 * Runs one row of the action table against the live editor state. isEnabled(), label() and
 * hotkeyName() work out their answer at the call; the stored copies let refresh() tell what
 * changed and signal the bindings. The Definition is kept by reference, so the row must outlive
 * the object.
 */
#include "app/actions/Action.h"

#include "app/actions/HotkeyText.h"
#include "app/lock/AppLock.h"
#include "core/Translations.h"
#include "design/EditorController.h"

namespace vellumo {

Action::Action(const Definition &definition, const EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_definition(definition)
    , m_editor(editor)
    , m_id(QLatin1String(definition.id))
    , m_labelKey(QLatin1String(definition.labelKey))
    , m_icon(QLatin1String(definition.icon))
{
    // The starting values refresh() compares with; without them the first refresh could announce
    // changes that never happened.
    m_enabled = isEnabled();
    m_label = label();
    m_hotkeyName = hotkeyName();
}

QString Action::label() const
{
    if (m_definition.label)
        return m_definition.label(*m_editor);
    return m_labelKey.isEmpty() ? QString() : translate(m_labelKey);
}

QString Action::hotkey() const
{
    return hasHotkey() ? HotkeyText::shortcutText(m_definition.hotkey) : QString();
}

QString Action::hotkeyName() const
{
    if (!hasHotkey())
        return {};
    QString name = translate(QLatin1String(m_definition.hotkeyNameKey));
    if (*m_definition.hotkeyNameDetailKey)
        name += QStringLiteral(" (") + translate(QLatin1String(m_definition.hotkeyNameDetailKey)) +
                QStringLiteral(")");
    return name;
}

QString Action::hotkeyDescription() const
{
    return translate(QLatin1String(m_definition.hotkeyDescriptionKey));
}

bool Action::isEnabled() const
{
    // The lock goes first, so a row's own rule cannot let the action run while the window is
    // locked.
    if (!m_definition.whileLocked && AppLock::instance().locked())
        return false;
    return !m_definition.enabled || m_definition.enabled(*m_editor);
}

void Action::trigger()
{
    if (!isEnabled()) {
        m_console.debug(m_id + QStringLiteral(" is not enabled"));
        return;
    }
    if (m_definition.trigger)
        m_definition.trigger();
}

void Action::refresh()
{
    const bool enabled = isEnabled();
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
    const QString text = label();
    const QString name = hotkeyName();
    // Both texts share one signal, and the copies are stored before it goes out.
    if (text != m_label || name != m_hotkeyName) {
        m_label = text;
        m_hotkeyName = name;
        emit labelChanged();
    }
}

} // namespace vellumo
