#include "AuthTestSupport.h"

#include "app/startup/DeepLinks.h"
#include "core/PlatformInfo.h"
#include "platform/IncomingLinks.h"
#include "platform/LinuxUrlSchemeRegistrar.h"
#include "platform/LocalLinkChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vellumo;

namespace {

// A file that cannot be opened gives empty bytes, so a missing file shows up as a failed
// contains() check in the tests.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a second process does: hand the link over, blocking, away from the receiver's event loop.
bool handOffFromAnotherThread(const QString &socketPath, const QString &link)
{
    // Here -1 means the sender is still at work, 0 that the link was refused and 1 that it was
    // handed over. It is atomic because one thread writes it while the other polls it.
    std::atomic<int> result{-1};
    std::thread sender([&] {
        // A QObject belongs to the thread that creates it, so the channel is built, used and
        // destroyed on the sender's thread.
        LocalLinkChannel channel(socketPath);
        result = channel.handOff(link) ? 1 : 0;
    });
    // The receiver answers from this thread's event loop, so it has to keep running meanwhile.
    (void)QTest::qWaitFor([&] { return result != -1; }, 10000);
    // Joined even if the wait ran out: destroying a thread that was not joined ends the program,
    // and the lambda refers to locals of this function. After the join the result is final, either
    // 0 or 1.
    sender.join();
    return result == 1;
}

// A registrar that records what it was asked and answers as told.
class RecordingRegistrar : public UrlSchemeRegistrar {
public:
    explicit RecordingRegistrar(Result answer)
        : m_answer(answer)
    {
    }
    // The display name and the program path are ignored; the tests only ask whether registration
    // was requested and for which scheme.
    Result registerScheme(const QString &scheme, const QString &, const QString &) override
    {
        schemes.append(scheme);
        return m_answer;
    }
    // Public so that a test can read it through a plain pointer after the object itself has been
    // given to DeepLinks.
    QStringList schemes;

private:
    Result m_answer;
};

} // namespace

