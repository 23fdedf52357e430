// Files the user names: names as bytes, only regular files read and never more than the limit (a device
// or a pipe is refused at once), writes that replace nothing but regular files and report the system's
// reason, and the owner-only modes of private files and folders.

#include "core/LocalFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vellumo;

namespace {

// Permission bits of the path itself: lstat doesn't follow a link, and the mask drops the file
// type, so 0100644 becomes 0644. Returns -1 if the path can't be examined, which no real mode can
// equal, so it also serves as a test of existence.
int modeOf(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Lays down test files with plain QFile, so that the starting state doesn't depend on the code
// under test. A short write counts as failure.
bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds the expected reason from the same system table, so the comparisons hold whatever wording
// or language the system uses.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// The temporary folder is shared by all tests of the run and removed with this object. Tests
// therefore use file names of their own, and a test that counts or lists files has to allow for
// what others left there.
class TestLocalFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // A null shown text means that only the way back to bytes is checked, because such a name has
    // no proper spelling as text.
    void namesRoundTripAsBytes_data()
    {
        QTest::addColumn<QByteArray>("native");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("shot.png") << QStringLiteral("shot.png");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xf0\x9f\x93\xb7.png")
                               << QStringLiteral("café 📷.png");
        QTest::newRow("latin-1 byte") << QByteArray("\xff.png") << QString();
        // C3 opens a two-byte sequence whose second byte is missing.
        QTest::newRow("cut sequence") << QByteArray("a\xc3") << QString();
        // C0 AF would decode to 0x2F, a slash, in a form longer than UTF-8 allows. Decoding it
        // loosely would turn a name into a path separator.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString();
        // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 doesn't allow on its
        // own.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80x") << QString();
        // These bytes would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString();
    }

    // The rule is that toNative undoes fromNative for any of these byte strings, valid UTF-8 or
    // not. Otherwise a file could be listed but not opened again.
    void namesRoundTripAsBytes()
    {
        QFETCH(QByteArray, native);
        QFETCH(QString, shown);
        const QString name = LocalFiles::fromNative(native);
        QCOMPARE(LocalFiles::toNative(name), native);
        if (!shown.isNull())
            QCOMPARE(name, shown);
    }

    void aNameThatIsNotUtf8IsReadAndWritten()
    {
        // FF and FE never occur in UTF-8. The path is put together as bytes, since going through
        // QString here would already change the name.
        const QByteArray native = QFile::encodeName(m_dir.path()) + "/\xff\xfe.bin";
        const QString path = LocalFiles::fromNative(native);
        QString error;
        QVERIFY2(LocalFiles::writeAtomically(path, "bytes", LocalFiles::Access::Shared, &error),
                 qPrintable(error));
        // Looks the file up by the original bytes, which shows that it was written under exactly
        // that name and not under a converted one.
        QCOMPARE(modeOf(native) >= 0, true);
        QByteArray read;
        QVERIFY2(LocalFiles::readRegularFile(path, 100, &read, &error), qPrintable(error));
        QCOMPARE(read, QByteArray("bytes"));
    }

    // The two devices would deliver bytes without end, so they must be turned away by their type
    // before any reading. A folder gets a message of its own, and a missing file the system's
    // reason.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("endless device") << "/dev/zero"
                                        << "/dev/zero: not a regular file";
        QTest::newRow("random device") << "/dev/urandom"
                                       << "/dev/urandom: not a regular file";
        QTest::newRow("folder") << "/tmp"
                                << "/tmp: is a folder, not a file";
        QTest::newRow("missing") << "/no/such/file.png"
                                 << "/no/such/file.png: " + systemError(ENOENT);
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // Filled beforehand to show that a refused read leaves the caller's buffer as it was.
        QByteArray bytes("untouched");
        QString error;
        QVERIFY(!LocalFiles::readRegularFile(path, 1 << 20, &bytes, &error));
        QCOMPARE(error, message);
        QCOMPARE(bytes, QByteArray("untouched"));
    }

    // Opening a pipe for reading normally blocks until a writer opens the other end. The read runs
    // on a second thread, so that the test can put a time limit on it.
    void aPipeIsRefusedWithoutWaiting()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Nobody ever writes to the pipe: a read that waited for a writer would never return.
        auto reading = std::async(std::launch::async, [fifo] {
            // The task keeps its own buffers and hands back only the message, so the two threads
            // share no data.
            QByteArray bytes;
            QString error;
            LocalFiles::readRegularFile(fifo, 1 << 20, &bytes, &error);
            return error;
        });
        QCOMPARE(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        QCOMPARE(reading.get(), fifo + QStringLiteral(": not a regular file"));
    }

