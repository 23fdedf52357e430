#pragma once

#include "core/Console.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

namespace vellumo {

class EditorController;

// One thing the user can do from the main window (export, paste, a capture, open a screen, ...), with
// everything every way of doing it needs: the label and icon of its button or menu entry, the letter of
// its global hotkey and the window key, the one rule that says when it may run, and what it does. QML
// binds a control to it (`enabled: Actions.exportDesign.enabled`, `onClicked:
// Actions.exportDesign.trigger()`); the global hotkeys and the menus read the same object. Made only by
// Actions, from its table.
class Action : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT FINAL)
    Q_PROPERTY(QString labelKey READ labelKey CONSTANT FINAL)
    // The label of its button or menu entry in the current language.
    Q_PROPERTY(QString label READ label NOTIFY labelChanged FINAL)
    Q_PROPERTY(QString icon READ icon CONSTANT FINAL)
    // The global hotkey as the user reads it ("Alt + ⌘⇧E"), or "" for an action without one.
    Q_PROPERTY(QString hotkey READ hotkey CONSTANT FINAL)
    // The name shown next to the hotkey ("Portion (Don't hide)"), or "" without a hotkey.
    Q_PROPERTY(QString hotkeyName READ hotkeyName NOTIFY labelChanged FINAL)
    // The window key as a QKeySequence::StandardKey (Shortcut.sequences takes it), 0 without one.
    Q_PROPERTY(int shortcut READ shortcut CONSTANT FINAL)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged FINAL)

public:
    // A row of the action table: plain data, so the table reads as one.
    struct Definition {
        const char *id = "";
        const char *labelKey = ""; // translation key; empty for an action shown nowhere (quit)
        const char *icon = "";     // icon font ligature
        // The global hotkey: Shift + Meta + Alt (Shift + Command on macOS) and this letter.
        Qt::Key hotkey = Qt::Key_unknown;
        const char *hotkeyNameKey = "";        // the name next to the hotkey
        const char *hotkeyNameDetailKey = "";  // a second part of that name, in parentheses
        const char *hotkeyDescriptionKey = ""; // what the hotkey does, under its name in the settings
        const char *hotkeyLog = "";            // what the hotkey handler logs when it fires
        QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
        // When the action may run; none: always. Every way of running it honours this rule. While the app
        // lock holds the window only the actions marked to run under it may run.
        bool (*enabled)(const EditorController &) = nullptr;
        bool whileLocked = false;
        // What it does; it looks up the services it needs when it runs.
        void (*trigger)() = nullptr;
        // Where the label is more than the translation of labelKey (it follows the design or the
        // platform).
        QString (*label)(const EditorController &) = nullptr;
    };

    // definition: a row of the table, which outlives every action; editor: the design state the rule and
    // the label read.
    Action(const Definition &definition, const EditorController *editor, QObject *parent = nullptr);

    const QString &id() const { return m_id; }
    const QString &labelKey() const { return m_labelKey; }
    QString label() const;
    const QString &icon() const { return m_icon; }
    Qt::Key hotkeyKey() const { return m_definition.hotkey; }
    bool hasHotkey() const { return m_definition.hotkey != Qt::Key_unknown; }
    QString hotkey() const;
    QString hotkeyName() const;
    QString hotkeyDescription() const;
    QString hotkeyLog() const { return QLatin1String(m_definition.hotkeyLog); }
    int shortcut() const { return int(m_definition.shortcut); }
    bool isEnabled() const;

    // Runs the action when its rule allows it; otherwise only logs that it did not run.
    Q_INVOKABLE void trigger();

    // The state the rule and the label read may have changed: tell the bindings what did.
    void refresh();

signals:
    void labelChanged();
    void enabledChanged();

private:
    const Definition &m_definition;
    const EditorController *m_editor;
    const QString m_id;
    const QString m_labelKey;
    const QString m_icon;
    bool m_enabled = true;
    QString m_label;
    QString m_hotkeyName;
    Console m_console{QStringLiteral("Action")};
};

} // namespace vellumo
