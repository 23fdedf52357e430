/*
 * Runs the start-up code of the application against temporary folders and private sockets, with Qt
 * Test calling each slot and its data rows. Command lines are parsed into a link, a file and a
 * capture, then either kept by the first instance or sent over a LocalLinkChannel to one that
 * already listens. The handover tests share the IncomingLinks singleton, so each installs its own
 * channel first and cleanup() replaces it afterwards. Later tests take the received text further,
 * into capture modes, delays and file bytes, and the last ones check which desktop entry ends up
 * handling a URL scheme.
 */
#include "LogCapture.h"
#include "app/cli/CommandLine.h"
#include "app/startup/LaunchRequests.h"
#include "core/LocalFiles.h"
#include "platform/IncomingLinks.h"
#include "platform/LinuxUrlSchemeRegistrar.h"
#include "platform/LocalLinkChannel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace vellumo;

namespace {

// QVERIFY returns only from this helper: a failed open marks the test as failed, but the caller
// carries on with its next line. Missing parent folders are created first, so callers can name
// nested paths such as "applications/..." directly.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads the same as an empty one, so a check that needs some content
// also fails when the file is missing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a second start does with its channel, run on another thread so that the receiver's event loop (this
// thread's) can answer meanwhile.
bool fromAnotherProcess(const QString &socketPath, const std::function<bool(LocalLinkChannel &)> &send)
{
    // -1 means the sender has not finished, 0 that it was refused and 1 that it was accepted. It
    // is atomic because the sender thread writes it while this thread polls it.
    std::atomic<int> result{-1};
    // The channel is built inside the thread that uses it, since a QObject belongs to the thread
    // that creates it.
    std::thread sender([&] {
        LocalLinkChannel channel(socketPath);
        result = send(channel) ? 1 : 0;
    });
    (void)QTest::qWaitFor([&] { return result != -1; }, 10000);
    // The join must come before the return on every path, because the thread holds references to
    // this function's locals. It also waits for a sender that outlasted the ten seconds of
    // polling, so the result is final when it is compared.
    sender.join();
    return result == 1;
}

} // namespace