    void theLimitHoldsForWhatIsRead()
    {
        QByteArray bytes;
        QString error;
        const QString exact = m_dir.filePath(QStringLiteral("exact.bin"));
        QVERIFY(writePlain(exact, QByteArray(1000, 'x')));
        // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
        QVERIFY(LocalFiles::readRegularFile(exact, 1000, &bytes, &error));
        QCOMPARE(bytes.size(), 1000);
        QVERIFY(!LocalFiles::readRegularFile(exact, 999, &bytes, &error));
        QCOMPARE(error, exact + QStringLiteral(": the file is too large (1000 bytes)"));
        // A file whose size says 0 but which has content (as /proc files do) is still held to the limit.
        QFileInfo status(QStringLiteral("/proc/self/status"));
        // Confirms the premise: the reported size is 0, so a check of the size alone would let the
        // content through.
        QCOMPARE(status.size(), 0);
        QVERIFY(LocalFiles::readRegularFile(status.filePath(), 1 << 20, &bytes, &error));
        QVERIFY(bytes.contains("VmRSS"));
        QVERIFY(!LocalFiles::readRegularFile(status.filePath(), 100, &bytes, &error));
        // The true length isn't known in advance here, so the message names the limit that was
        // passed instead of a size.
        QCOMPARE(error, QStringLiteral("/proc/self/status: the file is too large (more than 100 bytes)"));
    }

    void writesReplaceOnlyRegularFiles()
    {
        QString error;
        // Run as root, a replaced /dev/null would be a plain file for everybody.
        QVERIFY(!LocalFiles::writeAtomically(QStringLiteral("/dev/null"), "x", LocalFiles::Access::Shared,
                                             &error));
        QCOMPARE(error, QStringLiteral("/dev/null: not a regular file; not replaced"));
        struct stat st {};
        // Looks at the device itself, not just at the returned error: it must still be a character
        // device.
        QVERIFY(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));

        const QString fifo = m_dir.filePath(QStringLiteral("out.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!LocalFiles::writeAtomically(fifo, "x", LocalFiles::Access::Shared, &error));
        // The same rule for a pipe: the refusal must leave it in place as a pipe.
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));

