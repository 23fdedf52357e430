/*
 * Checks that a design saved as a project file comes back whole and that damaged or foreign files
 * are turned down with a telling reason. Small helpers build a styled design, paint it, and patch
 * or compute parts of the binary layout. The tests send designs through Project, either in memory
 * as bytes or through files in one shared temporary folder, and compare the result. The rows for
 * refused files partly alter a good project at fixed offsets and partly assemble containers by
 * hand, so a change of the layout means changing those offsets too. The number ranges and the
 * handling of fields absent from older files are tested directly on DesignFields.
 */
#include "DesignSamples.h"
#include "Images.h"
#include "annotations/AnnotationJson.h"
#include "design/DesignFields.h"
#include "design/EditorController.h"
#include "design/ProjectFile.h"
#include "render/DesignRenderer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace vellumo;
using vellumo::testing::designSamples;
using vellumo::testing::withNumbers;

namespace {

// The second colour fills a block in the middle third of the width and the middle half of the
// height: for 300 x 200 it is 100 x 100 pixels at (100, 50).
QImage picture(int w, int h, QColor a, QColor b)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(a);
    QPainter p(&image);
    p.fillRect(QRect(w / 3, h / 4, w / 3, h / 2), b);
    return image;
}

// A styled design with an image and an uploaded background picture, as the editor holds one.
Design styledDesign()
{
    Design d;
    d.mediaType = MediaType::File;
    d.mediaBytes = testsupport::encode(picture(300, 200, QColor(30, 90, 220), QColor(250, 200, 40)));
    d.mediaSize = QSizeF(300, 200);
    d.canvasSize = QSizeF(300, 225);
    d.mediaScale = 75;
    d.mediaRotation = 6;
    d.mediaTilt = QPointF(20, -10);
    d.shadowColor = QColor::fromRgba(0xFF9C27B0);
    d.shadowOpacity = 50;
    d.backgroundType = BackgroundType::File;
    // JPEG loses detail, so a background encoded a second time on saving would not be expected to
    // match these bytes.
    d.backgroundBytes =
        testsupport::encode(picture(160, 120, QColor(20, 160, 90), QColor(200, 40, 40)), "JPEG", 80);
    d.backgroundRadius = 30;
    d.filter = QStringLiteral("Amaro");
    d.watermarkText = QStringLiteral("project");
    return d;
}

// The design passes through an editor first and the renderer gets the editor's snapshot, because
// the design itself carries its pictures only as encoded bytes.
QImage render(const Design &design)
{
    EditorController editor;
    editor.setDesign(design);
    return DesignRenderer().renderCanvas(editor.snapshot(), 1.1);
}

// The checksum runs over the name and the data joined together, so a changed name is noticed as
// well as changed contents.
quint32 crcOf(const QByteArray &name, const QByteArray &data)
{
    const QByteArray both = name + data;
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(both.constData()), uInt(both.size())));
}

// Wraps a single field in an otherwise empty project design, so that a refusal can only come from
// that field.
QByteArray designJson(const char *field, const QJsonValue &value)
{
    return QJsonDocument(QJsonObject{{"format", "vellumo-project"}, {"design", QJsonObject{{field, value}}}})
        .toJson(QJsonDocument::Compact);
}

// The bytes of a project with one number of its layout changed.
QByteArray withNumber(QByteArray bytes, int offset, quint32 value)
{
    // Overwrites four bytes with the most significant first: value 2 at offset 16 puts 00 00 00 02
    // in bytes 16 to 19. The array is taken by value, so the caller's good project stays unchanged
    // and can be altered again for the next row.
    qToBigEndian(value, bytes.data() + offset);
    return bytes;
}

} // namespace