// How the desktop starts Vellumo: with files ("Open with", `vellumo FILE`) and capture requests (the
// desktop entry's actions) that a running instance takes over; the command line's checks of them; and the
// URL handler under the application's desktop id beside an installed entry.
class TestDesktopIntegration : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so code that looks up the runtime folder finds this
    // temporary one and not that of the user's session. The XDG rules ask for a runtime folder
    // that only its owner can access, hence the explicit permissions.
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    // Qt Test calls this before each test and each data row. The counter gives every call a new
    // socket name (links-1, links-2 and so on), so a row cannot reach a listener left by an
    // earlier one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_socket = QDir(m_dir.path()).filePath(QStringLiteral("links-%1").arg(++m_count));
    }
    // The singleton outlives the test, so the test's channel is swapped for one that does nothing.
    // Qt Test calls this after a failed test too, which is why the swap is here and not at the end
    // of each test.
    void cleanup() { IncomingLinks::instance().setChannel(std::make_unique<NullLinkChannel>()); }

    void startRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("capture"); // "-": none
        const QString none;
        QTest::newRow("nothing") << QStringList{"vellumo"} << none << none << "-";
        // Relative paths are resolved against the folder handed to startRequests(), here
        // /work/dir, and not against the folder the test happens to run in.
        QTest::newRow("relative path from the working folder")
            << QStringList{"vellumo", "shots/a.png"} << none << "/work/dir/shots/a.png"
            << "-";
        QTest::newRow("dots resolved") << QStringList{"vellumo", "../b.png"} << none << "/work/b.png"
                                       << "-";
        QTest::newRow("absolute path") << QStringList{"vellumo", "/tmp/a b.png"} << none << "/tmp/a b.png"
                                       << "-";
        QTest::newRow("only the first file")
            << QStringList{"vellumo", "/tmp/1.png", "/tmp/2.png"} << none << "/tmp/1.png"
            << "-";
        // Percent escapes are decoded: %20 becomes a space and %23 a '#', which unescaped would
        // have started the link's fragment.
        QTest::newRow("file link from a file manager")
            << QStringList{"vellumo", "file:///home/u/My%20Shot%231.png"} << none << "/home/u/My Shot#1.png"
            << "-";
        // %E9 decodes to the single byte 0xE9, which is not valid UTF-8 on its own. The expected
        // name comes from fromNative(), whose form still lets the original byte be recovered.
        QTest::newRow("file link of a name that is not UTF-8")
            << QStringList{"vellumo", "file:///tmp/caf%E9.png"} << none
            << LocalFiles::fromNative("/tmp/caf\xe9.png") << "-";
        QTest::newRow("file link on localhost")
            << QStringList{"vellumo", "file://localhost/tmp/x.png"} << none << "/tmp/x.png"
            << "-";
        // The scheme matches in any case, and a host other than localhost stays in the path as
        // //server instead of being dropped.
        QTest::newRow("file link of another host")
            << QStringList{"vellumo", "FILE://server/x.png"} << none << "//server/x.png"
            << "-";
        // Link and file are independent: the sign-in link is not taken for the first file, and the
        // file after it is still found.
        QTest::newRow("sign-in link and file")
            << QStringList{"vellumo", "vellumo://auth-callback#a=1", "c.png"} << "vellumo://auth-callback#a=1"
            << "/work/dir/c.png"
            << "-";
        QTest::newRow("capture") << QStringList{"vellumo", "--capture", "region"} << none << none << "region";
        QTest::newRow("capture with equals")
            << QStringList{"vellumo", "--capture=screen"} << none << none << "screen";
        // An empty capture differs from none: the option was given, so the request is kept as an
        // empty text and can be reported as lacking its mode.
        QTest::newRow("capture without a mode") << QStringList{"vellumo", "--capture"} << none << none << "";
        // Mode and delay are joined into one text, "region:5", the form that requestCapture()
        // sends and LaunchRequests::captureRequest() splits again.
        QTest::newRow("capture with a delay")
            << QStringList{"vellumo", "--capture", "region", "--delay", "5"} << none << none << "region:5";
        QTest::newRow("delay before the capture")
            << QStringList{"vellumo", "--delay=10", "--capture=screen"} << none << none << "screen:10";
        // The word after --capture is used up as its value, so "window" is skipped and d.png
        // becomes the first file.
        QTest::newRow("the mode is not a file")
            << QStringList{"vellumo", "--capture", "window", "d.png"} << none << "/work/dir/d.png"
            << "window";
        // The first argument is skipped even where it is an absolute path that would otherwise
        // count as a file.
        QTest::newRow("program name is no file") << QStringList{"/usr/bin/vellumo"} << none << none << "-";
    }
    void startRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        QFETCH(QString, file);
        QFETCH(QString, capture);
        const IncomingLinks::StartRequests requests =
            IncomingLinks::startRequests(arguments, QStringLiteral("/work/dir"));
        QCOMPARE(requests.link.value_or(QString()), link);
        QCOMPARE(requests.file.value_or(QString()), file);
        // The fallback "-" keeps a missing capture apart from an empty one. For link and file an
        // empty string is enough, as no row expects one that is present but empty.
        QCOMPARE(requests.capture.value_or(QStringLiteral("-")), capture);
        // linkArgument() reads the same command line separately and has to find the same link as
        // startRequests().
        QCOMPARE(IncomingLinks::linkArgument(arguments).value_or(QString()), link);
    }

    // The running instance receives the file a second start hands over, by its exact name, and brings its
    // window forward; the sign-in never sees it.
    void handedOverFileIsOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "shot.png";
        // A bare '#' would begin a fragment and a bare '%' an escape, so fileLink() has to encode
        // both for the name to arrive unchanged.
        QTest::newRow("space, hash and percent") << "my shot #1 100%.png";
        QTest::newRow("non-ASCII") << "Bildschirmfoto vom März ✓.png";
        QTest::newRow("line break") << "two\nlines.png";
        QTest::newRow("not UTF-8") << LocalFiles::fromNative("caf\xe9 \xff.png");
    }
    void handedOverFileIsOpened()
    {
        QFETCH(QString, name);
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        // No value means that nobody answered on the socket and this process stays as the running
        // instance. A value would be the exit status of a start that had handed its requests over.
        QVERIFY(!links.handOffOrListen({"vellumo"}).has_value());
        QSignalSpy opened(&links, &IncomingLinks::openRequested);
        QSignalSpy shown(&links, &IncomingLinks::showRequested);
        QStringList signIn;
        QObject subscriber;
        links.subscribe(&subscriber, [&](const QString &l) { signIn.append(l); });

        // The file is never created: the handover deals with names alone, and the receiver
        // announces the path without needing the file to exist.
        const QString path = QDir(m_dir.path()).filePath(name);
        QVERIFY(fromAnotherProcess(m_socket, [&](LocalLinkChannel &channel) {
            return channel.handOff(IncomingLinks::fileLink(path));
        }));
        // The sender may be done before the signal is delivered here, so this check keeps the
        // event loop running until it arrives.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), path);
        QCOMPARE(shown.size(), 1);
        QVERIFY(signIn.isEmpty());
    }

    // A capture takes the same route as a file but arrives through its own signal, and unlike a
    // file it must not raise the window.
    void handedOverCaptureReachesTheRunningInstance()
    {
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        QVERIFY(!links.handOffOrListen({"vellumo"}).has_value());
        QSignalSpy captures(&links, &IncomingLinks::captureRequested);
        QSignalSpy shown(&links, &IncomingLinks::showRequested);
        QVERIFY(fromAnotherProcess(
            m_socket, [](LocalLinkChannel &channel) { return channel.requestCapture("region"); }));
        QTRY_COMPARE(captures.size(), 1);
        QCOMPARE(captures.first().first().toString(), QStringLiteral("region"));
        QCOMPARE(shown.size(), 0); // a region capture minimises the window; it must not pop up first

        // Only a plain word travels as a mode, and a link never reads as a capture request.
        LocalLinkChannel sender(m_socket);
        // A space or line break would let one mode pass for several words or lines, so such text
        // is refused by the sender. The same goes for an empty mode and for delays that are not
        // plain digits, such as "5s" and "-5".
        QVERIFY(!sender.requestCapture(QStringLiteral("region\nshow")));
        QVERIFY(!sender.requestCapture(QStringLiteral("a b")));
        QVERIFY(!sender.requestCapture(QString()));
        QVERIFY(!sender.handOff(QStringLiteral("capture region")));
        QVERIFY(!sender.requestCapture(QStringLiteral("region:5s")));
        QVERIFY(!sender.requestCapture(QStringLiteral("region:-5")));
        // The seconds of a delay travel with the mode.
        QVERIFY(fromAnotherProcess(
            m_socket, [](LocalLinkChannel &channel) { return channel.requestCapture("screen:10"); }));
        QTRY_COMPARE(captures.size(), 2);
        QCOMPARE(captures.last().first().toString(), QStringLiteral("screen:10"));
        // Gives a stray message time to arrive. The count staying at two, one for "region" and one
        // for "screen:10", shows that none of the refused texts came through as a capture.
        QTest::qWait(100);
        QCOMPARE(captures.size(), 2);
    }

    // The first start keeps its own file and capture until the window is up, then asks for them once.
    void firstStartReleasesItsOwnRequestsOnce()
    {
        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        // With no listener on this socket the start becomes the running instance, yet its own file
        // and capture are not announced at this point. The spies can therefore be attached
        // afterwards and still see both.
        QVERIFY(!links.handOffOrListen({"vellumo", "--capture", "screen", "/tmp/first.png"}).has_value());
        QVERIFY(links.channel()->isListening());
        QSignalSpy opened(&links, &IncomingLinks::openRequested);
        QSignalSpy captures(&links, &IncomingLinks::captureRequested);
        // The counts are compared straight after the call, without waiting, so the signals have to
        // be emitted before it returns.
        links.releaseStartRequests();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), QStringLiteral("/tmp/first.png"));
        QCOMPARE(captures.size(), 1);
        QCOMPARE(captures.first().first().toString(), QStringLiteral("screen"));
        // Releasing uses the kept requests up: a second call emits nothing and both counts stay at
        // one.
        links.releaseStartRequests();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(captures.size(), 1);
    }

    // A second start with a file and a capture hands both over and ends with 0. The running instance
    // answers from a thread of its own here, since handing over blocks this one.
    void secondStartHandsOverFileAndCapture()
    {
        QThread running;
        // It has no parent because moveToThread() does not move an object that has one, so it must
        // be deleted by hand at the end.
        auto *receiver = new LocalLinkChannel(m_socket);
        receiver->moveToThread(&running);
        running.start();
        bool listening = false;
        // listen() runs on the receiver's own thread while this one waits. That makes writing to
        // the local variable sound and ensures that the listener is up before the second start
        // looks for it.
        QMetaObject::invokeMethod(
            receiver, [&] { listening = receiver->listen(); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);
        // As the context object of both connections it lives in this thread, so signals emitted on
        // the other thread are queued to this one. The two lists are then touched by one thread
        // only and need no lock.
        QObject here;
        QStringList received;
        QStringList captures;
        connect(receiver, &LinkChannel::linkReceived, &here,
                [&](const QString &link) { received.append(link); });
        connect(receiver, &LinkChannel::captureRequested, &here,
                [&](const QString &mode) { captures.append(mode); });

        IncomingLinks &links = IncomingLinks::instance();
        links.setChannel(std::make_unique<LocalLinkChannel>(m_socket));
        // The fallback -1 turns "no value", meaning this start would have stayed and listened,
        // into a failure. The blocking handover works here because the answer comes from the other
        // thread.
        QCOMPARE(links.handOffOrListen({"vellumo", "--capture", "window", "/tmp/shot.png"}).value_or(-1), 0);
        QVERIFY(!links.channel()->isListening());
        // The queued deliveries need this thread's event loop, which QTRY_COMPARE runs while it
        // waits. The file arrives as a file link, the capture as its bare mode.
        QTRY_COMPARE(received, QStringList{"file:///tmp/shot.png"});
        QTRY_COMPARE(captures, QStringList{"window"});

        // The receiver is deleted on its own thread while that thread's event loop still runs;
        // after quit() this blocking call would have nobody to carry it out. The wait() that
        // follows is needed because a QThread must not be destroyed while running.
        QMetaObject::invokeMethod(
            receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
        running.quit();
        running.wait();
    }

    void windowArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem"); // empty: the window opens
        // Data functions run before init(), so the rows rely only on the folder made with the test
        // object and not on anything init() sets.
        const QString image = QDir(m_dir.path()).filePath("image.png");
        // The content is no real picture: the command line check looks at what kind of file it is,
        // not at what it holds.
        writeFile(image, "png");
        QTest::newRow("no arguments") << QStringList{"vellumo"} << QString();
        QTest::newRow("existing file") << QStringList{"vellumo", image} << QString();
        QTest::newRow("existing file as a link")
            << QStringList{"vellumo", IncomingLinks::fileLink(image)} << QString();
        QTest::newRow("sign-in link") << QStringList{"vellumo", "vellumo://auth-callback#a=1"} << QString();
        QTest::newRow("capture region") << QStringList{"vellumo", "--capture", "region"} << QString();
        QTest::newRow("capture window") << QStringList{"vellumo", "--capture=window"} << QString();
        QTest::newRow("missing file") << QStringList{"vellumo", image + ".gone"} << "no such file";
        QTest::newRow("folder") << QStringList{"vellumo", m_dir.path()} << "it is a folder";
        // The device exists and is no folder, so a check for those two alone would let it pass.
        QTest::newRow("device") << QStringList{"vellumo", "/dev/zero"} << "not a regular file";
        // An unknown option is reported even though a valid file comes before it.
        QTest::newRow("unknown option")
            << QStringList{"vellumo", image, "--fast"} << "unknown option '--fast'";
        QTest::newRow("capture without a mode") << QStringList{"vellumo", "--capture"} << "needs a mode";
        QTest::newRow("unknown capture mode")
            << QStringList{"vellumo", "--capture", "everything"} << "unknown capture mode 'everything'";
        // The user's word for this mode is "window"; the enumerator's own name, WindowNoShadow, is
        // refused in any such spelling.
        QTest::newRow("the hidden-window name is not offered")
            << QStringList{"vellumo", "--capture", "windowNoShadow"} << "unknown capture mode";
        QTest::newRow("capture with a delay")
            << QStringList{"vellumo", "--capture", "region", "--delay", "5"} << QString();
        // The upper limit is inclusive: 60 passes here and 61 is refused in the next row.
        QTest::newRow("longest delay")
            << QStringList{"vellumo", "--capture=screen", "--delay=60"} << QString();
        QTest::newRow("delay too long")
            << QStringList{"vellumo", "--capture", "region", "--delay", "61"} << "from 0 to 60, not '61'";
        QTest::newRow("delay not a number")
            << QStringList{"vellumo", "--capture", "region", "--delay", "5s"} << "from 0 to 60, not '5s'";
        QTest::newRow("delay negative")
            << QStringList{"vellumo", "--capture", "region", "--delay", "-3"} << "from 0 to 60, not '-3'";
        // A missing value is treated as an empty one, which is why the message quotes ''.
        QTest::newRow("delay without a value")
            << QStringList{"vellumo", "--capture", "region", "--delay"} << "from 0 to 60, not ''";
        QTest::newRow("delay without a capture")
            << QStringList{"vellumo", "--delay", "5"} << "--delay goes with --capture";
    }
    void windowArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        // The rows name files by absolute path, so this call, which is given a folder, and
        // runWithoutWindow(), which is not, judge the same file.
        const std::optional<QString> found = CommandLine::windowArgumentProblem(arguments, m_dir.path());
        if (problem.isEmpty()) {
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
            // No value lets the start go on to the window. A command line with a problem ends
            // instead with status 2, distinct from the 0 of a successful handover.
            QVERIFY(!CommandLine::runWithoutWindow(arguments).has_value());
        } else {
            QVERIFY(found);
            QVERIFY2(found->contains(problem), qPrintable(*found));
            QCOMPARE(CommandLine::runWithoutWindow(arguments).value_or(-1), 2);
        }
    }

    void helpNamesCaptureAndFiles()
    {
        const QString help = CommandLine::helpText();
        QVERIFY(help.contains("--capture MODE"));
        QVERIFY(help.contains("FILE"));
        QVERIFY(help.contains("Exit status"));
    }

    void captureModes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode"); // -1: refused
        QTest::newRow("region") << "region" << int(ScreenshotMode::Region);
        QTest::newRow("screen") << "screen" << int(ScreenshotMode::Screen);
        // The word "window" selects WindowNoShadow and not a mode of the same name, so changing
        // this mapping changes what `--capture window` takes.
        QTest::newRow("window, as the W hotkey") << "window" << int(ScreenshotMode::WindowNoShadow);
        QTest::newRow("case matters") << "Region" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void captureModes()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        const std::optional<ScreenshotMode> found = LaunchRequests::captureMode(name);
        QCOMPARE(found ? int(*found) : -1, mode);
    }

    // A text without a colon gives a delay of 0, and "window:5" splits into the mode and 5
    // seconds. Once there is a colon, a number from 0 to 60 must follow: "screen:" is refused
    // rather than read as no delay.
    void captureRequests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode"); // -1: refused
        QTest::addColumn<int>("delay");
        QTest::newRow("plain mode") << "region" << int(ScreenshotMode::Region) << 0;
        QTest::newRow("with a delay") << "window:5" << int(ScreenshotMode::WindowNoShadow) << 5;
        QTest::newRow("no delay") << "screen:0" << int(ScreenshotMode::Screen) << 0;
        QTest::newRow("too long") << "screen:61" << -1 << 0;
        QTest::newRow("empty delay") << "screen:" << -1 << 0;
        QTest::newRow("unknown mode") << "all:5" << -1 << 0;
    }
    void captureRequests()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(int, delay);
        const std::optional<LaunchRequests::CaptureRequest> found = LaunchRequests::captureRequest(text);
        QCOMPARE(found ? int(found->mode) : -1, mode);
        // Refused texts have no delay to compare, so the 0 in their rows is only a filler for the
        // column.
        if (found)
            QCOMPARE(found->delaySeconds, delay);
    }

    void openFileReadsTheBytes()
    {
        const QString path = QDir(m_dir.path()).filePath("bytes.png");
        // The byte 0x89 is not valid UTF-8 by itself, so a detour through text would alter it.
        // Since the content is no decodable picture either, the test also shows that openFile()
        // passes the bytes on without judging them.
        const QByteArray content("\x89PNG not really", 15);
        writeFile(path, content);
        QObject context;
        std::optional<QByteArray> imported;
        LaunchRequests::openFile(path, &context, [&](const QByteArray &bytes) { imported = bytes; });
        // The callback may come after openFile() has returned, so the event loop has to run until
        // the value is set.
        QTRY_VERIFY(imported.has_value());
        QCOMPARE(*imported, content);
    }

    // Only a regular file is read: a device would never end, a folder is no picture.
    void openFileOfNoPictureFileImportsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QDir(m_dir.path()).filePath("gone.png") << "No such file";
        QTest::newRow("folder") << m_dir.path() << "is a folder";
        QTest::newRow("device") << "/dev/zero"
                                << "not a regular file";
    }
    void openFileOfNoPictureFileImportsNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // Must exist before openFile() is called, or the lines logged during the call would be
        // missed.
        testsupport::LogCapture log;
        QObject context;
        bool imported = false;
        LaunchRequests::openFile(path, &context, [&](const QByteArray &) { imported = true; });
        // A callback that never comes cannot be waited for, so the logged refusal serves as the
        // sign that the attempt is over. Only after it does checking `imported` mean anything.
        QTRY_VERIFY(log.anyStartsWith(QStringLiteral("LaunchRequests: ") + path + QStringLiteral(": ")));
        QVERIFY2(!log.linesOf(QStringLiteral("LaunchRequests")).filter(reason).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!imported);
        QVERIFY(log.has(QStringLiteral("LaunchRequests: open: ") + path));
    }

    // A name that is not UTF-8 is read by its own bytes.
    void openFileByItsBytes()
    {
        // The name is put together as bytes and converted once, so the lone 0xE9 does not pass
        // through a UTF-8 conversion.
        const QString path = LocalFiles::fromNative(QFile::encodeName(m_dir.path()) + "/caf\xe9.png");
        QString error;
        // The writeFile() helper cannot be used here, as it goes through QFile and so through Qt's
        // own encoding of names.
        QVERIFY2(LocalFiles::writeAtomically(path, "bytes", LocalFiles::Access::Shared, &error),
                 qPrintable(error));
        QObject context;
        std::optional<QByteArray> imported;
        LaunchRequests::openFile(path, &context, [&](const QByteArray &bytes) { imported = bytes; });
        QTRY_VERIFY(imported.has_value());
        QCOMPARE(*imported, QByteArray("bytes"));
        // QTemporaryDir removes by Qt's names, which cannot spell this one.
        QCOMPARE(::unlink(LocalFiles::toNative(path).constData()), 0);
    }

    // With the scheme in the installed entry, only the default is set, to that entry; a hidden entry
    // generated before the installation is removed so that it no longer hides the installed one.
    void installedEntryHandlesTheScheme()
    {
        const QString data = QDir(m_dir.path()).filePath("home-data");
        const QString config = QDir(m_dir.path()).filePath("home-config");
        const QString system = QDir(m_dir.path()).filePath("usr-share");
        const QString desktopFile = QLatin1String(LinuxUrlSchemeRegistrar::DesktopFileName);

        // Stands for a start before installation: the system folder has no entry yet, so the
        // registrar writes its own into the user's data folder, with the marker line that
        // identifies it as generated.
        LinuxUrlSchemeRegistrar before(data, config, QStringList{system});
        QCOMPARE(before.registerScheme("vellumo", "Vellumo", "/build/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        QVERIFY(readFile(before.desktopFilePath()).contains("X-Vellumo-Generated=true\n"));

        const QString installedPath = QDir(system).filePath("applications/" + desktopFile);
        // The entry has a second group on purpose: the copy made further down must change the
        // first group and leave the action as it is.
        writeFile(installedPath,
                  "[Desktop Entry]\nType=Application\nName=Vellumo\nExec=vellumo %U\n"
                  "MimeType=image/png;x-scheme-handler/vellumo;\n\n[Desktop Action capture-region]\n"
                  "Name=Capture region\nExec=vellumo --capture region\n");
        LinuxUrlSchemeRegistrar after(data, config, QStringList{system});
        QVERIFY(after.installedEntryHandles("x-scheme-handler/vellumo"));
        // The result is Added although the scheme was registered before, because this call still
        // changes something: the generated entry goes. The repeated call below finds nothing left
        // to do and says AlreadyExists.
        QCOMPARE(after.registerScheme("vellumo", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        QVERIFY(!QFile::exists(after.desktopFilePath()));
        QVERIFY(LinuxUrlSchemeRegistrar::hasDefault(readFile(after.mimeAppsPath()),
                                                    "x-scheme-handler/vellumo", desktopFile));
        QCOMPARE(after.registerScheme("vellumo", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::AlreadyExists);

        // A scheme the installed entry does not declare: the user's folder gets a copy of the installed
        // entry with the scheme added, so that its menu item and actions stay.
        QVERIFY(!after.installedEntryHandles("x-scheme-handler/other"));
        QCOMPARE(after.registerScheme("other", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        const QByteArray copy = readFile(after.desktopFilePath());
        // Compared in full because positions matter: the scheme is appended to the MimeType line,
        // and the marker goes at the end of the first group, since after the blank line it would
        // belong to the action. Exec stays `vellumo %U` and does not take on the path passed to
        // registerScheme().
        QCOMPARE(copy, QByteArray("[Desktop Entry]\nType=Application\nName=Vellumo\nExec=vellumo %U\n"
                                  "MimeType=image/png;x-scheme-handler/vellumo;x-scheme-handler/other;\n"
                                  "X-Vellumo-Generated=true\n\n[Desktop Action capture-region]\n"
                                  "Name=Capture region\nExec=vellumo --capture region\n"));
        QCOMPARE(after.registerScheme("other", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::AlreadyExists);
        // The installed entry takes the scheme on (an update): the copy goes.
        writeFile(installedPath,
                  "[Desktop Entry]\nMimeType=x-scheme-handler/vellumo;x-scheme-handler/other;\n");
        QCOMPARE(after.registerScheme("other", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        QVERIFY(!QFile::exists(after.desktopFilePath()));
    }

    // An entry of the same id that the user made is theirs: it is never removed.
    void userEntryIsKept()
    {
        const QString data = QDir(m_dir.path()).filePath("own-data");
        const QString system = QDir(m_dir.path()).filePath("own-system");
        const QString desktopFile = QLatin1String(LinuxUrlSchemeRegistrar::DesktopFileName);
        // It lacks the X-Vellumo-Generated line, which is what sets it apart from the entries the
        // registrar writes and may remove.
        const QByteArray own = "[Desktop Entry]\nType=Application\nName=My Vellumo\nExec=vellumo --x %U\n";
        writeFile(QDir(data).filePath("applications/" + desktopFile), own);
        writeFile(QDir(system).filePath("applications/" + desktopFile),
                  "[Desktop Entry]\nType=Application\nName=Vellumo\nMimeType=x-scheme-handler/vellumo;\n");
        LinuxUrlSchemeRegistrar registrar(data, QDir(m_dir.path()).filePath("own-config"),
                                          QStringList{system});
        QCOMPARE(registrar.registerScheme("vellumo", "Vellumo", "/usr/bin/vellumo"),
                 UrlSchemeRegistrar::Result::Added);
        // Registering still reports Added, but the user's file has to be the same byte for byte,
        // with neither a scheme nor a marker put in.
        QCOMPARE(readFile(registrar.desktopFilePath()), own);
    }

    // The first entry along the data folders is the one that counts, as for the desktop.
    void firstInstalledEntryCounts()
    {
        const QString first = QDir(m_dir.path()).filePath("first");
        const QString second = QDir(m_dir.path()).filePath("second");
        const QString desktopFile = QLatin1String(LinuxUrlSchemeRegistrar::DesktopFileName);
        writeFile(QDir(first).filePath("applications/" + desktopFile),
                  "[Desktop Entry]\nMimeType=image/png;\n");
        writeFile(QDir(second).filePath("applications/" + desktopFile),
                  "[Desktop Entry]\nMimeType=x-scheme-handler/vellumo;\n");
        // The order of the list is the order of precedence. The search ends at the entry in
        // `first`, so the scheme counts as unhandled although `second` declares it.
        const LinuxUrlSchemeRegistrar registrar(QDir(m_dir.path()).filePath("d"),
                                                QDir(m_dir.path()).filePath("c"), QStringList{first, second});
        QVERIFY(!registrar.installedEntryHandles("x-scheme-handler/vellumo"));
        QVERIFY(registrar.installedEntryHandles("image/png"));
    }

private:
    QTemporaryDir m_runtime;
    // One folder serves the whole run and is not emptied between tests, so tests that write files
    // use names of their own, such as "home-data" and "own-data".
    QTemporaryDir m_dir;
    QString m_socket;
    int m_count = 0;
};

// Creates an application object without a GUI, so the event loop the waits depend on is there but
// no display is needed. The moc include below is required because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
