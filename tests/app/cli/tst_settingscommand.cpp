// `vellumo settings`: listing, reading and writing settings on a box file, and the clear refusals: an
// unknown key, a value of the wrong type, a box held by another process, a foreign or damaged file.

#include "app/cli/SettingsCommand.h"
#include "persistence/Persistence.h"
#include "settingsbox/BoxCipher.h"
#include "settingsbox/SettingsBox.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace vellumo;

namespace {
// The key the command uses when the environment gives no other. The tests need the same one to
// open boxes the command wrote and to build frames it accepts; if the two differ, those tests
// fail.
const QString BuiltInKey = QStringLiteral("Q7mYk2VdP9sLx4TbN8cWf1JhZ6gRu3EaK5nBv0XoMiS=");
}

// The command runs inside the test process through run(), with its output caught in strings. Only
// the last test starts the real binary, and one test forks to hold the box from another process.
class TestSettingsCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Both texts belong to the latest run() alone, since each call clears them first.
    QString m_out;
    QString m_err;

    // The folder "support" is not made by init(), so a test can tell whether the command created
    // it.
    QString file() const { return m_dir.filePath(QStringLiteral("support/copy.vbox")); }

    // Adds the test's own box file to the arguments and returns the exit code: 0 for success, 1
    // when the box cannot be used, 2 when the call itself is refused.
    int run(QStringList args)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        args << QStringLiteral("--file") << file();
        const int code = runSettingsCommand(args, out, err);
        out.flush();
        err.flush();
        return code;
    }

    // A file that cannot be opened gives an empty array, the same as an empty file; tests that
    // care about existence ask for that separately.
    QByteArray fileBytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFileBytes(const QByteArray &bytes)
    {
        // The folder may not be there yet when a test writes its file before any command has run.
        QDir().mkpath(QFileInfo(file()).path());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // This removes the folder itself along with its contents, so it is made again on the next
        // line. All tests share one temporary path and depend on finding it empty.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void listOfANewFileShowsTheDefaults()
    {
        QCOMPARE(run({QStringLiteral("list")}), 0);
        const QStringList lines = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line for each setting. The output ends in a line break, and skipping empty parts
        // keeps that from counting as one more line.
        QCOMPARE(lines.size(), int(Settings::Count));
        QCOMPARE(lines.first(), QStringLiteral("locale-code = en  (default)"));
        QVERIFY(lines.contains(QStringLiteral("session-count = 1  (default)")));
        QVERIFY(lines.contains(QStringLiteral("pixel-ratio = 100  (default)")));
        QVERIFY(lines.contains(QStringLiteral("crash-reporting = true  (default)")));
        // An empty value leaves three spaces in a row: one from " = " and two in front of the
        // mark.
        QVERIFY(lines.contains(QStringLiteral("unsplash-cache =   (default)")));
        QVERIFY(m_err.isEmpty());
        // Looking creates nothing: no box, no folder, no lock file.
        QVERIFY(!QFile::exists(file()));
        QVERIFY(!QDir(m_dir.filePath(QStringLiteral("support"))).exists());
    }

    void credentialsAreHiddenUnlessRevealed()
    {
        const QString session =
            QStringLiteral("{\"access_token\":\"eyJhbGciOi.secret\",\"refresh_token\":\"r1\"}");
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("supabase-session"), session}), 0);
        // The confirmation after writing hides the value too, so a credential is not repeated on
        // the terminal.
        QCOMPARE(m_out, QStringLiteral("supabase-session = (hidden)\n"));
        // Keys that something else wrote: hidden when the name says they hold a credential.
        {
            // Opens the box directly, as another program would, to store keys the command itself
            // would refuse. It has to be closed before the next run(), because a box held open
            // elsewhere is refused.
            auto box = SettingsBox::open(BoxPaths::forFile(file().toStdString()),
                                         Persistence::cipherFromBase64(BuiltInKey));
            box->put(std::string("refresh_token"), BoxValue("r2"));
            box->put(std::string("colour"), BoxValue("teal"));
            box->close();
        }
        QCOMPARE(run({QStringLiteral("list")}), 0);
        QVERIFY(m_out.contains(QStringLiteral("supabase-session = (hidden)\n")));
        QVERIFY(m_out.contains(QStringLiteral("refresh_token = (hidden)  (not a setting of Vellumo)\n")));
        QVERIFY(m_out.contains(QStringLiteral("colour = teal  (not a setting of Vellumo)\n")));
        // Looks for pieces of both stored values, so a value shown only in part would be noticed
        // as well.
        QVERIFY(!m_out.contains(QStringLiteral("secret")) && !m_out.contains(QStringLiteral("r2")));
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("supabase-session")}), 0);
        QCOMPARE(m_out, QStringLiteral("(hidden)\n"));
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("supabase-session"), QStringLiteral("--reveal")}),
                 0);
        QCOMPARE(m_out, session + QLatin1Char('\n'));
        // Nothing stored: the default is shown as it is.
        QFile::remove(file());
        // With the file gone there is no credential to hide, and the empty default is printed
        // instead of "(hidden)".
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("supabase-session")}), 0);
        QCOMPARE(m_out, QStringLiteral("\n"));
        // Revealing works for one named setting only; the listing refuses the option as a wrong
        // call.
        QCOMPARE(run({QStringLiteral("list"), QStringLiteral("--reveal")}), 2);
    }

    void readingADamagedBoxLeavesItAsItIs()
    {
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light")}), 0);
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("session-count"), QStringLiteral("4")}), 0);
        // Three writes make three frames, so an intact frame follows the one that is damaged
        // below.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("skip-auth"), QStringLiteral("true")}), 0);
        QByteArray bytes = fileBytes();
        // The frame for "theme" takes the first 47 bytes, so byte 77 lies in the second one.
        // Flipping a single bit there damages that frame and leaves the first readable.
        bytes[47 + 30] = char(bytes[47 + 30] ^ 0x01); // inside the second frame
        writeFileBytes(bytes);
        const QFileInfo before(file());

        // Both ways of reading must warn on the error output, still succeed, and leave each byte
        // of the file alone.
        for (const QStringList &args : {QStringList{"list"}, QStringList{"get", "theme"}}) {
            QCOMPARE(run(args), 0);
            QVERIFY2(m_err.contains(QStringLiteral("is damaged from byte 47 on")), qPrintable(m_err));
            QCOMPARE(fileBytes(), bytes);
        }
        // This is the output of the last round, the get. The value comes from the frame in front
        // of the damage.
        QCOMPARE(m_out, QStringLiteral("light\n"));
        QCOMPARE(QFileInfo(file()).lastModified(), before.lastModified());
        // Reading may leave nothing beside the box: neither a kept copy nor a lock file.
        QCOMPARE(QDir(QFileInfo(file()).path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("copy.vbox")});

        // Writing repairs it, keeping the damaged file beside it first.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("dark")}), 0);
        QVERIFY2(m_err.contains(QStringLiteral("Kept a copy of the damaged box at ")), qPrintable(m_err));
        const QStringList kept =
            QDir(QFileInfo(file()).path()).entryList({QStringLiteral("copy.vbox.damaged-*")}, QDir::Files);
        // Exactly one copy, made before the write changes the box, so what the repair drops can
        // still be recovered.
        QCOMPARE(kept.size(), 1);
    }

    // The rows cover two ways of forming a lock's name: replacing the ending, my.vbox to my.lock,
    // and adding to it, notes.txt to notes.txt.lock. A user's file with such a name must survive.
    void anUnrelatedLockFileIsKept_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("lockName");
        QTest::newRow("my.vbox") << "my.vbox"
                                 << "my.lock";
        QTest::newRow("notes.txt") << "notes.txt"
                                   << "notes.txt.lock";
    }

    void anUnrelatedLockFileIsKept()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, lockName);
        const QString lock = m_dir.filePath(lockName);
        {
            // The inner scope closes the file, so its text is on the disk before the command runs.
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the lock of my bike: 4711\n");
        }
        // Built by hand because run() would add its own --file with a different box.
        QStringList args{QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light"),
                         QStringLiteral("--file"), m_dir.filePath(boxName)};
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(runSettingsCommand(args, outStream, errStream), 0);
        QFile f(lock);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the lock of my bike: 4711\n"));
    }

    // The value typed and the value shown are separate columns, since the command prints what it
    // understood: "no" for a bool comes back as "false".
    void setThenGet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "theme"
                              << "light"
                              << "light";
        QTest::newRow("language") << "locale-code"
                                  << "zh-TW"
                                  << "zh-TW";
        QTest::newRow("integer") << "session-count"
                                 << "17"
                                 << "17";
        QTest::newRow("real") << "window-width"
                              << "1280.5"
                              << "1280.5";
        // A whole number is accepted for a real setting and is shown without a decimal point.
        QTest::newRow("real from an integer") << "pixel-ratio"
                                              << "150"
                                              << "150";
        QTest::newRow("bool") << "consented"
                              << "true"
                              << "true";
        QTest::newRow("bool as no") << "launch-at-startup"
                                    << "no"
                                    << "false";
        QTest::newRow("text with spaces") << "unsplash-cache"
                                          << "[ ]"
                                          << "[ ]";
    }

    void setThenGet()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(run({QStringLiteral("set"), key, value}), 0);
        // The confirmation uses the same form as the listing, for example "launch-at-startup =
        // false" after setting it to "no".
        QCOMPARE(m_out, key + QStringLiteral(" = ") + shown + QLatin1Char('\n'));
        QCOMPARE(run({QStringLiteral("get"), key}), 0);
        QCOMPARE(m_out, shown + QLatin1Char('\n'));
        // The line has to end right after the value, so a stored setting must not carry the
        // "(default)" mark.
        QVERIFY(run({QStringLiteral("list")}) == 0 &&
                m_out.contains(key + QStringLiteral(" = ") + shown + QLatin1Char('\n')));

        // The application reads what the command wrote.
        auto box = SettingsBox::open(BoxPaths::forFile(file().toStdString()),
                                     Persistence::cipherFromBase64(BuiltInKey));
        Persistence persistence;
        persistence.open(box, QLocale(QLocale::English));
        // Reads the setting back through the application's own storage and turns it into text
        // again, so a value stored under the wrong type shows up here even if the command can read
        // it.
        QCOMPARE(SettingValues::describe(
                     *SettingValues::fromVariant(Settings::find(key)->type, persistence.get(key))),
                 shown);
        box->close();
    }

    // Each of these is refused with exit code 2 before a box is touched, and the message repeats
    // the offending word in quotes.
    void refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key")
            << QStringList{"get", "colour"}
            << "vellumo settings: unknown setting \"colour\"; 'vellumo settings list' shows them all\n";
        QTest::newRow("integer given text")
            << QStringList{"set", "session-count", "many"}
            << "vellumo settings: \"session-count\" takes a integer value, not \"many\"\n";
        QTest::newRow("integer given a fraction")
            << QStringList{"set", "notification-id", "1.5"}
            << "vellumo settings: \"notification-id\" takes a integer value, not \"1.5\"\n";
        QTest::newRow("bool given a word")
            << QStringList{"set", "skip-auth", "maybe"}
            << "vellumo settings: \"skip-auth\" takes a bool value, not \"maybe\"\n";
        QTest::newRow("theme outside its set")
            << QStringList{"set", "theme", "purple"}
            << "vellumo settings: \"theme\" takes one of system, light, dark, not \"purple\"\n";
        QTest::newRow("language without a table")
            << QStringList{"set", "locale-code", "xx"}
            << "vellumo settings: \"locale-code\" takes one of en, es, de, fr, ja, it, nl, ru, zh-CN, zh-TW, "
               "not \"xx\"\n";
        // Names are compared with regard to case, so "Dark" is not taken for "dark".
        QTest::newRow("theme in another case")
            << QStringList{"set", "theme", "Dark"}
            << "vellumo settings: \"theme\" takes one of system, light, dark, not \"Dark\"\n";
        // run() still adds the --file option, so this is a call with an option but no command.
        QTest::newRow("no command") << QStringList{} << "vellumo settings: no command given\n";
        QTest::newRow("unknown command")
            << QStringList{"remove", "theme"} << "vellumo settings: unknown command \"remove\"\n";
        QTest::newRow("get without key")
            << QStringList{"get"} << "vellumo settings: wrong number of arguments for \"get\"\n";
    }

    void refusesWhatDoesNotFit()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QCOMPARE(run(args), 2);
        // Only the beginning is compared, which leaves room for further help after the message.
        QVERIFY2(m_err.startsWith(message), qPrintable(m_err));
        QVERIFY(m_out.isEmpty());
        // Nothing was opened or created.
        QVERIFY(!QFile::exists(file()));
    }

    // A second process has to hold the box, so the test forks. One pipe tells the parent that the
    // box is open, the other tells the child to let go; this keeps the order fixed without any
    // waiting by time.
    void boxHeldByARunningVellumo()
    {
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light")}), 0);
        int ready[2];
        int release[2];
        QCOMPARE(pipe(ready), 0);
        QCOMPARE(pipe(release), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // Stays 'n' until the box is open. If opening throws, the child still sends this byte,
            // so the parent fails on the answer instead of waiting for one.
            char ok = 'n';
            try {
                auto box = SettingsBox::open(BoxPaths::forFile(file().toStdString()),
                                             Persistence::cipherFromBase64(BuiltInKey));
                ok = 'y';
                (void)::write(ready[1], &ok, 1);
                // The child sits in this read with the box open until the parent has run the
                // command.
                char c;
                (void)::read(release[0], &c, 1);
                box->close();
            } catch (...) {
                (void)::write(ready[1], &ok, 1);
            }
            // Ends the child on the spot. Returning would take it back into the test runner, which
            // would go on with the remaining tests a second time.
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char ok = 'n';
        // Blocks until the child has reported, so the command below is sure to meet a box in use.
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        QCOMPARE(ok, 'y');

        // The code is kept and checked only after the child has been released and collected. A
        // failing check leaves the function at once and would strand the child in its read.
        const int code = run({QStringLiteral("get"), QStringLiteral("theme")});
        (void)::write(release[1], "x", 1);
        int status = 0;
        // Once the child is gone its hold on the box is gone too, which the last get relies on.
        waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(release[1]);

        QCOMPARE(code, 1);
        QVERIFY(m_out.isEmpty());
        // The user gets one plain line, not a trace of nested errors.
        QCOMPARE(m_err.count(QLatin1Char('\n')), 1);
        QVERIFY2(m_err.contains(QStringLiteral("is in use by a running Vellumo")), qPrintable(m_err));

        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("theme")}), 0);
        QCOMPARE(m_out, QStringLiteral("light\n"));
    }

    // Unlike a damaged box, a file that was never a box is not repaired. The short row has 2
    // bytes, less than the 4 that a frame's length alone takes up.
    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("Dear diary, today I wrote a settings file by hand.\n");
        QTest::newRow("short") << QByteArray("ab");
    }

    void foreignFileIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        writeFileBytes(content);
        // Both reading and writing must refuse, and the bytes are compared after each, so a write
        // cannot replace a file the user named by mistake.
        for (const QStringList &args : {QStringList{"list"}, QStringList{"set", "theme", "light"}}) {
            QCOMPARE(run(args), 1);
            QCOMPARE(m_err,
                     QStringLiteral(
                         "vellumo settings: %1 is not a readable Vellumo settings box: The file is not a "
                         "settings box for this key.\n")
                         .arg(QFileInfo(file()).absoluteFilePath()));
            QCOMPARE(fileBytes(), content);
        }
    }

    void boxOfAnotherKeyIsLeftAlone()
    {
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light")}), 0);
        const QByteArray before = fileBytes();
        qputenv("VELLUMO_SETTINGS_BOX_KEY", QByteArray(32, 'x').toBase64());
        // The code is stored so that the variable is removed before any check can leave the
        // function; otherwise a failure here would give the later tests the wrong key.
        const int code = run({QStringLiteral("list")});
        qunsetenv("VELLUMO_SETTINGS_BOX_KEY");
        QCOMPARE(code, 1);
        // A wrong key looks the same as a foreign file, so the message speaks of the key and the
        // box is not treated as damaged.
        QVERIFY(m_err.contains(QStringLiteral("The file is not a settings box for this key.")));
        QCOMPARE(fileBytes(), before);
    }

    void damagedFrameGivesItsError()
    {
        // A frame with a valid checksum whose value has type 13: written by no version of Vellumo.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light")}), 0);
        QByteArray bytes = fileBytes();
        BoxCipher cipher(
            reinterpret_cast<const std::uint8_t *>(QByteArray::fromBase64(BuiltInKey.toLatin1()).constData()),
            32);
        // The four zeros keep the place of the length, which is known only once the encrypted
        // value has been added behind the key "y".
        std::vector<std::uint8_t> frame = {0, 0, 0, 0, 1, 1, 'y'};
        const std::uint8_t plain[] = {13};
        cipher.encrypt(plain, 1, frame);
        // The length counts the whole frame: its own 4 bytes, which are already in the vector, and
        // the 4 checksum bytes still to come.
        const std::uint32_t length = std::uint32_t(frame.size() + 4);
        // Lowest byte first: a length of 300 would be written as 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            frame[std::size_t(i)] = std::uint8_t(length >> (8 * i));
        // Has to come after the length is filled in, because the checksum covers it. It starts
        // from the key's own checksum, so a frame made with another key does not match.
        const std::uint32_t crc = boxCrc32(cipher.keyCrc(), frame.data(), frame.size());
        for (int i = 0; i < 4; ++i)
            frame.push_back(std::uint8_t(crc >> (8 * i)));
        // Goes behind the valid "theme" frame, so the reader gets through a good frame first and
        // then meets the unknown type.
        bytes.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
        writeFileBytes(bytes);

        // The checksum is right, so this is not damage to be cut away: the command stops with the
        // reader's message and the file stays as it is.
        QCOMPARE(run({QStringLiteral("list")}), 1);
        QVERIFY2(m_err.endsWith(
                     QStringLiteral("is not a readable Vellumo settings box: Unknown value type 13.\n")),
                 qPrintable(m_err));
        QCOMPARE(fileBytes(), bytes);
    }

    void tornEndIsCutAndSaid()
    {
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("light")}), 0);
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("session-count"), QStringLiteral("4")}), 0);
        QByteArray bytes = fileBytes();
        // Takes the end off the second frame, as an interrupted write would; the first frame with
        // the theme stays whole.
        bytes.chop(5);
        writeFileBytes(bytes);
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("theme")}), 0);
        QCOMPARE(m_out, QStringLiteral("light\n"));
        // Reading copes with the torn end but does not cut it off; only a write may change the
        // file.
        QCOMPARE(fileBytes(), bytes);
        // A write cuts the torn frame off; it held nothing readable, so no copy is kept.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("theme"), QStringLiteral("dark")}), 0);
        QCOMPARE(m_err, QStringLiteral("vellumo settings: Recovering corrupted box.\n"));
        // The first "theme" frame of 47 bytes and the new one of the same size, 94 in all. The
        // torn frame is gone, and the new value was added behind the old one instead of replacing
        // it.
        QCOMPARE(fileBytes().size(), 2 * 47);
        QCOMPARE(QDir(QFileInfo(file()).path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("copy.vbox")});
    }

    // Starts the built program to show that its first argument leads to this command and that the
    // exit code and the output come through. The box does not exist, so the default is printed.
    void theBinaryDispatchesSettings()
    {
        QProcess process;
        process.start(QStringLiteral(VELLUMO_BINARY),
                      {QStringLiteral("settings"), QStringLiteral("get"),
                       QStringLiteral("max-unlock-attempts"), QStringLiteral("--file"), file()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), QByteArray("10\n"));
        // No file is named here, which is fine because an unknown key is refused before any box is
        // opened.
        process.start(QStringLiteral(VELLUMO_BINARY),
                      {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("x")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
    }
};

// Needs only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSettingsCommand)
#include "tst_settingscommand.moc"
