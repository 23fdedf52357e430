/*
 * Checks that a design's style survives being turned into a preset, written as JSON, read back and
 * applied to another design, and that damaged or out-of-range files are refused with a reason. The
 * field table drives much of it: tests loop over its rows and take changed values from the shared
 * samples, so a new field needs a row and a sample before these tests pass. Slots ending in _data
 * supply rows to the slot of the same name. Tests that touch files work in a temporary folder of
 * their own, so they share no state on disk.
 */
#include "DesignSamples.h"
#include "design/DesignFields.h"
#include "design/EditorController.h"
#include "design/Preset.h"
#include "design/PresetStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vellumo;
using vellumo::testing::designSamples;
using vellumo::testing::withNumbers;

namespace {

// A file that can't be opened gives an empty array, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // The file is flushed and closed when f goes out of scope, so the bytes are on disk once the
    // function returns. A failed QVERIFY leaves only this helper; the calling test runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A design with every field away from its default.
Design everythingChanged()
{
    Design d;
    // The samples are applied one after another to the same design, so their changes add up. That
    // each sample really differs from the default is checked in presetRoundTrip.
    for (const auto &[name, apply] : designSamples())
        apply(d);
    return d;
}

// A set, because the tests care which files exist and not in what order the folder lists them.
// Subfolders are left out.
QSet<QString> fileNames(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

class TstPresets : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. Test mode moves the standard writable locations away from
    // the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A design field is a property of the editor; every one of them has a row in the field table (and
    // so is written to presets and projects), and the table names nothing else.
    void tableCoversEveryDesignProperty()
    {
        EditorController editor;
        const QMetaObject *meta = editor.metaObject();
        QSet<QString> properties;
        // Starting at propertyOffset() skips what the base classes declare, such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            // A read-only property is taken as computed from others and needs no row. The two
            // gradients are the exception: they are read-only here but still belong in the table.
            // Wrapping the literal in QByteArray compares the text; two bare char pointers would
            // compare addresses.
            const bool derived = !p.isWritable() && p.name() != QByteArray("linearGradient") &&
                                 p.name() != QByteArray("radialGradient");
            if (p.hasNotifySignal() && !derived)
                properties.insert(QString::fromLatin1(p.name()));
        }
        QSet<QString> table;
        for (const DesignFields::Field &f : DesignFields::table())
            table.insert(QString::fromLatin1(f.name));
        // The difference is taken both ways: the first finds a row without a property, the second
        // a property without a row.
        QCOMPARE(table - properties, QSet<QString>());
        QCOMPARE(properties - table, QSet<QString>());
    }

    void everyFieldHasASample()
    {
        // Keeps the samples in step with the table. A field without one would get no row in
        // presetRoundTrip and stay at its default in everythingChanged().
        QSet<QString> samples, table;
        for (const auto &[name, apply] : designSamples())
            samples.insert(QString::fromLatin1(name));
        for (const DesignFields::Field &f : DesignFields::table())
            table.insert(QString::fromLatin1(f.name));
        QCOMPARE(samples, table);
    }

