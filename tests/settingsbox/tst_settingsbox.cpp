// The box file: frames byte for byte, recovery at open, the lock against a second process, compaction and
// the undo of a failed append.

#include "BoxTestSupport.h"
#include "HeldInChild.h"

#include "settingsbox/BoxError.h"

#include <QTemporaryDir>
#include <QTest>

#include <QDirIterator>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vellumo;
using namespace boxtest;

// Tests the box through its public calls and then looks at the raw files beside them. A test
// usually writes a box, closes it, reads or damages the file by hand and opens it again. Boxes are
// closed before that because a second open in the same process returns the handle already open,
// without reading the file. init() and cleanup() give each test an empty directory and a log of
// its own.
class TestSettingsBox : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Lines the box has logged since init(), in order. Tests use them to prove that a recovery was
    // announced or that nothing was said.
    std::vector<std::string> m_log;

    std::string dir() const { return m_dir.path().toStdString(); }
    BoxPaths paths() const { return BoxPaths::forName(dir(), "persistence"); }
    // Opens by the name "Persistence" while paths() uses "persistence", so the helpers only meet
    // at the same file because names are lower-cased. A salt other than 0 gives a different key,
    // for tests of a file that belongs to someone else.
    std::shared_ptr<SettingsBox> openBox(std::uint8_t keySalt = 0)
    {
        return SettingsBox::open(dir(), "Persistence", cipher(keySalt));
    }
    bool logged(const std::string &line) const
    {
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }
    // Calling rfind with position 0 compares only at the start of the line. It serves lines that
    // end in text the test does not want to fix.
    bool loggedStartingWith(const std::string &start) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&start](const std::string &line) { return line.rfind(start, 0) == 0; });
    }

    // Looks at the path itself and not at what a link points to, and drops the file type bits. A
    // missing file gives -1, which cannot be mistaken for a mode.
    static int modeOf(const std::string &path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // Files in the test directory other than the box, its lock and compaction files.
    QStringList keptCopies() const
    {
        QStringList found;
        QDirIterator it(m_dir.path(), QDir::Files);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            // The two marks belong to two kinds of recovery: ".damaged-" is a copy made before the
            // box was cut, ".unreadable-" is the original file moved out of the way.
            if (name.contains(QLatin1String(".damaged-")) || name.contains(QLatin1String(".unreadable-")))
                found << it.filePath();
        }
        return found;
    }

    // Overwrites one key until the box compacts.
    static void forceCompaction(SettingsBox &box)
    {
        // The first write makes the key; 61 overwrites after it are more than 60 dead frames.
        for (int n = 0; n < 62; ++n)
            box.put(std::string("churn"), BoxValue(std::int64_t(n)));
        // The count is zero only if the very last write compacted: the write with n = 61 is the
        // 61st overwrite. On failure the macro leaves this helper, not the test that called it.
        QCOMPARE(box.deadFrames(), std::size_t(0));
    }

    // Three frames "a", "b", "c"; returns the offsets where each frame starts and the file length.
    std::vector<std::uint64_t> writeThree()
    {
        // With the test key each of these frames takes 43 bytes: 4 for the length, 3 for the key,
        // 16 for the vector, 16 for the padded value and 4 for the checksum. The offsets are
        // therefore 0, 43, 86 and 129, and frame i lies between offsets[i] and offsets[i + 1].
        auto box = openBox();
        std::vector<std::uint64_t> offsets;
        for (const char *key : {"a", "b", "c"}) {
            offsets.push_back(box->endOffset());
            box->put(std::string(key), BoxValue(std::string("value of ") + key));
        }
        offsets.push_back(box->endOffset());
        box->close();
        return offsets;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir lives as long as the test object, so files of the previous test have to go.
        // removeRecursively() deletes the directory as well, which is why it is made again.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_log.clear();
        // The logger is shared by all boxes of the process and captures this object, so cleanup()
        // has to take it away again.
        SettingsBox::setLogger([this](BoxLogLevel, const std::string &line) { m_log.push_back(line); });
    }

    void cleanup() { SettingsBox::setLogger({}); }

    void filesAreNamedAfterTheLowerCasedBox()
    {
        // A trailing slash on the directory is not doubled. For a given file the ending .vbox is
        // replaced by .lock, while another ending is kept and .lock is added to it, so
        // settings.dat gives settings.dat.lock.
        const BoxPaths p = BoxPaths::forName("/data/dir/", "Persistence");
        QCOMPARE(p.box, std::string("/data/dir/persistence.vbox"));
        QCOMPARE(p.compaction, std::string("/data/dir/persistence.vboxc"));
        QCOMPARE(p.lock, std::string("/data/dir/persistence.lock"));
        QCOMPARE(BoxPaths::forFile("/x/settings.dat").lock, std::string("/x/settings.dat.lock"));
        QCOMPARE(BoxPaths::forFile("/x/persistence.vbox").lock, std::string("/x/persistence.lock"));
    }

    void workedExampleByteForByte()
    {
        // An existing file of no bytes counts as an empty box, not as a damaged one.
        QVERIFY(writeFile(paths().box, {}));
        auto box = openBox();
        QCOMPARE(box->length(), std::size_t(0));
        box->put(std::string("theme"), BoxValue("dark"));
        box->close();

        const Bytes file = readFile(paths().box);
        // 4 length + 1 key type + 1 key length + 5 for "theme" + 16 vector + 16 ciphertext + 4
        // checksum = 47. The length field counts the whole frame, itself and the checksum
        // included, so the file starts with 0x2F.
        QCOMPARE(file.size(), std::size_t(47));
        const Bytes head = {0x2F, 0x00, 0x00, 0x00, 0x01, 0x05, 0x74, 0x68, 0x65, 0x6D, 0x65};
        QVERIFY(std::equal(head.begin(), head.end(), file.begin()));

        const Bytes key = testKey();
        // The checksum covers the 43 bytes before it and starts from a seed made from the key.
        // That seed is what lets an open with the wrong key fail at the first frame, before
        // anything is decrypted.
        QCOMPARE(u32(file, 43), std::uint32_t(crc32(keyCrc(key), file.data(), 43)));

        const Bytes plain = aesDecryptRaw(key, file.data() + 11, file.data() + 27, 16);
        // Type 4, then the length 4 as four bytes, then "dark": 9 bytes in all. Padding fills the
        // block of 16 with seven bytes of value 7.
        const Bytes expected = {0x04, 0x04, 0x00, 0x00, 0x00, 0x64, 0x61, 0x72,
                                0x6B, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07};
        QCOMPARE(plain, expected);
    }

    void everyFrameGetsAFreshVector()
    {
        auto box = openBox();
        box->put(std::string("theme"), BoxValue("dark"));
        box->put(std::string("theme"), BoxValue("dark"));
        box->close();
        const Bytes file = readFile(paths().box);
        QCOMPARE(file.size(), std::size_t(94));
        // The second frame starts at 47, so its vector lies at 58. With a repeated vector, equal
        // values under one key would give equal ciphertext and show in the file that a setting had
        // not changed.
        QVERIFY(!std::equal(file.begin() + 11, file.begin() + 27, file.begin() + 47 + 11));
    }

    void scalarSettingsTakeThirtyTwoByteRegions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("bool") << 0;
        QTest::newRow("integer") << 1;
        QTest::newRow("real") << 2;
    }

    // A bool takes 2 bytes with its type, an integer or a real 9, since both are stored as 8-byte
    // reals. Each is padded to one block of 16, and the vector adds 16 more. The file size thus
    // does not tell the three kinds apart.
    void scalarSettingsTakeThirtyTwoByteRegions()
    {
        QFETCH(int, kind);
        const BoxValue value = kind == 0   ? BoxValue(true)
                               : kind == 1 ? BoxValue(std::int64_t(120))
                                           : BoxValue(100.0);
        auto box = openBox();
        box->put(std::string("k"), value);
        box->close();
        // 4 + key (1, 1, "k") + 32 + 4
        QCOMPARE(readFile(paths().box).size(), std::size_t(43));
    }

    void tailCutMidFrame()
    {
        const auto offsets = writeThree();
        // The cut falls at 86 + 43 / 2 = 107, in the middle of the third frame.
        const std::uint64_t cut = offsets[2] + (offsets[3] - offsets[2]) / 2;
        QVERIFY(QFile::resize(QString::fromStdString(paths().box), qint64(cut)));

        auto box = openBox();
        QCOMPARE(box->length(), std::size_t(2));
        QCOMPARE(box->get(std::string("b")), std::optional<BoxValue>(BoxValue("value of b")));
        QVERIFY(!box->contains(std::string("c")));
        // Opening has to shorten the file as well as the offset. If the torn bytes stayed, the
        // next frame would not follow the last valid one and the following open would stop before
        // it.
        QCOMPARE(box->endOffset(), offsets[2]);
        QVERIFY(logged("Recovering corrupted box."));
        QCOMPARE(readFile(paths().box).size(), std::size_t(offsets[2]));
        // Nothing readable was lost, so nothing is kept.
        QCOMPARE(int(box->recovery().kind), int(BoxRecovery::Kind::CutTornEnd));
        QVERIFY(keptCopies().isEmpty());

        // The next frame follows the last valid one.
        box->put(std::string("c"), BoxValue("again"));
        box->close();
        QCOMPARE(openBox()->get(std::string("c")), std::optional<BoxValue>(BoxValue("again")));
    }

    void flippedByteLosesThatFrameAndAllAfter_data()
    {
        // Positions count from the start of the second frame: length 0 to 3, key type 4, key
        // length 5, key 6, vector 7 to 22, ciphertext 23 to 38, checksum 39 to 42. The value -1
        // stands for the last byte of the checksum.
        QTest::addColumn<int>("position"); // inside the second frame
        QTest::newRow("length field") << 0;
        QTest::newRow("key type") << 4;
        QTest::newRow("key text") << 6;
        QTest::newRow("vector") << 10;
        QTest::newRow("ciphertext") << 30;
        QTest::newRow("crc") << -1;
    }

    void flippedByteLosesThatFrameAndAllAfter()
    {
        QFETCH(int, position);
        const auto offsets = writeThree();
        Bytes file = readFile(paths().box);
        const std::size_t at = position >= 0 ? offsets[1] + std::size_t(position) : offsets[2] - 1;
        // Flips one bit. In the length field it turns 43 into 59, so the frame seems to reach into
        // the third one, and the checksum read from there does not match.
        file[at] ^= 0x10;
        QVERIFY(writeFile(paths().box, file));

        auto box = openBox();
        // Frames have no marker to search for, so the start of the next frame is known only from a
        // valid length before it. Reading stops at the first bad frame, and "c" is lost to the box
        // although its bytes are intact.
        QCOMPARE(box->keys(), std::vector<BoxKey>{std::string("a")});
        QCOMPARE(readFile(paths().box).size(), std::size_t(offsets[1]));
        QVERIFY(logged("Recovering corrupted box."));

        // The intact third frame is cut off too, so the whole file was kept first, beside the box.
        QCOMPARE(int(box->recovery().kind), int(BoxRecovery::Kind::CopiedAndCut));
        const QStringList copies = keptCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().toStdString(), box->recovery().savedTo);
        QVERIFY(copies.first().startsWith(QString::fromStdString(paths().box) + QStringLiteral(".damaged-")));
        // The copy must hold the file as it was before the cut, damage included, so that the third
        // frame can still be recovered from it.
        QCOMPARE(readFile(box->recovery().savedTo), file);
        QCOMPARE(modeOf(box->recovery().savedTo), 0600);
        QVERIFY(logged("Kept a copy of the damaged box at " + box->recovery().savedTo + "."));

        // A second copy the same second gets a name of its own.
        box->close();
        QVERIFY(writeFile(paths().box, file));
        auto again = openBox();
        QCOMPARE(keptCopies().size(), 2);
        QCOMPARE(readFile(again->recovery().savedTo), file);
    }

    // Without a single valid frame there is nothing to cut back to: truncating would wipe a file
    // that may be fine under its own key. The box therefore renames the file and starts an empty
    // one.
    void anotherKeyMovesTheBoxAside()
    {
        const auto offsets = writeThree();
        const Bytes before = readFile(paths().box);
        auto box = openBox(1);
        QCOMPARE(box->length(), std::size_t(0));
        QCOMPARE(readFile(paths().box).size(), std::size_t(0));
        QCOMPARE(int(box->recovery().kind), int(BoxRecovery::Kind::MovedAside));
        QCOMPARE(box->recovery().reason, std::string("The file is not a settings box for this key."));
        QVERIFY(QString::fromStdString(box->recovery().savedTo)
                    .startsWith(QString::fromStdString(paths().box) + QStringLiteral(".unreadable-")));
        QCOMPARE(readFile(box->recovery().savedTo), before);
        QVERIFY(loggedStartingWith("Moved the unreadable box to " + box->recovery().savedTo + ": "));
        // The new box works, and the old one still opens with its own key.
        box->put(std::string("fresh"), BoxValue(true));
        box->close();
        // The moved file no longer ends in .vbox, so it is opened by its full path. Refuse makes a
        // failure throw here instead of moving the file a second time.
        auto old = SettingsBox::open(BoxPaths::forFile(keptCopies().first().toStdString()), cipher(0),
                                     SettingsBox::ForeignFile::Refuse);
        QCOMPARE(old->length(), std::size_t(3));
        QCOMPARE(old->endOffset(), offsets[3]);
    }

    void unreadableFrameMovesTheBoxAside()
    {
        // A frame whose checksum holds but whose value type no version writes.
        const Bytes key = testKey();
        // The checksum is valid, so this is not treated as damage to be cut off. The error only
        // appears when the decrypted value is decoded, and its text becomes the reason of the
        // recovery.
        const Bytes frame = rawFrame("t", encryptedRegion(key, {13, 0}), keyCrc(key));
        QVERIFY(writeFile(paths().box, frame));
        auto box = openBox();
        QCOMPARE(box->length(), std::size_t(0));
        QCOMPARE(int(box->recovery().kind), int(BoxRecovery::Kind::MovedAside));
        QCOMPARE(box->recovery().reason, std::string("Unknown value type 13."));
        QCOMPARE(readFile(box->recovery().savedTo), frame);
        QCOMPARE(modeOf(box->recovery().savedTo), 0600);
    }

    // read() must work on a file that its caller does not own, so it takes no part in recovery: no
    // cutting, no copy, no lock file, no rename and no log line. It reports the first bad offset
    // in damagedAt instead.
    void readingChangesNothing()
    {
        // A damaged frame in the middle: the reader stops there and says where, the file stays as it is.
        const auto offsets = writeThree();
        Bytes file = readFile(paths().box);
        // Byte 30 of the second frame lies in its ciphertext. The snapshot then holds only "a",
        // and damagedAt is 43, the start of the bad frame and not the flipped byte.
        file[offsets[1] + 30] ^= 0x10;
        QVERIFY(writeFile(paths().box, file));
        auto c = cipher();
        const BoxSnapshot snapshot = SettingsBox::read(paths(), c.get());
        QCOMPARE(snapshot.values.size(), std::size_t(1));
        QCOMPARE(snapshot.values.at(std::string("a")), BoxValue("value of a"));
        QCOMPARE(snapshot.damagedAt, std::optional<std::uint64_t>(offsets[1]));
        QCOMPARE(snapshot.file, paths().box);
        QCOMPARE(readFile(paths().box), file);
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
        QVERIFY(keptCopies().isEmpty());
        QVERIFY(m_log.empty());

        // A foreign file is refused, unchanged.
        auto other = cipher(1);
        QVERIFY_THROWS_EXCEPTION(BoxError, SettingsBox::read(paths(), other.get()));
        QCOMPARE(readFile(paths().box), file);

        // A lone compaction file is read where it lies; nothing is renamed or created.
        QVERIFY(
            QFile::rename(QString::fromStdString(paths().box), QString::fromStdString(paths().compaction)));
        // The damage is still in the renamed file, so again only the frame before it is read.
        QCOMPARE(SettingsBox::read(paths(), c.get()).values.size(), std::size_t(1));
        QVERIFY(!QFile::exists(QString::fromStdString(paths().box)));

        // A missing box reads empty and is not created.
        const BoxPaths nowhere = BoxPaths::forName(dir() + "/missing", "persistence");
        QVERIFY(SettingsBox::read(nowhere, c.get()).values.empty());
        QVERIFY(!QDir(QString::fromStdString(dir() + "/missing")).exists());
    }

    void filesAreForTheOwnerOnly()
    {
        // Whatever the umask lets through, the box, its lock, compaction result and copies are 0600 and
        // the directories made for them 0700.
        const mode_t previous = ::umask(022);
        const std::string nested = dir() + "/made/here";
        auto box = SettingsBox::open(nested, "persistence", cipher());
        const BoxPaths p = box->paths();
        box->put(std::string("a"), BoxValue(1));
        QCOMPARE(modeOf(p.box), 0600);
        QCOMPARE(modeOf(p.lock), 0600);
        QCOMPARE(modeOf(dir() + "/made"), 0700);
        QCOMPARE(modeOf(nested), 0700);
        // Compaction puts a new file in the place of the box, so the mode has to be set on that
        // file too and is checked again.
        forceCompaction(*box);
        QCOMPARE(modeOf(p.box), 0600);
        box->close();

        // A box left readable by an older version is restricted when opened.
        QVERIFY(::chmod(p.box.c_str(), 0644) == 0);
        SettingsBox::open(nested, "persistence", cipher())->close();
        QCOMPARE(modeOf(p.box), 0600);
        ::umask(previous);
    }

    void linkedBoxStaysALink()
    {
        // The box in the documents directory is a link to a file kept elsewhere.
        const std::string realDir = dir() + "/real";
        QVERIFY(QDir().mkpath(QString::fromStdString(realDir)));
        const std::string real = realDir + "/settings.vbox";
        QVERIFY(writeFile(real, {}));
        QVERIFY(::symlink(real.c_str(), paths().box.c_str()) == 0);

        auto box = openBox();
        // The link is resolved before the other names are derived, so the lock lies beside the
        // real file. Otherwise two links to one file would lead to two locks, and two processes
        // could write to it together.
        QCOMPARE(box->paths().box, real);
        QCOMPARE(box->paths().lock, realDir + "/settings.lock");
        QVERIFY(QFile::exists(QString::fromStdString(realDir + "/settings.lock")));
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
        // The real file is the same box, whichever name opens it.
        QCOMPARE(SettingsBox::open(BoxPaths::forFile(real), cipher()).get(), box.get());

        box->put(std::string("kept"), BoxValue("through the link"));
        // Compaction ends by renaming a file over the box. Done on the link's own path, that would
        // replace the link with a regular file and leave the real one out of date.
        forceCompaction(*box);
        box->close();
        QVERIFY(QFileInfo(QString::fromStdString(paths().box)).isSymLink());
        QVERIFY(!QFile::exists(QString::fromStdString(paths().compaction)));
        auto c = cipher();
        QCOMPARE(SettingsBox::read(BoxPaths::forFile(real), c.get()).values.at(std::string("kept")),
                 BoxValue("through the link"));

        // A link whose target does not exist yet: the box is made at the target.
        QVERIFY(QFile::remove(QString::fromStdString(real)));
        openBox()->put(std::string("new"), BoxValue(1));
        QVERIFY(QFileInfo(QString::fromStdString(paths().box)).isSymLink());
        QVERIFY(QFile::exists(QString::fromStdString(real)));
    }

    void filesOfOthersAreNeverEmptiedOrDeleted()
    {
        // A lock and a compaction file name that the user had already taken for files of their own.
        const Bytes notes = {'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'};
        QVERIFY(writeFile(paths().lock, notes));
        // The box file has to exist here. With only a compaction file present, opening would try
        // to restore the box from it, which is a different case.
        QVERIFY(writeFile(paths().box, {}));
        QVERIFY(writeFile(paths().compaction, notes));
        auto box = openBox();
        QCOMPARE(readFile(paths().lock), notes);
        QCOMPARE(readFile(paths().compaction), notes);
        // Compaction cannot use the name; the box goes on without it and says so once.
        box->put(std::string("a"), BoxValue(1));
        for (int n = 0; n < 70; ++n)
            box->put(std::string("churn"), BoxValue(std::int64_t(n)));
        // The first of the 70 writes creates the key and the other 69 each leave a dead frame. The
        // limit of 60 is passed from the 61st overwrite on, yet the count keeps growing and the
        // warning appears once, not at each further write.
        QCOMPARE(box->deadFrames(), std::size_t(69));
        QCOMPARE(std::count_if(
                     m_log.begin(), m_log.end(),
                     [](const std::string &line) { return line.rfind("Could not compact box", 0) == 0; }),
                 std::ptrdiff_t(1));
        box->close();
        // close() normally deletes the lock file, but not one that has contents, since the box
        // itself does not write into it.
        QCOMPARE(readFile(paths().lock), notes);
        QCOMPARE(readFile(paths().compaction), notes);
        QCOMPARE(openBox()->get(std::string("churn")), std::optional<BoxValue>(BoxValue(std::int64_t(69))));
    }

    void lockLeftByACrashIsRemovedAtClose()
    {
        // The child is a separate process because a crash cannot be played in this one. The parent
        // has no box open at the fork, so the two share no handle.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Ends without closing, as a killed process would.
            auto box = openBox();
            box->put(std::string("a"), BoxValue(1));
            // _exit ends the process without running destructors, so the box is not closed. The
            // system drops the child's lock, but the lock file stays and so does the frame already
            // written.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(QFile::exists(QString::fromStdString(paths().lock)));
        auto box = openBox();
        // A leftover lock file does not mean that the box is in use: what counts is the lock held
        // on it, so this open succeeds.
        QCOMPARE(box->get(std::string("a")), std::optional<BoxValue>(BoxValue(1)));
        box->close();
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
    }

    void writesReachTheDiskInTheBackground()
    {
        auto box = openBox();
        // syncedEnd says how far the file is known to be on the disk. put() does not wait for
        // that, so the test has to poll until it reaches endOffset.
        QCOMPARE(box->syncedEnd(), std::uint64_t(0));
        box->put(std::string("a"), BoxValue(1));
        box->put(std::string("b"), BoxValue(2));
        QTRY_COMPARE_WITH_TIMEOUT(box->syncedEnd(), box->endOffset(), 30000);
        // A second round shows that the background work starts again after it has once caught up.
        box->put(std::string("c"), BoxValue(3));
        QTRY_COMPARE_WITH_TIMEOUT(box->syncedEnd(), box->endOffset(), 30000);
        box->close();
        QCOMPARE(openBox()->length(), std::size_t(3));
    }

    void foreignFileCanBeRefusedInstead()
    {
        writeThree();
        const Bytes before = readFile(paths().box);
        try {
            SettingsBox::open(paths(), cipher(1), SettingsBox::ForeignFile::Refuse);
            QFAIL("the open should fail");
        } catch (const BoxError &e) {
            QCOMPARE(std::string(e.what()), std::string("The file is not a settings box for this key."));
        }
        QCOMPARE(readFile(paths().box), before);
        // The failed open had to take the lock to read the file, and must not leave it behind.
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
        // A damaged end is still cut off: only a file without one valid frame is refused.
        Bytes torn = before;
        // Losing 3 bytes breaks the checksum of the third frame, while the two before it prove
        // that the file belongs to this key.
        torn.resize(torn.size() - 3);
        QVERIFY(writeFile(paths().box, torn));
        auto box = SettingsBox::open(paths(), cipher(), SettingsBox::ForeignFile::Refuse);
        QCOMPARE(box->length(), std::size_t(2));
    }

    void leftoverCompactionFileIsDiscarded()
    {
        const auto offsets = writeThree();
        // An interrupted compaction: the live frames copied in part.
        const Bytes frames = readFile(paths().box);
        // The first frame and 5 bytes of the second, 48 bytes in all. As long as the box file
        // exists it is the complete one, so the partial file is dropped without its frames being
        // merged. Unlike the notes in filesOfOthersAreNeverEmptiedOrDeleted, this file starts with
        // a valid frame of the box.
        QVERIFY(writeFile(paths().compaction,
                          Bytes(frames.begin(), frames.begin() + std::ptrdiff_t(offsets[1] + 5))));
        auto box = openBox();
        QCOMPARE(box->length(), std::size_t(3));
        QVERIFY(!QFile::exists(QString::fromStdString(paths().compaction)));
        QCOMPARE(box->endOffset(), offsets[3]);
    }

    void onlyACompactionFileIsRestored()
    {
        writeThree();
        // Leaves the state in which the box is gone and only the compaction file, holding the live
        // frames, is there. Starting with an empty box would then lose them, so the file is
        // renamed back.
        QVERIFY(
            QFile::rename(QString::fromStdString(paths().box), QString::fromStdString(paths().compaction)));
        auto box = openBox();
        QVERIFY(logged("Restoring compacted file."));
        QCOMPARE(box->length(), std::size_t(3));
        QCOMPARE(box->get(std::string("c")), std::optional<BoxValue>(BoxValue("value of c")));
        QVERIFY(QFile::exists(QString::fromStdString(paths().box)));
        QVERIFY(!QFile::exists(QString::fromStdString(paths().compaction)));
    }

    void missingDirectoryAndFileAreCreated()
    {
        // Neither of the two directory levels exists yet.
        const std::string nested = dir() + "/a/b";
        auto box = SettingsBox::open(nested, "persistence", cipher());
        QVERIFY(QFile::exists(QString::fromStdString(nested + "/persistence.vbox")));
        QVERIFY(QFile::exists(QString::fromStdString(nested + "/persistence.lock")));
        box->close();
        QVERIFY(!QFile::exists(QString::fromStdString(nested + "/persistence.lock")));
    }

    void openingAnOpenBoxReturnsTheSameHandle()
    {
        auto first = openBox();
        // Another spelling of the name and a new cipher object still lead to the same file, and so
        // to the same handle. Two handles would each append at an end offset of their own and
        // overwrite one another's frames.
        auto second = SettingsBox::open(dir(), "persistence", cipher());
        QCOMPARE(first.get(), second.get());
        first->close();
        auto third = openBox();
        // first still keeps the closed box alive, so its address cannot be reused and different
        // pointers really mean different boxes.
        QVERIFY(third.get() != first.get());
    }

    void secondProcessCannotOpen()
    {
        // Another process is needed because an open in this one would simply return the existing
        // handle. The returned lambda copies the shared pointer, which keeps the box open in the
        // child until it is released.
        testsupport::HeldInChild holder([this] {
            auto box = openBox();
            box->put(std::string("holder"), BoxValue(true));
            return [box] { box->close(); };
        });
        QVERIFY(holder.holding());

        bool locked = false;
        try {
            openBox();
        } catch (const BoxError &e) {
            locked = e.kind() == BoxError::Kind::Locked;
            // The message has to contain the system's own text for a lock that is already held, so
            // that a user can tell this from other failures.
            QVERIFY2(std::string(e.what()).find(std::strerror(EWOULDBLOCK)) != std::string::npos, e.what());
        }
        QVERIFY(locked);
        // The failed open touched nothing: the holder's lock file is still in place.
        QVERIFY(QFile::exists(QString::fromStdString(paths().lock)));
        // A reader is kept out too: the holder's last frame may be half written.
        auto c = cipher();
        QVERIFY_THROWS_EXCEPTION(BoxError, SettingsBox::read(paths(), c.get()));

        QVERIFY(holder.release());
        auto box = openBox();
        QCOMPARE(box->get(std::string("holder")), std::optional<BoxValue>(BoxValue(true)));
    }

    void sixtyFirstOverwriteCompacts()
    {
        auto box = openBox();
        for (int i = 0; i < 20; ++i)
            box->put("key-" + std::to_string(i), BoxValue(std::int64_t(i)));
        // Overwrite keys 7, 3, 11, ... so that the last-write order differs from the first-write order.
        std::vector<std::string> lastWriteOrder;
        for (int i = 0; i < 20; ++i)
            lastWriteOrder.push_back("key-" + std::to_string(i));
        // The step of 7 shares no factor with 20, so 20 steps in a row visit each key once: 7, 14,
        // 1, 8 and so on. The 61 overwrites go round three times and end with key-7 again.
        for (int n = 1; n <= 61; ++n) {
            const std::string key = "key-" + std::to_string((n * 7) % 20);
            box->put(key, BoxValue(std::int64_t(1000 + n)));
            // Mirrors the file: an overwritten key leaves its old place and goes to the end, as
            // its newest frame does.
            lastWriteOrder.erase(std::find(lastWriteOrder.begin(), lastWriteOrder.end(), key));
            lastWriteOrder.push_back(key);
            if (n == 60) {
                // Exactly 60 dead frames do not compact yet; the rule is more than 60. The file
                // then holds 20 first writes and 60 overwrites, 80 frames.
                QCOMPARE(box->deadFrames(), std::size_t(60));
                auto c = cipher();
                QCOMPARE(frameKeys(readFile(paths().box), c.get()).size(), std::size_t(80));
            }
        }
        QCOMPARE(box->deadFrames(), std::size_t(0));
        QCOMPARE(box->length(), std::size_t(20));

        auto c = cipher();
        const Bytes file = readFile(paths().box);
        // Compaction copies the live frames in the order they have in the file and not in key
        // order.
        QCOMPARE(frameKeys(file, c.get()), lastWriteOrder);
        QCOMPARE(box->endOffset(), std::uint64_t(file.size()));
        QVERIFY(!QFile::exists(QString::fromStdString(paths().compaction)));

        // Values survive, and the box keeps appending after the compacted frames.
        box->put(std::string("key-0"), BoxValue(std::int64_t(-1)));
        box->close();
        auto again = openBox();
        QCOMPARE(again->length(), std::size_t(20));
        // The one dead frame is the compacted copy of key-0, replaced by the write just before the
        // close.
        QCOMPARE(again->deadFrames(), std::size_t(1));
        QCOMPARE(again->get(std::string("key-0")), std::optional<BoxValue>(BoxValue(std::int64_t(-1))));
        // key-1 is written where n * 7 leaves 1 when divided by 20, at n = 3, 23 and 43, so its
        // last value is 1043.
        QCOMPARE(again->get(std::string("key-1")),
                 std::optional<BoxValue>(BoxValue(std::int64_t(1000 + 43))));
    }

    void deadFramesAreCountedAtOpen()
    {
        auto box = openBox();
        box->put(std::string("x"), BoxValue(1));
        box->put(std::string("x"), BoxValue(2));
        box->put(std::string("y"), BoxValue(3));
        box->remove(std::string("y"));
        box->remove(std::string("never-written"));
        // One for the overwritten "x" and one for the removed "y". The deletion frame is not
        // counted itself, and removing a key that was not there adds nothing. The count is worked
        // out anew from the file at open and has to agree, or the time of compaction would depend
        // on restarts.
        QCOMPARE(box->deadFrames(), std::size_t(2));
        box->close();
        auto again = openBox();
        QCOMPARE(again->deadFrames(), std::size_t(2));
        QCOMPARE(again->keys(), std::vector<BoxKey>{std::string("x")});
        again->compact();
        QCOMPARE(again->deadFrames(), std::size_t(0));
        auto c = cipher();
        // Once the value of "y" is gone from the file its deletion frame has nothing left to hide,
        // so compaction drops both.
        QCOMPARE(frameKeys(readFile(paths().box), c.get()), std::vector<std::string>{"x"});
    }

    void keyOf255BytesIsStored()
    {
        std::string key;
        // The limit is on bytes, not characters, because the key length is a single byte in the
        // frame. These 85 characters fill it exactly, and one more byte has to be refused rather
        // than wrap round to a length of 0.
        for (int i = 0; i < 85; ++i)
            key += "\xE2\x82\xAC"; // three bytes each
        QCOMPARE(key.size(), std::size_t(255));
        auto box = openBox();
        box->put(key, BoxValue("long"));
        const std::string tooLong = key + "x";
        QVERIFY_THROWS_EXCEPTION(BoxError, box->put(tooLong, BoxValue("x")));
        QVERIFY(!box->contains(tooLong));
        box->close();

        const Bytes file = readFile(paths().box);
        QCOMPARE(int(file[5]), 255);
        QCOMPARE(openBox()->get(key), std::optional<BoxValue>(BoxValue("long")));
    }

    void integerBeyond2Pow53ComesBackRounded()
    {
        // Integers are stored as 8-byte reals, which hold whole numbers exactly up to 2^53. The
        // value 9007199254740993 lies between two reals and becomes 9007199254740992.
        const std::int64_t big = (std::int64_t(1) << 53) + 1;
        const std::optional<BoxValue> rounded = BoxValue(std::int64_t(1) << 53);
        auto box = openBox();
        box->put(std::string("n"), BoxValue(big));
        // The rounded value is returned even before the box is closed, so a program does not see
        // one number now and another after a restart.
        QCOMPARE(box->get(std::string("n")), rounded);
        box->close();
        QCOMPARE(openBox()->get(std::string("n")), rounded);
    }

    void unknownValueTypeFailsByNumber_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("12 encrypted") << 12 << true;
        QTest::newRow("13 encrypted") << 13 << true;
        QTest::newRow("15 plain") << 15 << false;
        QTest::newRow("19 plain") << 19 << false;
        QTest::newRow("255 encrypted") << 255 << true;
    }

    void unknownValueTypeFailsByNumber()
    {
        QFETCH(int, type);
        QFETCH(bool, encrypted);
        const Bytes plain = {std::uint8_t(type), 0, 0, 0, 0};
        const Bytes key = testKey();
        // A box without a cipher starts its checksum from 0, one with a cipher from the key's CRC.
        // The right seed is needed in both cases, or the file would be refused as foreign before
        // its type byte is looked at.
        const Bytes frame =
            encrypted ? rawFrame("t", encryptedRegion(key, plain), keyCrc(key)) : rawFrame("t", plain, 0);
        QVERIFY(writeFile(paths().box, frame));
        try {
            SettingsBox::open(paths(), encrypted ? cipher() : nullptr, SettingsBox::ForeignFile::Refuse);
            QFAIL("the open should fail");
        } catch (const BoxError &e) {
            QCOMPARE(std::string(e.what()), "Unknown value type " + std::to_string(type) + ".");
        }
        // A failed open releases the lock, and the file is left as it was.
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
        QCOMPARE(readFile(paths().box), frame);
    }

    void badPadBlockFailsTheOpen_data()
    {
        QTest::addColumn<int>("lastByte");
        QTest::addColumn<int>("beforeLast");
        // The last byte says how many padding bytes there are: 17 is more than a block, 0 is not
        // allowed because padding is added even to full blocks, and 2 requires the byte before it
        // to be 2 as well.
        QTest::newRow("pad 17") << 17 << 17;
        QTest::newRow("pad 0") << 0 << 0;
        QTest::newRow("pad 2, one byte wrong") << 2 << 9;
    }

    void badPadBlockFailsTheOpen()
    {
        QFETCH(int, lastByte);
        QFETCH(int, beforeLast);
        // The block starts as a readable bool and is filled up to exactly 16 bytes, so the padding
        // is the only thing wrong with it. It is encrypted without further padding and gets a
        // valid checksum, which brings the open as far as the padding check.
        Bytes block = {0x03, 0x01};
        block.resize(14, 0x01);
        block.push_back(std::uint8_t(beforeLast));
        block.push_back(std::uint8_t(lastByte));
        const Bytes key = testKey();
        const Bytes iv(16, 0x11);
        Bytes region = iv;
        const Bytes body = aesEncryptRaw(key, iv, block);
        region.insert(region.end(), body.begin(), body.end());
        QVERIFY(writeFile(paths().box, rawFrame("p", region, keyCrc(key))));
        try {
            SettingsBox::open(paths(), cipher(), SettingsBox::ForeignFile::Refuse);
            QFAIL("the open should fail");
        } catch (const BoxError &e) {
            QCOMPARE(std::string(e.what()), std::string("Invalid or corrupted pad block"));
        }
    }

    void unsupportedKeyTypeFailsTheOpen()
    {
        // The key type is 2, while the value, a plain bool, and the checksum from seed 0 are
        // valid, so the key type is the only reason to fail.
        QVERIFY(writeFile(paths().box, rawFrame("k", {3, 1}, 0, 2)));
        try {
            SettingsBox::open(paths(), nullptr, SettingsBox::ForeignFile::Refuse);
            QFAIL("the open should fail");
        } catch (const BoxError &e) {
            QCOMPARE(std::string(e.what()), std::string("Unsupported key type. Frame might be corrupted."));
        }
    }

    void wrongKeySizeIsRejected()
    {
        try {
            BoxCipher c(Bytes(31, 1));
            QFAIL("a 31-byte key should be rejected");
        } catch (const BoxError &e) {
            QCOMPARE(std::string(e.what()),
                     std::string("The encryption key has to be a 32 byte (256 bit) array."));
        }
    }

    void closedBoxRefusesEverything()
    {
        auto box = openBox();
        box->put(std::string("a"), BoxValue(1));
        box->close();
        QVERIFY(!box->isOpen());
        QVERIFY(!QFile::exists(QString::fromStdString(paths().lock)));
        const std::string closed = "Box has already been closed.";
        // Turns the outcome of an operation into a text. An operation that wrongly succeeds gives
        // "no error", which then shows up in the comparison.
        auto message = [](auto &&operation) -> std::string {
            try {
                operation();
            } catch (const BoxError &e) {
                return e.what();
            }
            return "no error";
        };
        QCOMPARE(message([&] { box->get(std::string("a")); }), closed);
        QCOMPARE(message([&] { box->put(std::string("a"), BoxValue(2)); }), closed);
        QCOMPARE(message([&] { box->remove(std::string("a")); }), closed);
        QCOMPARE(message([&] { box->keys(); }), closed);
        QCOMPARE(message([&] { box->compact(); }), closed);
        box->close(); // closing again does nothing
    }

    void putAllAppendsAllFramesInOrder()
    {
        auto box = openBox();
        // A key given twice in one call is written twice. The later value wins and the earlier
        // frame is dead at once, just as with two separate calls.
        box->putAll({{std::string("z"), BoxValue(1)},
                     {std::uint32_t(7), BoxValue(2)},
                     {std::string("z"), BoxValue(3)}});
        QCOMPARE(box->get(std::string("z")), std::optional<BoxValue>(BoxValue(3)));
        QCOMPARE(box->deadFrames(), std::size_t(1));
        // Integer keys sort before text keys.
        QCOMPARE(box->keys(), (std::vector<BoxKey>{std::uint32_t(7), std::string("z")}));
        box->close();
        auto c = cipher();
        // The file keeps the order of the call, while keys() sorts. The integer key 7 appears here
        // as the text "7".
        QCOMPARE(frameKeys(readFile(paths().box), c.get()), (std::vector<std::string>{"z", "7", "z"}));
        QCOMPARE(openBox()->get(std::string("z")), std::optional<BoxValue>(BoxValue(3)));
    }

    void failedAppendIsUndoneAndCutBack()
    {
        auto box = openBox();
        box->put(std::string("kept"), BoxValue("before"));
        const std::uint64_t end = box->endOffset();

        // Let the file grow by only a few bytes: the big frame is written in part, then refused.
        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit limited = old;
        // Leaves room for 20 more bytes, far fewer than the frame for 1000 characters needs.
        limited.rlim_cur = rlim_t(end + 20);
        // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored the write fails with an error instead, and the box can report it.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        bool failed = false;
        try {
            box->put(std::string("kept"), BoxValue(std::string(1000, 'x')));
        } catch (const BoxError &e) {
            failed = e.kind() == BoxError::Kind::Io;
        }
        // The limit holds for the whole process, so it is lifted before the outcome is checked: a
        // failing check leaves the function at once, and later tests could not write their files.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(failed);

        QCOMPARE(box->get(std::string("kept")), std::optional<BoxValue>(BoxValue("before")));
        // The old frame of "kept" is still the valid one, so it must not be counted as dead
        // because of a write that did not happen.
        QCOMPARE(box->deadFrames(), std::size_t(0));
        QCOMPARE(box->endOffset(), end);
        QCOMPARE(readFile(paths().box).size(), std::size_t(end));

        box->put(std::string("next"), BoxValue("after"));
        box->close();
        auto again = openBox();
        // Shows that the partial frame was removed when the write failed. Had it only been skipped
        // in memory, the next frame would follow broken bytes and this open would have to cut it
        // off.
        QVERIFY(!logged("Recovering corrupted box."));
        QCOMPARE(again->get(std::string("kept")), std::optional<BoxValue>(BoxValue("before")));
        QCOMPARE(again->get(std::string("next")), std::optional<BoxValue>(BoxValue("after")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsBox)
#include "tst_settingsbox.moc"
