/*
 * Checks that text after "mailto:" is cut from log messages before it reaches the log. Before each
 * test a recording handler is installed and the filter is put on top of it, so a message passes
 * through the filter and its shortened form lands in a shared list. The tests call the filter
 * function directly, log through Qt, install the filter a second time, and let Qt itself fail to
 * open a feedback address. The order of installation matters, because the filter hands its result
 * to the handler that was there before it.
 */
#include "core/QtLogRedaction.h"
#include "core/Utils.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace vellumo;

namespace {

// What came out of the filter, oldest first; emptied before each test.
QStringList s_seen;

// Stands where the real log output would be, behind the filter.
void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_seen.append(message);
}

// Contains spaces, quotes, parentheses and an ampersand, the characters at which a careless search
// for the end of an address would stop and leave the rest readable.
const QString secret = QStringLiteral("my landlord's name is Jane (flat 4) & I'm stuck");

QString feedbackAddress()
{
    const QString body =
        Utils::contactEmailBody(secret, 3, QStringLiteral("v1.0.0+1"), QStringLiteral("Linux"),
                                QStringLiteral("/editor"), QStringLiteral("\n"));
    return Utils::contactEmailUrl(Utils::FeedbackType::Feedback, QStringLiteral("Vellumo Feedback"), body,
                                  Utils::ContactDetails{QStringLiteral("help@example.com"),
                                                        QStringLiteral("bugs@example.com"), QString()});
}

} // namespace

// The feedback form's e-mail address carries the user's message; when Qt cannot open it, Qt's warning
// must not copy that message into the log.
class TstLogRedaction : public QObject {
    Q_OBJECT

private slots:
    // The recorder has to be in place before the filter is installed; installed afterwards, it
    // would replace the filter and see the raw messages.
    void init()
    {
        s_seen.clear();
        qInstallMessageHandler(record);
        QtLogRedaction::install();
    }
    // A null handler brings back Qt's default one, so nothing is recorded between tests.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void redact_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString address = QStringLiteral("mailto:help@example.com?subject=Hi&body=") + secret;
        // The quote that closes Qt's message survives, although the address contains an apostrophe
        // too: the cut runs to the end of the address, not to the first quote.
        QTest::newRow("no launcher") << QStringLiteral("Unable to detect a launcher for '%1'").arg(address)
                                     << QStringLiteral("Unable to detect a launcher for 'mailto:\u2026'");
        QTest::newRow("no browser")
            << QStringLiteral("Unable to detect a web browser to launch '%1'").arg(address)
            << QStringLiteral("Unable to detect a web browser to launch 'mailto:\u2026'");
        // The same with a closing parenthesis, while the address has a pair of its own inside.
        QTest::newRow("launch failed") << QStringLiteral("Launch failed (xdg-open %1)").arg(address)
                                       << QStringLiteral("Launch failed (xdg-open mailto:\u2026)");
        QTest::newRow("no platform services")
            << QStringLiteral("This plugin does not support QPlatformServices::openUrl() for '%1'.")
                   .arg(address)
            << QStringLiteral(
                   "This plugin does not support QPlatformServices::openUrl() for 'mailto:\u2026'.");
        QTest::newRow("launching") << QStringLiteral("Launching xdg-open %1").arg(address)
                                   << QStringLiteral("Launching xdg-open mailto:\u2026");
        // The scheme is found in either case and shown as it was written; the words after the
        // space go as well.
        QTest::newRow("upper-case scheme") << QStringLiteral("Launching MAILTO:a@b?body=secret words")
                                           << QStringLiteral("Launching MAILTO:\u2026");
        QTest::newRow("scheme alone")
            << QStringLiteral("unknown scheme mailto:") << QStringLiteral("unknown scheme mailto:\u2026");
        QTest::newRow("other addresses stay")
            << QStringLiteral("Unable to detect a web browser to launch 'https://example.com/privacy'")
            << QStringLiteral("Unable to detect a web browser to launch 'https://example.com/privacy'");
        QTest::newRow("plain message")
            << QStringLiteral("QFont: no family") << QStringLiteral("QFont: no family");
    }
    void redact()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QtLogRedaction::redact(message), shown);
        // Through the installed handler, at every level.
        qWarning().noquote() << message;
        qDebug().noquote() << message;
        // Without noquote, QDebug would put quotes around the text and escape it, and the
        // comparison would fail. One entry comes from the warning, one from the debug message.
        QCOMPARE(s_seen, QStringList({shown, shown}));
    }

    void installingTwiceKeepsOneFilter()
    {
        // The second installation, after the one in init; the message must still arrive exactly
        // once.
        QtLogRedaction::install();
        qWarning("Launching xdg-open mailto:a@b?body=hello");
        QCOMPARE(s_seen, QStringList{QStringLiteral("Launching xdg-open mailto:\u2026")});
    }

    // Qt's own launcher, with nothing on the path that could open the address (on the test platform Qt
    // has no launcher at all): what Qt reports names the scheme only.
    void qtLauncherWithoutMailClient()
    {
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        // An empty folder as the search path hides every launcher program, and BROWSER is removed
        // because it could name one as well.
        qputenv("PATH", empty.path().toLocal8Bit());
        qunsetenv("BROWSER");
        const bool opened = QDesktopServices::openUrl(QUrl(feedbackAddress()));
        // The environment is restored before the first check, since a failing check leaves the
        // function.
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
        QVERIFY(!opened);
        const QString all = s_seen.join(QLatin1Char('\n'));
        // Proves that Qt reported something at all; with an empty list the two checks below would
        // pass without meaning anything.
        QVERIFY2(all.contains(QStringLiteral("'mailto:\u2026'")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("landlord")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("help@example.com")), qPrintable(all));
    }
};

// Needs the GUI application object, because QDesktopServices goes through the platform plugin.
QTEST_MAIN(TstLogRedaction)
#include "tst_logredaction.moc"
