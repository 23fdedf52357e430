// The capture commands as the desktop's own shortcuts: which desktop a session is, the commands and
// their keys in each desktop's notation, GNOME's list of custom keybindings kept intact, and the tools
// the shortcuts are added with (stand-ins on PATH that record how they were called).

#include "AppServices.h"
#include "app/media/CaptureSettingsController.h"
#include "platform/CaptureShortcuts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumo;
using D = CaptureShortcuts::Desktop;

// Runs the CaptureShortcuts functions and the settings controller without touching the real
// desktop. fakeTool() writes a shell script into m_dir, which initTestCase() puts at the front of
// PATH; code that starts gsettings or swaymsg then finds the script, and calls() reads back the
// arguments it logged. The log is one file shared by the tests, so init() deletes it before each
// test row. The controller test needs no tool: it passes in a function that stands for the
// registration and decides its outcome.
class TstCaptureShortcuts : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // PATH as it was before initTestCase() changed it; cleanupTestCase() puts it back.
    QByteArray m_path;

    // A stand-in for `tool` on PATH that appends its arguments (one per line, then "--") to calls.txt
    // and prints `output`.
    void fakeTool(const QString &tool, const QByteArray &output, int exitCode = 0)
    {
        const QString path = m_dir.filePath(tool);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script finds its log through dirname "$0", so it works from whatever directory the
        // caller runs in. The output is pasted between single quotes, so it must not contain one
        // itself. The "--" after each call keeps the calls apart: gsettings with "get", "a", "b"
        // leaves the four lines get, a, b, --.
        file.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >>\"$(dirname \"$0\")/calls.txt\"; done\n"
            "echo -- >>\"$(dirname \"$0\")/calls.txt\"\nprintf '%s' '" +
            output + "'\nexit " + QByteArray::number(exitCode) + "\n");
        file.close();
        // Without the execute bit a PATH lookup would pass over the script and could go on to a
        // real tool of the same name.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList calls() const
    {
        QFile file(m_dir.filePath("calls.txt"));
        // No file means that no tool has run since init(), which is an empty list and not an
        // error.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are dropped, so an empty argument would not show up in the list and would
        // shift the positions the tests count by.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        testsupport::useTestPathsAndEnglish();
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }
    void init() { QFile::remove(m_dir.filePath("calls.txt")); }

    void desktops_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("desktop");
        QTest::newRow("GNOME") << "GNOME" << int(D::Gnome);
        // The name can be a colon-separated list, the form XDG_CURRENT_DESKTOP has; GNOME in
        // second place still decides.
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << int(D::Gnome);
        QTest::newRow("sway") << "sway" << int(D::Sway);
        QTest::newRow("KDE") << "KDE" << int(D::Kde);
        QTest::newRow("something else") << "Hyprland" << int(D::Other);
        QTest::newRow("nothing") << "" << int(D::Other);
    }
    void desktops()
    {
        QFETCH(QString, name);
        QFETCH(int, desktop);
        QCOMPARE(int(CaptureShortcuts::desktopFromName(name)), desktop);
    }

    void commandsPerDesktop_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("GNOME") << int(D::Gnome)
                               << QStringList{"<Shift><Alt><Super>p", "<Shift><Alt><Super>w",
                                              "<Shift><Alt><Super>f"};
        // Sway takes X11 modifier names: Mod1 is Alt and Mod4 is the Super key, so this is the
        // same combination as in the GNOME row.
        QTest::newRow("sway") << int(D::Sway)
                              << QStringList{"Shift+Mod1+Mod4+p", "Shift+Mod1+Mod4+w", "Shift+Mod1+Mod4+f"};
        QTest::newRow("by hand") << int(D::Other)
                                 << QStringList{"Shift+Alt+Meta+P", "Shift+Alt+Meta+W", "Shift+Alt+Meta+F"};
    }
    void commandsPerDesktop()
    {
        QFETCH(int, desktop);
        QFETCH(QStringList, keys);
        const QList<CaptureShortcuts::Command> commands = CaptureShortcuts::commands(D(desktop), "vellumo");
        QCOMPARE(commands.size(), 3);
        // Position carries the meaning here: 0 is region, 1 is window and 2 is screen, both in the
        // keys of the data rows and in the commands checked below.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(commands[i].keys, keys[i]);
        QCOMPARE(commands[0].command, QString("vellumo --capture region"));
        QCOMPARE(commands[1].command, QString("vellumo --capture window"));
        QCOMPARE(commands[2].command, QString("vellumo --capture screen"));
    }

    void programIsQuotedForTheShell()
    {
        QCOMPARE(CaptureShortcuts::shellQuoted("/usr/bin/vellumo"), QString("/usr/bin/vellumo"));
        QCOMPARE(CaptureShortcuts::shellQuoted("/opt/My Apps/vellumo"), QString("'/opt/My Apps/vellumo'"));
        // A single-quoted shell string cannot hold an apostrophe, so the quoting closes, adds an
        // escaped one and opens again: '/tmp/it' then \' then 's/vellumo'.
        QCOMPARE(CaptureShortcuts::shellQuoted("/tmp/it's/vellumo"), QString("'/tmp/it'\\''s/vellumo'"));
    }

    void gnomeListKeepsOtherBindings_data()
    {
        const QString region = CaptureShortcuts::bindingPath("region");
        const QString window = CaptureShortcuts::bindingPath("window");
        const QString screen = CaptureShortcuts::bindingPath("screen");
        const QString ours = QString("'%1', '%2', '%3'").arg(region, window, screen);
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        // "@as []" is how GVariant text writes an empty array of strings; the type prefix must be
        // gone once the list has entries.
        QTest::newRow("empty") << "@as []"
                               << "[" + ours + "]";
        QTest::newRow("another binding first")
            << "['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/']"
            << "['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/', " + ours + "]";
        // Registering twice must not grow the list: paths that are already in it are not added
        // again.
        QTest::newRow("ours already there, once") << "[" + ours + "]"
                                                  << "[" + ours + "]";
    }
    void gnomeListKeepsOtherBindings()
    {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QCOMPARE(CaptureShortcuts::withOurBindings(list), expected);
    }

    void gnomeGetsThemThroughGsettings()
    {
        fakeTool("gsettings", "@as []");
        const QList<CaptureShortcuts::Command> commands = CaptureShortcuts::commands(D::Gnome, "vellumo");
        QCOMPARE(CaptureShortcuts::registerWithDesktop(D::Gnome, commands), QString());
        const QStringList lines = calls();
        const QString schema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:" +
                               CaptureShortcuts::bindingPath("region");
        // The list is read first, each binding's three keys are set, then the list is written.
        QCOMPARE(lines.mid(0, 4), (QStringList{"get", "org.gnome.settings-daemon.plugins.media-keys",
                                               "custom-keybindings", "--"}));
        // gsettings parses values as GVariant text, so a string carries its own single quotes
        // inside the argument.
        QCOMPARE(lines.mid(4, 5), (QStringList{"set", schema, "name", "'Vellumo: capture region'", "--"}));
        QCOMPARE(lines.mid(9, 5),
                 (QStringList{"set", schema, "command", "'vellumo --capture region'", "--"}));
        QCOMPARE(lines.mid(14, 5), (QStringList{"set", schema, "binding", "'<Shift><Alt><Super>p'", "--"}));
        // The get call leaves 4 lines. Three bindings with three keys each make 9 set calls of 5
        // lines, and the final set of the list is 5 more: 4 + 45 + 5 = 54.
        QCOMPARE(lines.size(), 4 + 9 * 5 + 5);
        // The last line is the closing "--", so the one before it is the list that was written.
        QCOMPARE(lines.at(lines.size() - 2), CaptureShortcuts::withOurBindings("@as []"));
    }

    void swayBindsAtOnce()
    {
        fakeTool("swaymsg", "[ { \"success\": true } ]");
        const QList<CaptureShortcuts::Command> commands = CaptureShortcuts::commands(D::Sway, "vellumo");
        QCOMPARE(CaptureShortcuts::registerWithDesktop(D::Sway, commands), QString());
        // Each binding is a swaymsg call of its own, with the whole bindsym command as a single
        // argument; split into words it would fill several lines here.
        QCOMPARE(calls(), (QStringList{"bindsym Shift+Mod1+Mod4+p exec vellumo --capture region", "--",
                                       "bindsym Shift+Mod1+Mod4+w exec vellumo --capture window", "--",
                                       "bindsym Shift+Mod1+Mod4+f exec vellumo --capture screen", "--"}));
    }

    void aFailingToolIsReported()
    {
        fakeTool("gsettings", "", 1);
        const QString error =
            CaptureShortcuts::registerWithDesktop(D::Gnome, CaptureShortcuts::commands(D::Gnome, "vellumo"));
        QVERIFY2(error.contains("gsettings get failed"), qPrintable(error));
        // The four lines are the get call's three arguments and its "--". Going on to write a list
        // that was never read could drop the user's other bindings.
        QCOMPARE(calls().size(), 4); // nothing set after the list could not be read
    }

    // The settings' controller: the user is told in words what happened.
    void controllerTellsTheOutcome()
    {
        // The lambda holds this by reference, so changing it later changes the next outcome. Empty
        // means success, as with registerWithDesktop(); other text is the reason for the failure.
        QString answer;
        CaptureSettingsController gnome(
            D::Gnome, "vellumo", [&answer](D, const QList<CaptureShortcuts::Command> &) { return answer; });
        QVERIFY(gnome.canRegister());
        QCOMPARE(gnome.commands().size(), 3);
        QVERIFY(gnome.configLines().isEmpty());
        QSignalSpy status(&gnome, &CaptureSettingsController::statusChanged);
        gnome.registerShortcuts();
        QCOMPARE(gnome.status(), QString("Added to the GNOME shortcuts."));
        QVERIFY(!gnome.failed());
        answer = "gsettings did not answer";
        gnome.registerShortcuts();
        QCOMPARE(gnome.status(), QString("The shortcuts could not be added: gsettings did not answer"));
        QVERIFY(gnome.failed());
        // One signal for each of the two registerShortcuts() calls.
        QCOMPARE(status.size(), 2);

        // The registration function can be left empty here because this controller is only asked
        // for its config lines.
        CaptureSettingsController sway(D::Sway, "vellumo", {});
        QCOMPARE(sway.configLines().split('\n').first(),
                 QString("bindsym Shift+Mod1+Mod4+p exec vellumo --capture region"));
        CaptureSettingsController other(D::Other, "vellumo", {});
        QVERIFY(!other.canRegister());
    }
};

QTEST_GUILESS_MAIN(TstCaptureShortcuts)
#include "tst_captureshortcuts.moc"
