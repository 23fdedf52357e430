// The metadata records: the formatted version, the JSON forms in their documented key order, and the Linux
// device record from os-release and the machine id.

#include "persistence/Globals.h"
#include "persistence/HiveMetadata.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumo;

// Sets the records' fields by hand or builds them from small files written here, so the expected
// texts do not depend on the machine. The exception is the last test, which gathers the real
// record through Globals.
class TestMetadata : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Returns the full path, or an empty text if the file could not be written completely. An
    // unwritten file then shows up as missing fields in the test that uses it.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

private slots:
    void formattedVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.0.1+40") << "2.0.1"
                                  << "40"
                                  << "v2.0.1+40";
        // Empty parts leave the fixed characters "v" and "+" in place; nothing is dropped.
        QTest::newRow("empty") << ""
                               << ""
                               << "v+";
    }

    void formattedVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, expected);
        HiveMetadataApp app;
        app.version = version;
        app.buildNumber = build;
        QCOMPARE(app.formattedVersion(), expected);
    }

    void jsonKeepsTheDocumentedOrder()
    {
        HiveMetadata metadata;
        metadata.app = HiveMetadataApp{QStringLiteral("Vellumo"), QStringLiteral("vellumo"),
                                       QStringLiteral("1.0.0"), QStringLiteral("7")};
        metadata.device.platform = QStringLiteral("Linux");
        // The last argument of QTime is 6 milliseconds, which must be padded to three digits:
        // 05.006 and not 05.6.
        metadata.createdTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
        metadata.updatedTime = metadata.createdTime;
        const QByteArray text = metadata.toJsonText();
        // Compared as bytes because the order of keys is the point. A QJsonObject sorts its keys,
        // so it would put "app" before "device" and could not show the order.
        QCOMPARE(
            text,
            QByteArray("{\"device\":{\"id\":\"\",\"name\":\"\",\"model\":\"\",\"platform\":\"Linux\","
                       "\"osVersion\":\"\",\"info\":null},"
                       "\"app\":{\"appName\":\"Vellumo\",\"packageName\":\"vellumo\",\"version\":\"1.0.0\","
                       "\"buildNumber\":\"7\"},"
                       "\"createdTime\":\"2026-01-02T03:04:05.006Z\",\"updatedTime\":\"2026-01-02T03:04:05."
                       "006Z\"}"));
        // The text and the object say the same.
        QCOMPARE(QJsonDocument::fromJson(text).object(), metadata.toJson());
    }

    void osReleaseIsUnquoted()
    {
        // Covers double quotes, single quotes, no quotes and escaped quotes inside a value, along
        // with lines that hold no field.
        const QVariantMap fields = HiveMetadataDevice::parseOsRelease(
            QStringLiteral("# comment\nNAME=\"Debian GNU/Linux\"\nVERSION_ID='12'\nID=debian\n"
                           "PRETTY_NAME=\"Say \\\"hi\\\"\"\n\nnot a line\n"));
        QCOMPARE(fields.value("NAME").toString(), QStringLiteral("Debian GNU/Linux"));
        QCOMPARE(fields.value("VERSION_ID").toString(), QStringLiteral("12"));
        QCOMPARE(fields.value("ID").toString(), QStringLiteral("debian"));
        QCOMPARE(fields.value("PRETTY_NAME").toString(), QStringLiteral("Say \"hi\""));
        // Four fields from seven lines: the comment, the empty line and the line without "=" must
        // leave no entry behind.
        QCOMPARE(fields.size(), 4);
    }

    void linuxDevice()
    {
        const QString osRelease =
            writeFile(QStringLiteral("os-release"),
                      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                      "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\n"
                      "ID=debian\nID_LIKE=\"ubuntu debian\"\n");
        // The line break at the end is part of the file, as in a real machine-id, and must not be
        // taken into the identifier.
        const QString machineIdFile =
            writeFile(QStringLiteral("machine-id"), "0123456789abcdef0123456789abcdef\n");
        const HiveMetadataDevice device = HiveMetadataDevice::forLinux(osRelease, machineIdFile);

        QCOMPARE(device.platform, QStringLiteral("Linux"));
        // Comes from VERSION and not from VERSION_ID, which would give just "12".
        QCOMPARE(device.osVersion, QStringLiteral("12 (bookworm)"));
        QCOMPARE(device.name, QString());
        QCOMPARE(device.model, QString());
        QVERIFY(device.info);
        const QVariantMap &info = *device.info;
        // Eight keys have a value and three, buildId, variant and variantId, are null because the
        // file lacks them. A null value and a missing key look the same to isNull(), so it is this
        // count that shows the keys are kept.
        QCOMPARE(info.size(), 11);
        QCOMPARE(info.value("name").toString(), QStringLiteral("Debian GNU/Linux"));
        QCOMPARE(info.value("version").toString(), QStringLiteral("12 (bookworm)"));
        QCOMPARE(info.value("id").toString(), QStringLiteral("debian"));
        // ID_LIKE is one text with spaces between the names and becomes a list in the same order.
        QCOMPARE(info.value("idLike").toStringList(), QStringList({"ubuntu", "debian"}));
        QCOMPARE(info.value("versionCodename").toString(), QStringLiteral("bookworm"));
        QCOMPARE(info.value("versionId").toString(), QStringLiteral("12"));
        QCOMPARE(info.value("prettyName").toString(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
        QVERIFY(info.value("buildId").isNull());
        QVERIFY(info.value("variant").isNull());
        QVERIFY(info.value("variantId").isNull());

        // The identifier is derived from the machine id, never the machine id itself.
        QCOMPARE(info.value("machineId").toString(), device.id);
        // 32 lower-case hex digits without dashes, 12 + 1 + 3 + 1 + 15. The fixed "4" and the
        // digit from 8, 9, a or b sit where a version 4 UUID has its version and variant.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$"))
                    .match(device.id)
                    .hasMatch());
        QVERIFY(device.id != QStringLiteral("0123456789abcdef0123456789abcdef"));
        // The same id in capitals must give the same result, so a different spelling does not make
        // a new device.
        QCOMPARE(HiveMetadataDevice::appSpecificMachineId(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")),
                 device.id);
        // A constant result would pass the checks above; a second machine id shows that the input
        // counts.
        QVERIFY(HiveMetadataDevice::appSpecificMachineId(
                    QStringLiteral("fedcba9876543210fedcba9876543210")) != device.id);
    }

    // Neither file exists, yet the record is built and its info map is present, with a null
    // machine id beside the empty device id.
    void missingLinuxFilesGiveEmptyTexts()
    {
        const HiveMetadataDevice device = HiveMetadataDevice::forLinux(
            m_dir.filePath(QStringLiteral("none")), m_dir.filePath(QStringLiteral("none")));
        QCOMPARE(device.osVersion, QString());
        QCOMPARE(device.id, QString());
        QVERIFY(device.info->value("machineId").isNull());
        // A text that is no machine id gives an empty identifier and is not turned into one that
        // only looks valid.
        QCOMPARE(HiveMetadataDevice::appSpecificMachineId(QStringLiteral("not-a-machine-id")), QString());
    }

    void windowsDevice_data()
    {
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("osVersion");
        QTest::newRow("Windows 10") << 19045 << "Windows 10 Pro 22H2";
        // Windows 11 begins with build 22000 but may still give its product name as Windows 10, so
        // the build number decides and the 10 in the name is replaced.
        QTest::newRow("Windows 11 reports 10") << 22000 << "Windows 11 Pro 22H2";
    }

    void windowsDevice()
    {
        QFETCH(int, build);
        QFETCH(QString, osVersion);
        // The braces around the identifier are taken off: {ABC-123} becomes ABC-123.
        const HiveMetadataDevice device =
            HiveMetadataDevice::forWindows(QStringLiteral("Windows 10 Pro"), QStringLiteral("22H2"), build,
                                           QStringLiteral("{ABC-123}"), QStringLiteral("PC"));
        QCOMPARE(device.osVersion, osVersion);
        QCOMPARE(device.id, QStringLiteral("ABC-123"));
        QCOMPARE(device.name, QStringLiteral("PC"));
        QCOMPARE(device.model, QString());
        // The info map belongs to the Linux record; here it stays unset and is not an empty map.
        QVERIFY(!device.info);
    }

    void globalsGatherTheRecordOnce()
    {
        // The record is global to the process, so it is cleared first; otherwise one left from
        // earlier would make the check after init() pass by itself.
        Globals::setMetadata(std::nullopt);
        QVERIFY(!Globals::metadata());
        // Taken before init(), as the lower bound for the creation time checked at the end.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        Globals::init();
        QVERIFY(Globals::metadata());
        const HiveMetadata &metadata = *Globals::metadata();
        QCOMPARE(metadata.device.platform, QStringLiteral("Linux"));
        QVERIFY(!metadata.app.version.isEmpty());
        QCOMPARE(metadata.app.packageName, QStringLiteral("vellumo"));
        // A new record has not been updated yet, so both times must come from one reading of the
        // clock. Two readings could differ by a millisecond.
        QCOMPARE(metadata.createdTime, metadata.updatedTime);
        QCOMPARE(metadata.createdTime.timeSpec(), Qt::UTC);
        // One millisecond of slack for rounding between the two time values.
        QVERIFY(metadata.createdTime >= before.addMSecs(-1));
    }
};

QTEST_GUILESS_MAIN(TestMetadata)
#include "tst_metadata.moc"