// Links from the desktop: the local channel between two processes of the same user, the pending link,
// the scheme's desktop entry, and which links reach the sign-in.
class TestIncomingLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The runtime directory of these tests: private, like the user's own.
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // initTestCase() runs once, before the other tests, so the variable is in place when the
        // first channel is made.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Each test and each data row gets its own path, "links-1", then "links-2" and so on. The
        // directory is shared by all of them, so a fixed name could meet a socket left by an
        // earlier test.
        m_socket = QDir(m_dir.path()).filePath(QStringLiteral("links-%1").arg(++m_count));
    }
    // The shared instance outlives the test, so a channel on this test's socket must not stay
    // installed for the next one.
    void cleanup() { IncomingLinks::instance().setChannel(std::make_unique<NullLinkChannel>()); }

    void handOffReachesTheListener()
    {
        LocalLinkChannel receiver(m_socket);
        QVERIFY(receiver.listen());
        QSignalSpy received(&receiver, &LinkChannel::linkReceived);
        const QString link = QStringLiteral("vellumo://auth-callback#access_token=a&refresh_token=r");
        QVERIFY(handOffFromAnotherThread(m_socket, link));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toString(), link);
    }

    void socketIsPrivateToTheUser()
    {
        LocalLinkChannel receiver(m_socket);
        QVERIFY(receiver.listen());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(m_socket).constData(), &info), 0);
        // The octal mask 077 selects the six permission bits of group and others: 0600 leaves 0,
        // while 0644 would leave 044 and fail.
        QCOMPARE(info.st_mode & 077, 0u); // no access for group or others
    }

    void noListenerMeansNoHandOff()
    {
        LocalLinkChannel sender(m_socket);
        // With no receiver there is no event loop to keep running, so this call can be made
        // directly on the test thread.
        QVERIFY(!sender.handOff(QStringLiteral("vellumo://auth-callback#x=1")));
    }

    void secondListenerIsRefused()
    {
        LocalLinkChannel first(m_socket);
        QVERIFY(first.listen());
        LocalLinkChannel second(m_socket);
        // A path with a live listener must not be taken over, unlike the leftover in the next
        // test; the line below checks that the first listener was not disturbed by the attempt.
        QVERIFY(!second.listen());
        QVERIFY(first.isListening());
    }

    // Two starts at the same moment: exactly one of them listens, in every round, and the other knows
    // that another instance holds the channel (and so does not open a window of its own).
    void twoStartsAtOnceMakeOneListener()
    {
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> ready{0};
            std::atomic<int> listening{0};
            std::atomic<int> held{0};
            auto start = [&] {
                LocalLinkChannel channel(m_socket);
                ++ready;
                while (ready < 2) {
                }
                if (channel.listen())
                    ++listening;
                else if (channel.heldByAnother())
                    ++held;
                // Both answer before either lets go of the channel.
                ++ready;
                while (ready < 4) {
                }
            };
            std::thread a(start), b(start);
            a.join();
            b.join();
            QCOMPARE(listening.load(), 1);
            QCOMPARE(held.load(), 1);
        }
    }

    // A second start while the first holds the channel but does not answer yet (it is still starting)
    // waits for it and hands over, instead of starting a window of its own; a first that never answers
    // makes the second give up, still without a window.
    void secondStartWaitsForTheFirst()
    {
        const QByteArray lockPath = QFile::encodeName(m_socket + ".lock");
        const int starting = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(starting >= 0);
        QCOMPARE(::flock(starting, LOCK_EX | LOCK_NB), 0);

        std::atomic<int> outcome{-1};
        std::atomic<int> offers{0};
        std::thread second([&] {
            LocalLinkChannel channel(m_socket);
            outcome = int(IncomingLinks::settleStart(
                channel,
                [&] {
                    ++offers;
                    return channel.requestShow();
                },
                std::chrono::milliseconds(20000)));
        });
        QTRY_VERIFY(offers >= 3);
        QCOMPARE(outcome.load(), -1); // still waiting, no window of its own
        // The lock is let go and a start listens: either this one, and the waiting start hands over to
        // it, or the waiting start took the lock first and listens itself. One listener either way.
        ::close(starting);
        LocalLinkChannel first(m_socket);
        bool shown = false;
        connect(&first, &LinkChannel::showRequested, this, [&] { shown = true; });
        const bool firstListens = first.listen();
        QVERIFY(QTest::qWaitFor([&] { return outcome != -1; }, 20000));
        second.join();
        if (firstListens) {
            QCOMPARE(outcome.load(), int(IncomingLinks::StartOutcome::HandedOver));
            QVERIFY(shown);
        } else {
            QCOMPARE(outcome.load(), int(IncomingLinks::StartOutcome::Listening));
            QVERIFY(first.heldByAnother());
        }

        // Held and never answering: the second start gives up after its patience.
        LocalLinkChannel silent(m_socket + "-silent");
        const int held =
            ::open(QFile::encodeName(m_socket + "-silent.lock").constData(), O_RDWR | O_CREAT, 0600);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(IncomingLinks::settleStart(
                     silent, [&] { return silent.requestShow(); }, std::chrono::milliseconds(300)),
                 IncomingLinks::StartOutcome::GaveUp);
        QVERIFY(!silent.isListening());
        ::close(held);
    }

    // A socket left behind by an instance that ended without cleaning up is taken over.
    void staleSocketIsReplaced()
    {
        {
            // An ordinary file is enough to occupy the path with nobody listening behind it. The
            // inner block closes it before the receiver starts.
            QFile stale(m_socket);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        LocalLinkChannel receiver(m_socket);
        QVERIFY(receiver.listen());
        QVERIFY(handOffFromAnotherThread(m_socket, QStringLiteral("vellumo://auth-callback#a=1")));
    }

    void linesWithControlCharactersAreNotSent()
    {
        LocalLinkChannel receiver(m_socket);
        QVERIFY(receiver.listen());
        QSignalSpy received(&receiver, &LinkChannel::linkReceived);
        // The text holds a second address after the line break. It must be refused as a whole, not
        // cut at the break, so the receiver gets nothing.
        QVERIFY(
            !handOffFromAnotherThread(m_socket, QStringLiteral("vellumo://auth-callback#a=1\nvellumo://x")));
        QVERIFY(received.isEmpty());
    }

    void linkArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << QStringList{"vellumo"} << QString();
        QTest::newRow("link") << QStringList{"vellumo", "vellumo://auth-callback#a=1"}
                              << "vellumo://auth-callback#a=1";
        QTest::newRow("file path") << QStringList{"vellumo", "/tmp/shot.png"} << QString();
        // The first argument is the program's own name and is passed over even when it looks like
        // a link.
        QTest::newRow("program name only counts once") << QStringList{"x://y"} << QString();
    }
    void linkArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        // An absent link becomes an empty string here, so that both outcomes fit into one table
        // column.
        QCOMPARE(IncomingLinks::linkArgument(arguments).value_or(QString()), link);
    }

    // A second start with a link hands it over and ends; the first keeps it until somebody subscribes.
    void startWithLinkWhileRunning()
    {
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        // An empty optional is the result of a start that found no running instance and became the
        // listener itself.
        QVERIFY(!links.handOffOrListen({"vellumo"}).has_value());
        QVERIFY(links.channel()->isListening());

        const QString link = QStringLiteral("vellumo://auth-callback#access_token=a");
        // The start value is -2 because -1 already stands for a hand-off that failed.
        std::atomic<int> exitCode{-2};
        std::thread second([&] {
            LocalLinkChannel channel(m_socket);
            exitCode = channel.handOff(link) ? 0 : -1;
        });
        // The macro processes events while it polls. A plain join() here would stop the receiver
        // from answering, and the hand-off could not succeed.
        QTRY_VERIFY_WITH_TIMEOUT(exitCode != -2, 10000);
        second.join();
        QCOMPARE(exitCode.load(), 0);

        QStringList delivered;
        QObject subscriber;
        // The link came in while nobody was subscribed and was kept. Subscribing delivers it
        // within this call, so the comparison below needs no wait.
        links.subscribe(&subscriber, [&](const QString &l) { delivered.append(l); });
        QCOMPARE(delivered, QStringList{link});
    }

    // A plain second start asks the running instance for its window and ends; no link is delivered.
    void secondStartWithoutLinkShowsTheWindow()
    {
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        QVERIFY(!links.handOffOrListen({"vellumo"}).has_value());
        QSignalSpy shown(&links, &IncomingLinks::showRequested);
        QStringList delivered;
        QObject subscriber;
        // Subscribed so that a window request wrongly passed on as a link would end up in the
        // list.
        links.subscribe(&subscriber, [&](const QString &l) { delivered.append(l); });

        std::atomic<int> exitCode{-2};
        std::thread second([&] {
            LocalLinkChannel channel(m_socket);
            exitCode = channel.requestShow() ? 0 : -1;
        });
        QTRY_VERIFY_WITH_TIMEOUT(exitCode != -2, 10000);
        second.join();
        QCOMPARE(exitCode.load(), 0);
        QTRY_COMPARE(shown.size(), 1);
        QVERIFY(delivered.isEmpty());
        // "show" is never handed over as a link.
        LocalLinkChannel sender(m_socket);
        QVERIFY(!sender.handOff(QStringLiteral("show")));
    }

    void firstStartKeepsItsOwnLinkPending()
    {
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        const QString link = QStringLiteral("vellumo://auth-callback#access_token=a");
        QVERIFY(!links.handOffOrListen({"vellumo", link}).has_value());
        QStringList delivered;
        {
            // The subscription is tied to the life of this object: leaving the block ends it
            // without a further call.
            QObject subscriber;
            links.subscribe(&subscriber, [&](const QString &l) { delivered.append(l); });
        }
        QVERIFY(!links.isSubscribed()); // the subscriber is gone
        // With the subscriber gone, this second link must not reach the old function, so the list
        // still holds the first link alone.
        links.deliver(QStringLiteral("vellumo://auth-callback#b=2"));
        QCOMPARE(delivered, QStringList{link});
    }

    void registrarWritesDesktopEntryAndDefault()
    {
        const QString data = QDir(m_dir.path()).filePath("data");
        const QString config = QDir(m_dir.path()).filePath("config");
        QDir().mkpath(config);
        QFile existing(QDir(config).filePath("mimeapps.list"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // This default belongs to another program and has to survive: the registrar may add its
        // own line but not write the file anew.
        existing.write("[Default Applications]\ntext/html=firefox.desktop\n");
        existing.close();

        // No installed entry: the user's folder gets the hidden one under the application's desktop id.
        LinuxUrlSchemeRegistrar registrar(data, config, QStringList{});
        const QString desktopFile = QLatin1String(LinuxUrlSchemeRegistrar::DesktopFileName);
        // The rest of the test follows the constant, so only this comparison with a literal
        // notices a changed desktop id.
        QCOMPARE(desktopFile, QStringLiteral("io.github.vellumo.Vellumo.desktop"));
        QCOMPARE(registrar.registerScheme("vellumo", "Vellumo", "/opt/vellumo app/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        QCOMPARE(registrar.desktopFilePath(), QDir(data).filePath("applications/" + desktopFile));
        const QByteArray entry = readFile(registrar.desktopFilePath());
        QVERIFY(entry.contains("MimeType=x-scheme-handler/vellumo;\n"));
        // The quotes keep a path with a space together as one argument. The desktop replaces %u
        // with the link, and that code has to stand outside the quotes.
        QVERIFY(entry.contains("Exec=\"/opt/vellumo app/vellumo\" %u\n"));
        QVERIFY(entry.contains("Name=Vellumo\n"));
        const QByteArray mimeApps = readFile(registrar.mimeAppsPath());
        QVERIFY(mimeApps.contains("text/html=firefox.desktop"));
        QVERIFY(mimeApps.contains("x-scheme-handler/vellumo=" + desktopFile.toUtf8()));
        QVERIFY(LinuxUrlSchemeRegistrar::hasDefault(mimeApps, "x-scheme-handler/vellumo", desktopFile));

        QCOMPARE(registrar.registerScheme("vellumo", "Vellumo", "/opt/vellumo app/vellumo"),
                 UrlSchemeRegistrar::Result::AlreadyExists);
        // AlreadyExists has to mean that nothing was written: the file is the same as after the
        // first call, without a doubled line.
        QCOMPARE(readFile(registrar.mimeAppsPath()), mimeApps);
    }

    // Values from the configuration never change which file is written or what it runs.
    void registrarRefusesUnsafeValues_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("program");
        QTest::newRow("path in the scheme") << "../../x"
                                            << "/usr/bin/vellumo";
        // In a desktop entry a line break ends the value, so the rest of this text would become a
        // key of its own, here a second Exec.
        QTest::newRow("line break in the scheme") << "vellumo\nExec=evil"
                                                  << "/usr/bin/vellumo";
        QTest::newRow("empty scheme") << ""
                                      << "/usr/bin/vellumo";
        QTest::newRow("line break in the program") << "vellumo"
                                                   << "/usr/bin/vellumo\nExec=evil";
    }
    void registrarRefusesUnsafeValues()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, program);
        // These folders are used by no other test. The "data" and "config" folders hold files from
        // the test above, and the checks for missing files would fail there.
        LinuxUrlSchemeRegistrar registrar(QDir(m_dir.path()).filePath("d"), QDir(m_dir.path()).filePath("c"),
                                          QStringList{});
        QCOMPARE(registrar.registerScheme(scheme, "Vellumo", program), UrlSchemeRegistrar::Result::Failed);
        QVERIFY(!QFile::exists(registrar.desktopFilePath()));
        QVERIFY(!QFile::exists(registrar.mimeAppsPath()));
    }

    void execQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/vellumo"
                               << "\"/usr/bin/vellumo\"";
        QTest::newRow("space") << "/opt/my app/vellumo"
                               << "\"/opt/my app/vellumo\"";
        // Escaping happens twice, for the quoted argument and for the value in the desktop entry:
        // $ becomes \$ and then \\$, and the quote in the same way \\". The C++ literal doubles
        // each backslash once more.
        QTest::newRow("dollar and quote") << "/opt/$x\"y"
                                          << "\"/opt/\\\\$x\\\\\"y\"";
        // A single % would start a field code such as %u, so a literal one is written as %%.
        QTest::newRow("percent") << "/opt/100%/v"
                                 << "\"/opt/100%%/v\"";
    }
    void execQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(LinuxUrlSchemeRegistrar::quotedExec(program), exec);
    }

    // Subscribed while the sign-in panel is open; only links for the return address reach the sign-in.
    void deepLinksPassOnlyReturnAddress()
    {
        AuthInstallation app;
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        auto registrar = std::make_unique<RecordingRegistrar>(UrlSchemeRegistrar::Result::Added);
        // Taken before the move, since the unique pointer is empty afterwards; DeepLinks owns the
        // registrar from then on.
        RecordingRegistrar *seen = registrar.get();
        DeepLinks links(app.auth, std::move(registrar));
        links.init();
        QCOMPARE(seen->schemes, QStringList{"vellumo"});
        QVERIFY(app.logged(QStringLiteral("AppService: added scheme")));
        QVERIFY(app.logged(QStringLiteral("AppService: initDeepLinks")));

        IncomingLinks::instance().deliver(
            AuthInstallation::returnLink("a", "other", "auth-callback").toString());
        IncomingLinks::instance().deliver(
            AuthInstallation::returnLink("a", "vellumo", "elsewhere").toString());
        QTest::qWait(200);
        QVERIFY(app.server.requests().isEmpty());
        QVERIFY(app.logged(QStringLiteral("AppService: stream")));

        // The matching link gets through the same subscription, which shows that the silence
        // before came from the filter and not from a missing connection.
        IncomingLinks::instance().deliver(AuthInstallation::returnLink("access-1").toString());
        QTRY_VERIFY(app.auth->authenticated());
        // Scheme and host stay readable in the log, but the fragment is replaced because it
        // carries the tokens.
        QVERIFY(app.logged(QStringLiteral("AppService: uri: vellumo://auth-callback#<redacted>")));
        QVERIFY(!app.logMentions(QStringLiteral("access-1")));

        links.deinit();
        QVERIFY(!IncomingLinks::instance().isSubscribed());
        QVERIFY(app.logged(QStringLiteral("AppService: deinitDeepLinks")));
        PlatformInfo::setOverride(std::nullopt);
    }

    void secondRegistrationSaysSchemeExists()
    {
        AuthInstallation app;
        PlatformInfo::setOverride(PlatformInfo::Platform::Linux);
        DeepLinks links(app.auth,
                        std::make_unique<RecordingRegistrar>(UrlSchemeRegistrar::Result::AlreadyExists));
        links.init();
        QVERIFY(app.logged(QStringLiteral("AppService: scheme already exists")));
        // Ends the subscription on the shared instance before a second DeepLinks object starts to
        // use it.
        links.deinit();
        PlatformInfo::setOverride(PlatformInfo::Platform::MacOS);
        auto registrar = std::make_unique<RecordingRegistrar>(UrlSchemeRegistrar::Result::Added);
        RecordingRegistrar *seen = registrar.get();
        DeepLinks mac(app.auth, std::move(registrar));
        mac.init();
        QVERIFY(seen->schemes.isEmpty()); // only Windows and Linux register the scheme
        PlatformInfo::setOverride(std::nullopt);
    }

private:
    // Both directories last for the whole run and are removed with the test object; the tests keep
    // apart through their own socket names and subfolders.
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QString m_socket;
    int m_count = 0;
};

QTEST_GUILESS_MAIN(TestIncomingLinks)
#include "tst_incominglinks.moc"