    void presetRoundTrip_data()
    {
        QTest::addColumn<QString>("field");
        for (const auto &[name, apply] : designSamples())
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Each style field survives saving a preset to a file and reading it back; the image's own fields
    // are not in a preset at all.
    void presetRoundTrip()
    {
        QFETCH(QString, field);
        const DesignFields::Field *f = DesignFields::find(field);
        QVERIFY(f);
        Design changed;
        // Only the sample of the field under test is applied; the rest of the design stays at its
        // defaults.
        for (const auto &[name, apply] : designSamples()) {
            if (field == QLatin1String(name))
                apply(changed);
        }
        // Without this a field lost on the way would go unnoticed, since the default read back
        // would equal the value saved.
        QVERIFY2(!f->equal(changed, Design()), "the sample must differ from the default");

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.json"));
        QString error;
        QVERIFY(PresetStore::writeFile(Preset::fromDesign(QStringLiteral("P"), changed, std::nullopt), path,
                                       &error));
        const std::optional<Preset> back = PresetStore::readFile(path, &error);
        QVERIFY2(back, qPrintable(error));
        // Looks at the raw JSON, because the reader fills a missing field with its default and so
        // can't show whether the field was written.
        const bool inPreset = QJsonDocument::fromJson(readAll(path))["design"].toObject().contains(field);
        if (f->kind == DesignFields::Kind::Style) {
            QVERIFY(inPreset);
            QVERIFY(f->equal(back->style, changed));
        } else {
            QVERIFY(!inPreset);
            QVERIFY(f->equal(back->style, Design()));
        }
    }

    // Applying a preset takes every style field from it and keeps the target's image.
    void applyKeepsTheImage()
    {
        const Design styled = everythingChanged();
        const Preset preset = Preset::fromDesign(QStringLiteral("P"), styled, std::nullopt);
        Design target;
        target.mediaType = MediaType::File;
        target.mediaBytes = QByteArray("other image");
        target.mediaSize = QSizeF(800, 600);
        target.mediaQuarterTurns = 1;
        const Design applied = preset.applyTo(target, std::nullopt);
        for (const DesignFields::Field &f : DesignFields::table()) {
            // An image field the target leaves at its default is checked too: styled holds a
            // changed value there, so one carried over by the preset would show.
            const Design &expected = f.kind == DesignFields::Kind::Style ? styled : target;
            QVERIFY2(f.equal(applied, expected), f.name);
        }
    }

    void canvas_data()
    {
        QTest::addColumn<QSizeF>("savedImage");
        QTest::addColumn<QSizeF>("savedCanvas");
        QTest::addColumn<QSizeF>("newImage");
        QTest::addColumn<QSizeF>("expected");
        // As wide as the image: the ratio goes on the next image's width, as an import sizes it.
        QTest::newRow("4:3 of the image")
            << QSizeF(1920, 1080) << QSizeF(1920, 1440) << QSizeF(1000, 500) << QSizeF(1000, 750);
        // The image width has a fraction, 1501.7, and the canvas has the whole part, 1501. That
        // must still count as being as wide as the image, so the new canvas takes the new width of
        // 1500 and not the old 1501.
        QTest::newRow("16:9 of the image") << QSizeF(1501.7, 900) << QSizeF(1501, 844.3125)
                                           << QSizeF(1500, 200) << QSizeF(1500, 1500 / (1501 / 844.3125));
        // A size of its own (a social-media size) stays that size.
        QTest::newRow("absolute") << QSizeF(1920, 1080) << QSizeF(1080, 1350) << QSizeF(640, 480)
                                  << QSizeF(1080, 1350);
    }

    void canvas()
    {
        QFETCH(QSizeF, savedImage);
        QFETCH(QSizeF, savedCanvas);
        QFETCH(QSizeF, newImage);
        QFETCH(QSizeF, expected);
        Design saved;
        saved.mediaType = MediaType::File;
        saved.mediaBytes = "x";
        saved.mediaSize = savedImage;
        saved.canvasSize = savedCanvas;
        QString error;
        // Going through JSON shows that whatever ties the canvas to the image's width is kept in
        // the file and not just in memory.
        const auto back = Preset::fromJson(Preset::fromDesign("P", saved, std::nullopt).toJson(), &error);
        QVERIFY(back);
        Design next;
        next.mediaType = MediaType::File;
        next.mediaBytes = "y";
        next.mediaSize = newImage;
        QCOMPARE(back->applyTo(next, std::nullopt).canvasSize, expected);
    }

    // A frame colour that was the image's own edge colour becomes the next image's; one chosen by the
    // user stays.
    void borderColor_data()
    {
        QTest::addColumn<QColor>("saved");
        QTest::addColumn<QColor>("expected");
        // The saved colour equals the edge colour canvas() leaves out but borderColor() passes to
        // fromDesign, so the result is the edge colour passed to applyTo. The second row differs
        // from both and comes back unchanged.
        QTest::newRow("the image's") << QColor::fromRgba(0xFF112233) << QColor::fromRgba(0xFFAABBCC);
        QTest::newRow("chosen") << QColor::fromRgba(0xFF00FF00) << QColor::fromRgba(0xFF00FF00);
    }

    void borderColor()
    {
        QFETCH(QColor, saved);
        QFETCH(QColor, expected);
        Design d;
        d.mediaBorderColor = saved;
        const Preset p = Preset::fromDesign("P", d, QColor::fromRgba(0xFF112233));
        const auto back = Preset::fromJson(p.toJson(), nullptr);
        QVERIFY(back);
        QCOMPARE(back->applyTo(Design(), QColor::fromRgba(0xFFAABBCC)).mediaBorderColor, expected);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // Each bad file is made from this valid one by a single change, so a refusal can be put
        // down to that change.
        const QByteArray good = Preset::fromDesign("P", everythingChanged(), std::nullopt).toJson();
        auto edited = [&](auto change) {
            // Parsed afresh on each call, so one row's change doesn't reach the next.
            QJsonObject o = QJsonDocument::fromJson(good).object();
            change(o);
            return QJsonDocument(o).toJson();
        };
        QTest::newRow("newer format") << edited([](QJsonObject &o) { o["version"] = 2; }) << "newer version";
        QTest::newRow("no version") << edited([](QJsonObject &o) { o.remove("version"); }) << "damaged";
        QTest::newRow("version 0") << edited([](QJsonObject &o) { o["version"] = 0; }) << "damaged";
        QTest::newRow("not a preset") << edited([](QJsonObject &o) { o["format"] = "x"; }) << "not a Vellumo";
        QTest::newRow("truncated") << good.left(good.size() / 2) << "damaged JSON";
        QTest::newRow("empty") << QByteArray() << "damaged JSON";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "damaged JSON";
        // A name of spaces alone counts as none, and one of 201 characters is refused with the
        // same reason.
        QTest::newRow("no name") << edited([](QJsonObject &o) { o["name"] = "  "; }) << "no name";
        QTest::newRow("long name") << edited([](QJsonObject &o) { o["name"] = QString(201, 'n'); })
                                   << "no name";
        auto field = [&](const char *key, const QJsonValue &v) {
            return edited([&](QJsonObject &o) {
                // toObject() returns a copy, so the changed object has to be put back under
                // "design" or the edit would be lost.
                QJsonObject d = o["design"].toObject();
                d[key] = v;
                o["design"] = d;
            });
        };
        QTest::newRow("number as text") << field("mediaScale", "80") << "mediaScale";
        QTest::newRow("huge number") << field("shadowBlur", 1e300) << "shadowBlur";
        QTest::newRow("bad colour") << field("shadowColor", "#GG000000") << "shadowColor";
        // QColor itself would accept this three-digit form; a preset doesn't.
        QTest::newRow("short colour") << field("shadowColor", "#FFF") << "shadowColor";
        QTest::newRow("unknown kind") << field("backgroundType", "video") << "backgroundType";
        QTest::newRow("bad base64") << field("backgroundBytes", "***") << "backgroundBytes";
        QTest::newRow("point of three") << field("mediaTilt", QJsonArray{1, 2, 3}) << "mediaTilt";
        QTest::newRow("local file address") << field("backgroundUrl", "/etc/passwd") << "backgroundUrl";
        QTest::newRow("file URL") << field("backgroundUrl", "file:///etc/passwd") << "backgroundUrl";
        QTest::newRow("zero canvas") << field("canvasSize", QJsonArray{0, 100}) << "canvas size";
        QTest::newRow("endless canvas") << field("canvasSize", QJsonArray{1e6, 100}) << "canvas size";
        QJsonArray many;
        // The 65 entries are well-formed colours, so it is the length of the list that is refused.
        for (int i = 0; i < 65; ++i)
            many.append("#FF000000");
        QTest::newRow("long list") << field("gradientColors", many) << "gradientColors";
        // The watermark field keeps 50 characters; the label of a longer text is a picture of any width.
        QTest::newRow("long watermark")
            << field("watermarkText", QString(51, 'w')) << "\"watermarkText\" is longer than 50 characters";
        QTest::newRow("gradient without colours")
            << field("linearGradient", QJsonObject{{"begin", QJsonArray{0, 0}}}) << "linearGradient";
        // Every number keeps the range of the control that sets it: just outside either end is refused.
        for (const DesignFields::Field &f : DesignFields::table()) {
            // A field without a range has no ends to step over, and the image's own fields are not
            // part of a preset.
            if (!f.range || f.kind != DesignFields::Kind::Style)
                continue;
            // One whole unit past each end: a range of 0 to 100 would be tried at -1 and 101.
            for (const double outside : {f.range->min - 1, f.range->max + 1}) {
                const QJsonValue value = withNumbers(f.write(Design()), outside);
                QTest::addRow("%s at %g", f.name, outside)
                    << field(f.name, value) << QString("\"%1\" is out of range").arg(f.name);
            }
        }
    }

    void refused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!Preset::fromJson(json, &error));
        // The row holds just a part of the message, which must name the cause or the field at
        // fault; a refusal for some other reason fails here.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // A missing field (a file written before the field existed) takes the default; unknown keys (of
    // the same format version) are ignored.
    void missingAndUnknownFields()
    {
        QJsonObject o =
            QJsonDocument::fromJson(Preset::fromDesign("P", everythingChanged(), {}).toJson()).object();
        QJsonObject d = o["design"].toObject();
        // The file starts with a changed shadowBlur, so getting the default back shows the value
        // came from the missing key. shadowSpread, left in place, shows the other fields are still
        // read.
        d.remove("shadowBlur");
        d["somethingLater"] = 3;
        o["design"] = d;
        const auto p = Preset::fromJson(QJsonDocument(o).toJson(), nullptr);
        QVERIFY(p);
        QCOMPARE(p->style.shadowBlur, Design().shadowBlur);
        QCOMPARE(p->style.shadowSpread, everythingChanged().shadowSpread);
    }

