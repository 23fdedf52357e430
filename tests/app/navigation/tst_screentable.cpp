// The declared table of screens and panels against the QML module as built: every entry has its file, or
// is marked as not built yet and really has none; every name that a route, a tab, a side-menu section or
// a QML file asks for is in the table.

#include "app/navigation/AppPages.h"
#include "app/navigation/ScreenTable.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngineExtensionPlugin>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

using namespace vellumo;

namespace {

// Every QML file of the module, by its path inside the module.
QStringList moduleFiles()
{
    QStringList files;
    QDirIterator it(ScreenTable::moduleRoot, {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(ScreenTable::moduleRoot.size()));
    files.sort();
    return files;
}

} // namespace

class TstScreenTable : public QObject {
    Q_OBJECT

private slots:
    void theModuleIsThere()
    {
        // Without the module's resources every check below would pass on nothing.
        QVERIFY(moduleFiles().contains(QStringLiteral("shell/MainScreen.qml")));
    }

    void everyEntryHasItsFileOrIsMarkedNotBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        for (const ScreenTable::Component &component : ScreenTable::components())
            QTest::newRow(qPrintable(component.name)) << component.name << component.file;
    }
    void everyEntryHasItsFileOrIsMarkedNotBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString fileName = name + QStringLiteral(".qml");
        if (!file.isEmpty()) {
            QVERIFY2(QFile::exists(ScreenTable::moduleRoot + file),
                     qPrintable(file + " is not in the module"));
            QCOMPARE(QFileInfo(file).fileName(), fileName);
            return;
        }
        // Marked as not built yet: a file that exists after all would never be shown.
        for (const QString &existing : moduleFiles())
            QVERIFY2(QFileInfo(existing).fileName() != fileName,
                     qPrintable(existing + " exists: list it in the table as built"));
    }

    void namesAreUnique()
    {
        QSet<QString> names;
        for (const ScreenTable::Component &component : ScreenTable::components()) {
            QVERIFY2(!names.contains(component.name), qPrintable(component.name));
            names.insert(component.name);
        }
    }

    void everyNameAskedForIsListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("askedBy");
        for (const AppPages::Route &route : AppPages::routes())
            QTest::addRow("route %s", qPrintable(route.name)) << route.screen << route.name;
        QTest::newRow("unknown route") << AppPages::unknown().screen << AppPages::unknown().name;
        for (const ScreenTable::Tab &tab : ScreenTable::tabs())
            QTest::addRow("tab %s", qPrintable(tab.labelKey)) << tab.panel << tab.labelKey;
        for (const ScreenTable::DrawerSection &section : ScreenTable::drawerSections())
            QTest::addRow("section %s", qPrintable(section.id)) << section.panel << section.id;
        // The names QML files ask for by hand, as Navigator.componentUrl("Name").
        const QRegularExpression byName(QStringLiteral("componentUrl\\(\\s*\"([^\"]*)\"\\s*\\)"));
        for (const QString &file : moduleFiles()) {
            QFile source(ScreenTable::moduleRoot + file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(source.readAll());
            for (const QRegularExpressionMatch &match : byName.globalMatch(text))
                QTest::addRow("%s asks for %s", qPrintable(file), qPrintable(match.captured(1)))
                    << match.captured(1) << file;
        }
    }
    void everyNameAskedForIsListed()
    {
        QFETCH(QString, name);
        QFETCH(QString, askedBy);
        QVERIFY2(ScreenTable::find(name),
                 qPrintable(askedBy + " names " + name + ", which the table does not list"));
    }
};

QTEST_MAIN(TstScreenTable)
#include "tst_screentable.moc"