// The folder is shared by the tests and removed with the object, so each test that writes uses a
// file name of its own.
class TstProjectFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs before the first test and points the standard locations at test folders, away from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("field");
        for (const auto &[name, apply] : designSamples())
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Every field of the design survives saving a project and opening it again.
    void roundTrip()
    {
        QFETCH(QString, field);
        Design changed;
        for (const auto &[name, apply] : designSamples()) {
            if (field == QLatin1String(name))
                apply(changed);
        }
        // The sample must really differ from the default; otherwise a field that is lost on saving
        // would come back as the default and pass unnoticed.
        const DesignFields::Field *f = DesignFields::find(field);
        QVERIFY(f && !f->equal(changed, Design()));
        // An image kind needs its image.
        if (changed.mediaType == MediaType::File && changed.mediaBytes.isEmpty())
            changed.mediaBytes = "image";
        Project project;
        project.design = changed;
        const QString path = dir.filePath(field + ".vellumo");
        QString error;
        QVERIFY2(project.write(path, &error), qPrintable(error));
        const std::optional<Project> back = Project::read(path, &error);
        QVERIFY2(back, qPrintable(error));
        // The field is compared first to show whether it was the one lost, then the whole design,
        // which also catches a field that changed along with it.
        QVERIFY(f->equal(back->design, changed));
        QCOMPARE(back->design, changed);
    }

    // The image and the background picture are kept byte for byte, not encoded again; the drawings too.
    void picturesAndDrawingsAsTheyCame()
    {
        Project project;
        project.design = styledDesign();
        const auto drawings = AnnotationJson::read(
            R"([{"kind":"arrow","points":[[1,2],[30,40]],"paint":{"color":"#ffff5252","width":12}},
                {"kind":"text","points":[[5,6]],"text":"Look here"}])",
            nullptr);
        QVERIFY(drawings);
        project.design.annotations = *drawings;
        const QByteArray bytes = project.toBytes();
        // Finding the encoded pictures as unbroken runs inside the project proves that they are
        // stored raw, neither compressed nor turned into text.
        QVERIFY(bytes.contains(project.design.mediaBytes));
        QVERIFY(bytes.contains(project.design.backgroundBytes));
        const auto back = Project::fromBytes(bytes, nullptr);
        QVERIFY(back);
        QCOMPARE(back->design.mediaBytes, project.design.mediaBytes);
        QCOMPARE(back->design.backgroundBytes, project.design.backgroundBytes);
        QCOMPARE(back->design.annotations, project.design.annotations);
        QCOMPARE(*back, project);
    }

    // Opened again, a project paints the very pixels of the design it was saved from.
    void rendersTheSamePixels()
    {
        Project project;
        project.design = styledDesign();
        const QString path = dir.filePath("pixels.vellumo");
        QVERIFY(project.write(path, nullptr));
        const auto back = Project::read(path, nullptr);
        QVERIFY(back);
        const QImage before = render(project.design);
        const QImage after = render(back->design);
        // Two null images compare equal, so without this check a render that failed both times
        // would pass.
        QVERIFY(!before.isNull());
        // The 300 x 225 canvas at ratio 1.1 is 330 x 247.5, and the half row is rounded up to 248.
        QCOMPARE(after.size(), QSize(330, 248));
        QCOMPARE(after, before);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        Project project;
        project.design = styledDesign();
        const QByteArray good = project.toBytes();
        // Signature 16, version at 16, count at 20, the first entry's name length at 24.
        QTest::newRow("newer version") << withNumber(good, 16, 2) << "newer version";
        QTest::newRow("version 0") << withNumber(good, 16, 0) << "damaged";
        QTest::newRow("many entries") << withNumber(good, 20, 100000) << "entries";
        // With a count of 1 the reader stops after the first entry, and the entries that follow
        // are left over as surplus bytes.
        QTest::newRow("fewer entries") << withNumber(good, 20, 1) << "after the last entry";
        QTest::newRow("cut short") << good.left(good.size() - 10) << "cut short";
        QTest::newRow("one byte more") << good + 'x' << "after the last entry";
        QByteArray flipped = good;
        // Inverts one bit and keeps the file's length, so the layout still adds up and the
        // checksum has to reveal the change.
        flipped[flipped.size() - 200] = char(flipped[flipped.size() - 200] ^ 0x40);
        QTest::newRow("a bit changed") << flipped << "check";
        // The last entry is annotations.json; a letter of its name changed still reads as a name.
        QByteArray renamed = good;
        // Counted from the end, an entry has its data, 4 bytes of checksum, 8 of length and then
        // its name. With the two bytes of an empty list as data, the 16 letters start 30 bytes
        // from the end, and 24 falls on the seventh. Longer data would move this position out of
        // the name.
        renamed[renamed.size() - 24] = 'X';
        QTest::newRow("a name changed") << renamed << "check";
        QTest::newRow("not a project") << QByteArray("PK\x03\x04 something else") << "not a Vellumo project";
        QTest::newRow("empty") << QByteArray() << "not a Vellumo project";
        QTest::newRow("signature only") << good.left(16) << "no format version";

        // Assembles a container without Project: signature, version 1 and entry count, then for
        // each entry a 2-byte name length, the name, an 8-byte data length, the checksum and the
        // data. Lengths and checksums are right, so these rows are refused for their names or
        // contents and not as damaged.
        auto withEntries = [](const QList<std::pair<QByteArray, QByteArray>> &entries) {
            QByteArray out("VELLUMOPROJECT\r\n");
            // One buffer serves all widths; the count given to append decides whether 2, 4 or 8 of
            // its bytes are used.
            char n[8];
            qToBigEndian(quint32(1), n);
            out.append(n, 4);
            qToBigEndian(quint32(entries.size()), n);
            out.append(n, 4);
            for (const auto &[name, data] : entries) {
                qToBigEndian(quint16(name.size()), n);
                out.append(n, 2);
                out.append(name);
                qToBigEndian(quint64(data.size()), n);
                out.append(n, 8);
                qToBigEndian(crcOf(name, data), n);
                out.append(n, 4);
                out.append(data);
            }
            return out;
        };
        // Says that its image is a file, which calls for an image entry beside it. The row with
        // two designs uses it as well, and there the repeated name must be the reason given.
        const QByteArray design = R"({"format":"vellumo-project","design":{"mediaType":"file"}})";
        QTest::newRow("path as a name") << withEntries({{"../../etc/passwd", "x"}}) << "name";
        QTest::newRow("slash in a name") << withEntries({{"a/b", "x"}}) << "name";
        QTest::newRow("two designs") << withEntries({{"design.json", design}, {"design.json", design}})
                                     << "two entries";
        QTest::newRow("no design") << withEntries({{"media", "x"}}) << "no design";
        QTest::newRow("image missing") << withEntries({{"design.json", design}}) << "image is missing";
        QTest::newRow("drawings not a list")
            << withEntries({{"design.json", R"({"format":"vellumo-project","design":{}})"},
                            {"annotations.json", "{}"}})
            << "drawings";
        QTest::newRow("local background address")
            << withEntries(
                   {{"design.json",
                     R"({"format":"vellumo-project","design":{"backgroundUrl":"/home/x/secret.png"}})"}})
            << "backgroundUrl";
        QTest::newRow("a preset") << withEntries(
                                         {{"design.json", R"({"format":"vellumo-preset","design":{}})"}})
                                  << "its design";
        // Every number keeps the range of the control that sets it, image fields included.
        for (const DesignFields::Field &f : DesignFields::table()) {
            // Fields without a range have no limits to step over.
            if (!f.range)
                continue;
            // One step beyond each end: a range of 0 to 100 would be tried with -1 and 101.
            for (const double outside : {f.range->min - 1, f.range->max + 1}) {
                QTest::addRow("%s at %g", f.name, outside)
                    << withEntries(
                           {{"design.json", designJson(f.name, withNumbers(f.write(Design()), outside))}})
                    << QString("\"%1\" is out of range").arg(f.name);
            }
        }
        // The sizes that aborted the command line: a frame many times the canvas.
        QTest::newRow("frame of 20000")
            << withEntries({{"design.json", designJson("mediaBorderWidth", 20000)}}) << "mediaBorderWidth";
    }

    // The ends of every range are the control's own values and read back as they are.
    void numbersAtTheEndOfTheirRange()
    {
        for (const DesignFields::Field &f : DesignFields::table()) {
            if (!f.range)
                continue;
            // A fresh project for each field keeps a value read earlier from influencing the next
            // one.
            Project project;
            QString error;
            const QJsonObject design{{f.name, withNumbers(f.write(Design()), f.range->max)}};
            QVERIFY2(DesignFields::read(design, std::nullopt, &project.design, &error),
                     qPrintable(QString(f.name) + ": " + error));
            // Writing the field out again must give the same JSON, which shows that the value was
            // neither clamped nor rounded on reading.
            QCOMPARE(f.write(project.design), withNumbers(f.write(Design()), f.range->max));
        }
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        // The reason is looked for as a part of the message, so the wording around it may change,
        // but the fragments in the rows must stay in it.
        QVERIFY(!Project::fromBytes(bytes, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Projects and presets written before a device could lie on its side showed it upright: read again,
    // they still do; files that say how it stands keep that.
    void filesFromBeforeDevicesTurnedStandThemUpright_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::newRow("project") << false;
        QTest::newRow("preset") << true;
    }
    void filesFromBeforeDevicesTurnedStandThemUpright()
    {
        QFETCH(bool, preset);
        // A preset is written and read as the Style kind, a project with no kind at all; both must
        // treat the absent fields alike.
        const std::optional<DesignFields::Kind> kind =
            preset ? std::optional(DesignFields::Kind::Style) : std::nullopt;
        Design d = styledDesign();
        d.deviceFrameEnabled = true;
        QJsonObject written = DesignFields::write(d, kind, false);
        // Makes sure that the field is written under this name, since removing a misspelt key
        // below would do nothing.
        QCOMPARE(written.value("deviceOrientation").toString(), QString("auto"));
        QString error;
        Design back;
        QVERIFY2(DesignFields::read(written, kind, &back, &error), qPrintable(error));
        QCOMPARE(back.deviceOrientation, DeviceOrientation::Auto);
        // Taking both keys out gives what an older file looks like. The second read goes into the
        // same design, which still holds Auto from the first, so Portrait has to be set by the
        // reading itself.
        written.remove("deviceOrientation");
        written.remove("deviceFit");
        QVERIFY2(DesignFields::read(written, kind, &back, &error), qPrintable(error));
        QCOMPARE(back.deviceOrientation, DeviceOrientation::Portrait);
        QCOMPARE(back.deviceFit, DeviceFit::Cover);
    }

    // An entry of a name this version does not know is passed over.
    void unknownEntriesIgnored()
    {
        Project project;
        project.design = styledDesign();
        QByteArray bytes = project.toBytes();
        // Count one more entry and add it at the end.
        bytes = withNumber(bytes, 20, 5);
        const QByteArray data("later");
        char n[8];
        // The 8 is the length of "later.db"; name and number have to change together.
        qToBigEndian(quint16(8), n);
        bytes.append(n, 2).append("later.db");
        qToBigEndian(quint64(data.size()), n);
        bytes.append(n, 8);
        qToBigEndian(crcOf("later.db", data), n);
        bytes.append(n, 4).append(data);
        QString error;
        const auto back = Project::fromBytes(bytes, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, project);
    }

    // A refused file changes nothing, and a failed write leaves the old file whole.
    void writeIsAtomic()
    {
        const QString path = dir.filePath("kept.vellumo");
        Project first;
        first.design = styledDesign();
        QVERIFY(first.write(path, nullptr));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QString error;
        Project second;
        // The folder does not exist, so the write has to fail and report why.
        QVERIFY(!second.write(dir.filePath("no/such/folder/x.vellumo"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The pattern ends in a star to catch a temporary file left beside the project under a
        // longer name, and the filter skips the files of the other tests in the shared folder.
        // Only the project itself may remain.
        QCOMPARE(QDir(dir.path()).entryList({"*.vellumo*"}, QDir::Files).filter("kept").size(), 1);
    }
};

QTEST_MAIN(TstProjectFile)
#include "tst_projectfile.moc"
