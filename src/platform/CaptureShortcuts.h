#pragma once

#include <QString>
#include <QStringList>

namespace vellumo {

// The capture commands as shortcuts of the desktop itself, for desktops where the application cannot
// bind global hotkeys (Wayland without the GlobalShortcuts portal). Each desktop has its own documented
// way: GNOME keeps custom keybindings in gsettings, sway binds keys in its configuration (and at once
// through swaymsg); elsewhere the user binds the commands in the desktop's settings by hand.
class CaptureShortcuts {
public:
    enum class Desktop { Gnome, Sway, Kde, Other };

    struct Command {
        QString id;      // "region", "window", "screen"
        QString command; // the command line to run, e.g. "vellumo --capture region"
        QString keys;    // the combination as the desktop writes it
    };

    // The desktop of the session, from XDG_CURRENT_DESKTOP (a colon-separated list, e.g. "ubuntu:GNOME").
    static Desktop desktop();
    static Desktop desktopFromName(const QString &currentDesktop);
    static QString desktopName(Desktop desktop);
    // Whether this application can add the shortcuts to the desktop itself.
    static bool canRegister(Desktop desktop) { return desktop == Desktop::Gnome || desktop == Desktop::Sway; }

    // The three capture commands (portion, window, full screen) for `program`, with the same letters as
    // the application's own hotkeys (Shift + Super + Alt + P, W, F) in the desktop's notation.
    static QList<Command> commands(Desktop desktop, const QString &program);
    // The program as the desktop should start it: "vellumo" when that is what PATH finds, else the
    // running executable's full path, quoted for a shell when it needs to be.
    static QString program();
    static QString shellQuoted(const QString &word);

    // GNOME: the value of the custom-keybindings list with our entries added (kept once, others kept);
    // both in gsettings' text form ("['/a/', '/b/']", "@as []").
    static QString withOurBindings(const QString &list);
    static QString bindingPath(const QString &id);
    // sway: the configuration lines that bind the commands.
    static QStringList swayConfigLines(const QList<Command> &commands);

    // Adds the shortcuts to the desktop (GNOME through gsettings, sway through swaymsg). Empty on
    // success, otherwise what went wrong. The tools are run without a shell, each argument as it is.
    static QString registerWithDesktop(Desktop desktop, const QList<Command> &commands);
};

} // namespace vellumo
