#pragma once

#include "app/actions/Action.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QList>
#include <QObject>
#include <QVariantList>

namespace vellumo {

class EditorController;

// The table of the user's actions on the main window and the one Action object of each row. Everything
// that runs an action binds to it: the global hotkeys (AppService registers the rows with a letter), the
// window keys and the buttons of the main screen, and the popup menus, whose entries are listed here
// too. Each enabling rule is written once, in the table. Registered at start; reached from QML as the
// singleton `Actions` (`Actions.exportDesign.enabled`, `Actions.menu(Actions.MoreOptionsMenu)`).
class Actions : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(vellumo::Action *exportDesign READ exportDesign CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *copy READ copy CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *paste READ paste CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *capturePortion READ capturePortion CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *capturePortionKeep READ capturePortionKeep CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *captureWindow READ captureWindow CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *captureFullScreen READ captureFullScreen CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *importMedia READ importMedia CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *exportOriginalMedia READ exportOriginalMedia CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *resetTilt READ resetTilt CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *needHelp READ needHelp CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *reset READ reset CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *importDemo READ importDemo CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *watchDemo READ watchDemo CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *openSettings READ openSettings CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *openAbout READ openAbout CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *quit READ quit CONSTANT FINAL)
    Q_PROPERTY(vellumo::Action *saveProject READ saveProject CONSTANT FINAL)

public:
    // The rows, in the table's order; the rows with a hotkey come first, in the order of registration
    // (E, C, V, P, O, W, F).
    enum class Id {
        ExportDesign,
        Copy,
        Paste,
        CapturePortion,
        CapturePortionKeep,
        CaptureWindow,
        CaptureFullScreen,
        ImportMedia,
        ExportOriginalMedia,
        ResetTilt,
        NeedHelp,
        Reset,
        ImportDemo,
        WatchDemo,
        OpenSettings,
        OpenAbout,
        Quit,
        SaveProject,
        CaptureDelay,
    };

    // The popup menus and the side menu's application entries.
    enum class Menu { CaptureMenu, ExportMenu, MoreOptionsMenu, AppMenu };
    Q_ENUM(Menu)

    struct Row {
        Id id;
        Action::Definition definition;
    };

    // When a menu lists an entry.
    enum class Shown {
        Always,
        WhileEnabled, // the entry is there only while its action may run
        NotOnWindows,
    };
    struct MenuEntry {
        Id id;
        Shown shown = Shown::Always;
    };

    // The table; the row at index i has the Id i.
    static const QList<Row> &table();
    static const QList<MenuEntry> &menuEntries(Menu menu);

    explicit Actions(QObject *parent = nullptr);
    ~Actions() override;

    static Actions *to();

    Action *action(Id id) const { return m_actions.at(int(id)); }
    // The action with this id ("export", "capture-portion", ...), or nullptr.
    Action *find(const QString &id) const;
    const QList<Action *> &all() const { return m_actions; }

    // The entries a menu shows now: {id, label, icon, hint}, the hint being the hotkey. The revision is
    // ignored: passing Tr.revision makes a binding follow a change of language.
    Q_INVOKABLE QVariantList menu(vellumo::Actions::Menu menu, int revision = 0) const;
    // Runs the action of a menu entry.
    Q_INVOKABLE void trigger(const QString &id);

    Action *exportDesign() const { return action(Id::ExportDesign); }
    Action *copy() const { return action(Id::Copy); }
    Action *paste() const { return action(Id::Paste); }
    Action *capturePortion() const { return action(Id::CapturePortion); }
    Action *capturePortionKeep() const { return action(Id::CapturePortionKeep); }
    Action *captureWindow() const { return action(Id::CaptureWindow); }
    Action *captureFullScreen() const { return action(Id::CaptureFullScreen); }
    Action *importMedia() const { return action(Id::ImportMedia); }
    Action *exportOriginalMedia() const { return action(Id::ExportOriginalMedia); }
    Action *resetTilt() const { return action(Id::ResetTilt); }
    Action *needHelp() const { return action(Id::NeedHelp); }
    Action *reset() const { return action(Id::Reset); }
    Action *importDemo() const { return action(Id::ImportDemo); }
    Action *watchDemo() const { return action(Id::WatchDemo); }
    Action *openSettings() const { return action(Id::OpenSettings); }
    Action *openAbout() const { return action(Id::OpenAbout); }
    Action *quit() const { return action(Id::Quit); }
    Action *saveProject() const { return action(Id::SaveProject); }

private:
    void refresh();

    QList<Action *> m_actions;
    Console m_console{QStringLiteral("Actions")};
};

} // namespace vellumo
