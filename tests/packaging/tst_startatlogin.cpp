/*
 * Checks the autostart entry by writing it into temporary folders and reading the file back as
 * text. An XdgStartAtLogin gets its folder when it is built and the name and program through
 * setup(), which has to come before enable(). Whether autostart is on is judged from the entry
 * file, so the tests change that file behind the object's back to play the user or a settings
 * tool. Each test makes its own folder and shares nothing with the others.
 */
#include "platform/XdgStartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumo;

namespace {

// Gives an empty array when the file cannot be opened, so a missing entry fails the content checks
// and does not stop them.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, so a caller that wants to add a line has to read the old text first.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The autostart entry in a private XDG folder: what it starts, under which name, and that a user's own
// entry under the same name is never touched.
class TstStartAtLogin : public QObject {
    Q_OBJECT
private slots:
    void entryStartsTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("execLine");
        QTest::newRow("plain") << "Vellumo"
                               << "/usr/bin/vellumo"
                               << "Name=Vellumo"
                               << "Exec=\"/usr/bin/vellumo\"";
        // Exec quoting: ", `, $ and \ escaped, % doubled, then the string's own backslashes doubled.
        QTest::newRow("shell characters") << "My App"
                                          << "/opt/my apps/$HOME/50%/vel\"lumo"
                                          << "Name=My App"
                                          << "Exec=\"/opt/my apps/\\\\$HOME/50%%/vel\\\\\"lumo\"";
        // A line break in the name would begin a new line of the entry, and the rest of the name
        // would be read as a command. It becomes a space, which leaves everything on the Name
        // line.
        QTest::newRow("control characters in the name") << "Evil\nExec=rm -rf ~"
                                                        << "/usr/bin/vellumo"
                                                        << "Name=Evil Exec=rm -rf ~"
                                                        << "Exec=\"/usr/bin/vellumo\"";
        // An empty name falls back to the program's own, as an entry needs a Name.
        QTest::newRow("no name") << ""
                                 << "/usr/bin/vellumo"
                                 << "Name=Vellumo"
                                 << "Exec=\"/usr/bin/vellumo\"";
    }
    void entryStartsTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(QString, nameLine);
        QFETCH(QString, execLine);
        QTemporaryDir folder;
        // The "autostart" folder is not there yet, so enable() has to create it as well.
        XdgStartAtLogin autostart(QDir(folder.path()).filePath("autostart"));
        autostart.setup(name, program);
        QVERIFY(!autostart.isEnabled());
        QString error;
        QVERIFY2(autostart.enable(&error), qPrintable(error));
        QVERIFY(autostart.isEnabled());
        const QStringList lines = QString::fromUtf8(readAll(autostart.entryPath())).split('\n');
        QCOMPARE(lines.first(), QString("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY2(lines.contains(nameLine), qPrintable(lines.join('|')));
        // In the row with shell characters, $HOME first becomes \$HOME by the Exec quoting and
        // then \\$HOME by the escaping of the string; the quote in vel"lumo becomes \\" in the
        // same two steps, and 50% becomes 50%%.
        QVERIFY2(lines.contains(execLine), qPrintable(lines.join('|')));
        // Exactly one Name and one Exec line may exist. The check for the expected lines alone
        // would not notice an extra Exec line.
        QCOMPARE(lines.filter(QRegularExpression("^(Name|Exec)=")).size(), 2);
        QVERIFY(autostart.entryPath().endsWith("/autostart/" VELLUMO_APP_ID ".desktop"));
    }

    void enableAndDisableAreIdempotent()
    {
        QTemporaryDir folder;
        XdgStartAtLogin autostart(folder.path());
        autostart.setup("Vellumo", "/usr/bin/vellumo");
        // Nothing has been written yet; switching off what is already off counts as success.
        QVERIFY(autostart.disable());
        QVERIFY(autostart.enable());
        const QDateTime written = QFileInfo(autostart.entryPath()).lastModified();
        const QByteArray content = readAll(autostart.entryPath());
        // Lets the clock move on, so that a second write would show in the modification time even
        // if it wrote the same bytes.
        QTest::qWait(20);
        QVERIFY(autostart.enable());
        QCOMPARE(readAll(autostart.entryPath()), content);
        QCOMPARE(QFileInfo(autostart.entryPath()).lastModified(), written);
        // A moved executable updates the entry.
        autostart.setup("Vellumo", "/opt/vellumo/bin/vellumo");
        QVERIFY(autostart.enable());
        QVERIFY(readAll(autostart.entryPath()).contains("Exec=\"/opt/vellumo/bin/vellumo\""));
        QVERIFY(autostart.disable());
        QVERIFY(!QFile::exists(autostart.entryPath()));
        QVERIFY(!autostart.isEnabled());
        QVERIFY(autostart.disable());
    }

    void usersOwnEntryIsLeftAlone()
    {
        QTemporaryDir folder;
        XdgStartAtLogin autostart(folder.path());
        autostart.setup("Vellumo", "/usr/bin/vellumo");
        const QByteArray own =
            "[Desktop Entry]\nType=Application\nName=Mine\nExec=vellumo --capture screen\n";
        // Placed before enable() is ever called, so the object meets a file that it did not write.
        writeFile(autostart.entryPath(), own);
        QString error;
        QVERIFY(!autostart.enable(&error));
        QVERIFY(error.contains("user's own"));
        QVERIFY(!autostart.disable(&error));
        QCOMPARE(readAll(autostart.entryPath()), own);
        // The file exists and would start the program, yet it does not count as enabled, because
        // it is not the object's own entry.
        QVERIFY(!autostart.isEnabled());
    }

    void hiddenEntryCountsAsOff()
    {
        QTemporaryDir folder;
        XdgStartAtLogin autostart(folder.path());
        autostart.setup("Vellumo", "/usr/bin/vellumo");
        QVERIFY(autostart.enable());
        // Desktop settings tools switch an autostart entry off by adding Hidden=true.
        writeFile(autostart.entryPath(), readAll(autostart.entryPath()) + "Hidden=true\n");
        QVERIFY(!autostart.isEnabled());
        // The entry is still recognised as the program's own in spite of the added line, so it is
        // written anew and the switch-off is gone.
        QVERIFY(autostart.enable());
        QVERIFY(autostart.isEnabled());
    }

    void nothingToStartIsRefused()
    {
        QTemporaryDir folder;
        XdgStartAtLogin autostart(folder.path());
        QString error;
        // setup() was not called, so there is no program to start. The refusal has to come before
        // the file is created.
        QVERIFY(!autostart.enable(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(autostart.entryPath()));
    }
};

QTEST_GUILESS_MAIN(TstStartAtLogin)
#include "tst_startatlogin.moc"