        // A link is written through: it stays a link to the new content.
        const QString real = m_dir.filePath(QStringLiteral("real.png"));
        const QString link = m_dir.filePath(QStringLiteral("link.png"));
        QVERIFY(writePlain(real, "old"));
        // The first argument is the existing file, the second the name of the new link.
        QVERIFY(QFile::link(real, link));
        QVERIFY(LocalFiles::writeAtomically(link, "new", LocalFiles::Access::Shared, &error));
        QVERIFY(QFileInfo(link).isSymLink());
        // Read through the real name: the new content must have arrived in the target, not in a
        // file put where the link was.
        QFile file(real);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        // Neither the refused writes nor the finished one may leave a temporary file behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.part-*")}, QDir::Files), QStringList());
    }

    // Forces a write to fail part of the way by limiting how large a file this process may create.
    // The target must keep its old content, which works only if the new bytes go to another file
    // first.
    void aFailedWriteSaysWhyAndLeavesTheOldFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("big.png"));
        QVERIFY(writePlain(path, "previous"));
        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit limited = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise the limit
        // again without privileges. 100000 bytes don't fit into 4096.
        limited.rlim_cur = 4096;
        // Exceeding the limit sends SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with EFBIG instead.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString error;
        const bool written =
            LocalFiles::writeAtomically(path, QByteArray(100000, 'x'), LocalFiles::Access::Shared, &error);
        // Limit and handler are put back before the first check of the result, because a failing
        // check leaves the method at once and the limit would then apply to the tests that follow.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!written);
        QCOMPARE(error, path + QStringLiteral(": ") + systemError(EFBIG));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("previous"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.part-*")}, QDir::Files), QStringList());
    }

    void privateFilesAndFoldersAreTheOwners()
    {
        // A known mask makes the shared mode predictable: 0666 without 022 is 0644. The private
        // modes 0600 and 0700 must come out the same whatever the mask would allow.
        const mode_t previous = ::umask(022);
        const QString folder = m_dir.filePath(QStringLiteral("support/captures"));
        QVERIFY(LocalFiles::makeFolder(folder, LocalFiles::Access::Private));
        // The folder created on the way is as private as the last one.
        QCOMPARE(modeOf(QFile::encodeName(m_dir.filePath(QStringLiteral("support")))), 0700);
        QCOMPARE(modeOf(QFile::encodeName(folder)), 0700);
        const QString file = folder + QStringLiteral("/shot.png");
        // The error pointer is optional: null is passed when the reason isn't wanted.
        QVERIFY(LocalFiles::writeAtomically(file, "png", LocalFiles::Access::Private, nullptr));
        QCOMPARE(modeOf(QFile::encodeName(file)), 0600);
        const QString shared = m_dir.filePath(QStringLiteral("out.png"));
        QVERIFY(LocalFiles::writeAtomically(shared, "png", LocalFiles::Access::Shared, nullptr));
        QCOMPARE(modeOf(QFile::encodeName(shared)), 0644);
        ::umask(previous);
    }

    // The application's own folders are made the owner's only where an earlier version left them open.
    void ownFoldersAreRestricted()
    {
        const QString folder = m_dir.filePath(QStringLiteral("open-folder"));
        QVERIFY(QDir().mkpath(folder));
        // Sets the mode explicitly, since what mkpath gives depends on the process's mask.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QVERIFY(LocalFiles::restrictFolder(folder));
        QCOMPARE(modeOf(QFile::encodeName(folder)), 0700);
        // A folder that doesn't exist is reported as a failure; it isn't created.
        QVERIFY(!LocalFiles::restrictFolder(m_dir.filePath(QStringLiteral("no-such-folder"))));
    }

    // A write killed mid-way leaves "NAME.part-PID-N" beside NAME; the next write of NAME removes those
    // whose writer is gone (or whose PID now names a process younger than the file), and nothing else.
    void staleTemporariesAreRemoved()
    {
        const QString folder = m_dir.filePath(QStringLiteral("stale"));
        QVERIFY(QDir().mkpath(folder));
        // A process that has ended: its id is free.
        const pid_t ended = ::fork();
        // The child leaves through _exit, so it runs none of the exit handlers and flushes none of
        // the buffers copied from the parent.
        if (ended == 0)
            ::_exit(0);
        // Ending alone doesn't free a process id: the child has to be collected by waitpid first,
        // which happens next.
        QVERIFY(ended > 0);
        ::waitpid(ended, nullptr, 0);
        // A process that runs while the test looks, started now.
        const pid_t running = ::fork();
        if (running == 0) {
            ::pause();
            ::_exit(0);
        }
        QVERIFY(running > 0);
        // Builds a temporary's name from target, process id and attempt: "out.png", 1234 and 3
        // give "out.png.part-1234-3". The attempt number lets two files carry the same process id.
        auto part = [&](const QString &target, pid_t pid, int attempt = 0) {
            return folder + '/' + target + QStringLiteral(".part-%1-%2").arg(pid).arg(attempt);
        };
        const QString gone = part("out.png", ended, 3);
        const QString live = part("out.png", running);
        const QString reused = part("out.png", running, 1); // written long before that process started
        const QString mine = part("out.png", ::getpid());
        const QString otherTarget = part("other.png", ended);
        // Shares the beginning of the pattern but has no numbers after it, so it must be taken for
        // somebody's own file.
        const QString notOurs = folder + QStringLiteral("/out.png.part-notes");
        for (const QString &file : {gone, live, reused, mine, otherTarget, notOurs})
            QVERIFY(writePlain(file, "half"));
        // An hour back makes this file older than the child started above, so that child can't
        // have written it although the id matches.
        const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(reused).constData(), hourAgo, 0), 0);

        QVERIFY(LocalFiles::writeAtomically(folder + QStringLiteral("/out.png"), "png",
                                            LocalFiles::Access::Shared, nullptr));
        QVERIFY(!QFile::exists(gone));
        QVERIFY(!QFile::exists(reused));
        QVERIFY(QFile::exists(live));
        // This process is itself a running writer, so its own temporary is kept.
        QVERIFY(QFile::exists(mine));
        QVERIFY(QFile::exists(otherTarget));
        QVERIFY(QFile::exists(notOurs));

        // At start, the application's own folders lose every stale one, whatever its target.
        QCOMPARE(LocalFiles::removeStaleTemporariesIn(folder), 1);
        QVERIFY(!QFile::exists(otherTarget));
        QVERIFY(QFile::exists(live));
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
        // With the child killed and collected, its temporary has become stale too. The call is
        // limited to out.png and returns how many files it removed.
        QCOMPARE(LocalFiles::removeStaleTemporaries(folder + QStringLiteral("/out.png")), 1);
        QVERIFY(!QFile::exists(live));
        QVERIFY(QFile::exists(mine) && QFile::exists(notOurs));
    }
};

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestLocalFiles)
#include "tst_localfiles.moc"