    // The store is the application's own folder: its files are the owner's only (0600 in 0700); a
    // preset exported to a place the user chose follows the umask there.
    void storeIsTheOwners()
    {
        // The umask belongs to the whole process, so the guard puts it back even when a failed
        // check returns early.
        const mode_t previous = ::umask(022);
        auto restore = qScopeGuard([previous] { ::umask(previous); });
        auto modeOf = [](const QString &path) {
            // The mask drops the file type bits and keeps the permissions. A failed stat gives -1,
            // which matches none of the expected modes.
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QTemporaryDir dir;
        PresetStore store(dir.filePath("presets"));
        QString error;
        QVERIFY2(store.save(Preset::fromDesign("Mine", Design(), {}), &error), qPrintable(error));
        QCOMPARE(modeOf(store.folder()), 0700);
        QCOMPARE(modeOf(store.folder() + "/Mine.json"), 0600);
        const QString exported = dir.filePath("shared.json");
        QVERIFY(store.exportFile("Mine", exported, &error));
        // With a umask of 022 an ordinary new file gets 0666 less 022, which is 0644. The 0600 and
        // 0700 above are tighter than this umask alone would give.
        QCOMPARE(modeOf(exported), 0644);
    }

    void store()
    {
        QTemporaryDir dir;
        PresetStore store(dir.filePath("presets"));
        // The folder hasn't been created by the test; listing it gives no presets.
        QCOMPARE(store.list().size(), 0);
        Design a;
        a.mediaScale = 55;
        QString error;
        QVERIFY2(store.save(Preset::fromDesign("Blue ../../etc/passwd", a, {}), &error), qPrintable(error));
        QVERIFY(store.save(Preset::fromDesign("alpha", Design(), {}), &error));
        // Each dot and slash in the name becomes an underscore, six for "../../" and one more
        // before "passwd", so the file stays inside the folder. The preset keeps its real name and
        // is loaded by it below.
        QCOMPARE(fileNames(store.folder()), (QSet<QString>{"Blue ______etc_passwd.json", "alpha.json"}));
        QCOMPARE(store.list().size(), 2);
        // Neither the order of saving nor plain character codes would put "alpha" before "Blue",
        // as a capital B sorts ahead of a small a.
        QCOMPARE(store.list().at(0).name, QStringLiteral("alpha"));
        QCOMPARE(store.load("Blue ../../etc/passwd", &error)->style.mediaScale, 55.0);

        // Saving under a name that exists replaces it; a name that maps to a taken file gets its own.
        a.mediaScale = 60;
        QVERIFY(store.save(Preset::fromDesign("alpha", a, {}), &error));
        QVERIFY(store.save(Preset::fromDesign("alpha?", a, {}), &error));
        // Three presets and not four: the second "alpha" replaced the first, while "alpha?" is a
        // preset of its own, in alpha_.json.
        QCOMPARE(store.list().size(), 3);
        QCOMPARE(store.load("alpha", &error)->style.mediaScale, 60.0);
        QVERIFY(fileNames(store.folder()).contains("alpha_.json"));

        QVERIFY(store.rename("alpha", "beta", &error));
        QVERIFY(!store.load("alpha", &error));
        QVERIFY(store.load("beta", &error));
        // Unlike save, rename doesn't replace a preset that already has the name.
        QVERIFY(!store.rename("beta", "alpha?", &error));
        QVERIFY(error.contains("exists"));

        const QString exported = dir.filePath("out.json");
        QVERIFY(store.exportFile("beta", exported, &error));
        // "beta" is still in the store, so the import is kept beside it under a numbered name, and
        // that name is returned.
        QCOMPARE(store.importFile(exported, &error), std::optional<QString>("beta (2)"));
        QCOMPARE(store.load("beta (2)", &error)->style, store.load("beta", &error)->style);

        QVERIFY(store.remove("beta", &error));
        QVERIFY(!store.remove("beta", &error));
        // Left are the "Blue" preset, "alpha?" and "beta (2)". The failed second removal took
        // nothing with it.
        QCOMPARE(store.list().size(), 3);
    }

    // Damaged or newer files are refused and change nothing: the folder keeps its files and a damaged
    // one among them is not listed.
    void storeRefusesWithoutChange()
    {
        QTemporaryDir dir;
        PresetStore store(dir.filePath("presets"));
        QString error;
        QVERIFY(store.save(Preset::fromDesign("keep", Design(), {}), &error));
        QJsonObject future =
            QJsonDocument::fromJson(Preset::fromDesign("keep", Design(), {}).toJson()).object();
        // Apart from its version the file is valid and bears the name of the stored preset, so an
        // import that went ahead would show in the folder.
        future["version"] = 99;
        writeAll(dir.filePath("future.json"), QJsonDocument(future).toJson());
        writeAll(dir.filePath("broken.json"), "{\"format\": \"vellumo-preset\", ");
        const QByteArray before = readAll(store.folder() + "/keep.json");
        QVERIFY(!store.importFile(dir.filePath("future.json"), &error));
        QVERIFY2(error.contains("newer version"), qPrintable(error));
        QVERIFY(!store.importFile(dir.filePath("broken.json"), &error));
        QVERIFY(!store.importFile(dir.filePath("missing.json"), &error));
        // The names reveal a file added or left behind by a refused import; the bytes compared
        // next reveal a rewritten keep.json.
        QCOMPARE(fileNames(store.folder()), QSet<QString>{"keep.json"});
        QCOMPARE(readAll(store.folder() + "/keep.json"), before);

        // Copied straight into the folder, past importFile, so that list() itself meets the
        // damaged file.
        QFile::copy(dir.filePath("broken.json"), store.folder() + "/broken.json");
        QCOMPARE(store.list().size(), 1);
    }

    void defaultFolderIsTheConfigDirectory()
    {
        // AppConfigLocation is built from these two names, so they are set before either path is
        // asked for.
        QCoreApplication::setOrganizationName("Vellumo");
        QCoreApplication::setApplicationName("Vellumo");
        QCOMPARE(PresetStore::defaultFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/presets");
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc output is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstPresets)
#include "tst_presets.moc"
