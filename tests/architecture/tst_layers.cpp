// The layers of src/ and the one direction of their dependencies: every `#include "layer/..."` of a
// layer names itself or a layer it may use, and its CMakeLists.txt links exactly the layers it may use
// that its files include. Reads the sources; builds nothing.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Each layer and the layers below it that it may use directly. A layer added to src/ must be added
// here, with its place, before this test passes.
const QHash<QString, QStringList> &allowed()
{
    static const QHash<QString, QStringList> table{
        {"core", {}},
        {"settingsbox", {}},
        // The drawn objects are values the renderer draws; the layer model comes with them.
        {"annotations", {"core"}},
        {"persistence", {"core", "settingsbox"}},
        {"render", {"core", "annotations"}},
        {"design", {"core", "annotations", "render"}},
        {"media", {"core", "annotations", "persistence", "render", "design"}},
        {"services", {"core", "persistence"}},
        {"platform", {"core"}},
        {"app",
         {"core", "settingsbox", "annotations", "persistence", "render", "design", "media", "services",
          "platform"}},
        {"ui",
         {"core", "annotations", "persistence", "render", "design", "media", "services", "platform", "app"}},
        // The executable also links the QML module, which it loads by name and does not include.
        {"main", {"core", "platform", "app", "ui"}},
    };
    return table;
}

// Edges that must never appear, with the reason; the table above must not contain them either.
struct Never {
    const char *from;
    const char *to;
    const char *why;
};
const Never never[] = {
    {"render", "design", "the renderer paints a value, knows no controller"},
    {"render", "media", "the renderer fetches and decodes nothing"},
    {"render", "ui", "the renderer knows no QML"},
    {"design", "media", "the design state does not call its own users"},
    {"design", "app", "lower layers know nothing above them"},
    {"media", "app", "lower layers know nothing above them"},
    {"services", "design", "clients are told what to change"},
    {"services", "media", "siblings do not include each other"},
    {"platform", "design", "platform code is policy-free"},
    {"platform", "media", "platform code is policy-free"},
    {"settingsbox", "core", "the file format has no Qt and no logging of ours"},
    {"persistence", "design", "settings know no design"},
    {"core", "render", "the ground floor uses nothing above it"},
    {"core", "app", "the ground floor uses nothing above it"},
    {"annotations", "render", "the drawn objects are values below the renderer that draws them"},
    {"annotations", "design", "the drawing layer knows no design state"},
};

QString sourceDir()
{
    return QStringLiteral(VELLUMO_SOURCE_DIR);
}

// The layers a layer's files include, each with the first place that does, and the includes that climb
// out of the layer by a relative path.
struct Includes {
    QHash<QString, QString> layers; // layer -> "file:line"
    QStringList relative;
};

Includes includesOf(const QString &layer)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"));
    Includes found;
    const QString root = sourceDir() + QLatin1Char('/') + layer;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString where = QDir(sourceDir()).relativeFilePath(path);
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            const QString place = where + QLatin1Char(':') + QString::number(number);
            if (target.startsWith(QLatin1String("../"))) {
                found.relative << place + QStringLiteral(" includes ") + target;
                continue;
            }
            const QString first = target.section(QLatin1Char('/'), 0, 0);
            if (target.contains(QLatin1Char('/')) && allowed().contains(first) && first != layer &&
                !found.layers.contains(first))
                found.layers.insert(first, place);
        }
    }
    return found;
}

// The layers named in the target_link_libraries calls of the layer's own target.
QSet<QString> linksOf(const QString &layer)
{
    QFile file(sourceDir() + QLatin1Char('/') + layer + QStringLiteral("/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QString target =
        layer == QLatin1String("main") ? QStringLiteral("vellumo") : QStringLiteral("vellumo_") + layer;
    const QRegularExpression call(QStringLiteral("target_link_libraries\\s*\\(\\s*%1\\s([^)]*)\\)")
                                      .arg(QRegularExpression::escape(target)));
    static const QRegularExpression library(QStringLiteral("\\bvellumo_([a-z]+)\\b"));
    QSet<QString> links;
    for (auto calls = call.globalMatch(text); calls.hasNext();) {
        const QString arguments = calls.next().captured(1);
        for (auto names = library.globalMatch(arguments); names.hasNext();) {
            const QString name = names.next().captured(1);
            if (allowed().contains(name))
                links.insert(name);
        }
    }
    return links;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TstLayers : public QObject {
    Q_OBJECT

private slots:
    void everyFolderIsALayer()
    {
        const QStringList folders = QDir(sourceDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        QStringList layers = allowed().keys();
        QCOMPARE(sorted(folders), sorted(layers));
        // The top-level build adds exactly these folders, and names no layer that does not exist.
        QFile file(sourceDir() + QStringLiteral("/CMakeLists.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch list =
            QRegularExpression(QStringLiteral("set\\(VELLUMO_LAYERS\\s([^)]*)\\)")).match(text);
        QVERIFY(list.hasMatch());
        QStringList named =
            list.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        named << QStringLiteral("main");
        QCOMPARE(sorted(named), sorted(layers));
    }

    // The table only points downwards: no cycles, and none of the edges that must never be.
    void tableHasNoCycleAndNoForbiddenEdge()
    {
        for (const Never &rule : never) {
            QVERIFY2(allowed().contains(rule.from) && allowed().contains(rule.to), rule.from);
            QVERIFY2(!allowed().value(rule.from).contains(rule.to),
                     qPrintable(QStringLiteral("%1 -> %2: %3").arg(rule.from, rule.to, rule.why)));
        }
        // Removing layers with nothing left to use, one round at a time, empties the table only if it
        // has no cycle.
        QHash<QString, QStringList> left = allowed();
        while (!left.isEmpty()) {
            QStringList ground;
            for (auto it = left.cbegin(); it != left.cend(); ++it) {
                bool free = true;
                for (const QString &used : it.value())
                    free = free && !left.contains(used);
                if (free)
                    ground << it.key();
            }
            QVERIFY2(!ground.isEmpty(), qPrintable(QStringLiteral("cycle among ") + left.keys().join(", ")));
            for (const QString &layer : ground)
                left.remove(layer);
        }
    }

    void includesPointDownwards_data()
    {
        QTest::addColumn<QString>("layer");
        for (const QString &layer : sorted(allowed().keys()))
            QTest::newRow(qPrintable(layer)) << layer;
    }
    void includesPointDownwards()
    {
        QFETCH(QString, layer);
        const Includes includes = includesOf(layer);
        QStringList wrong = includes.relative;
        for (auto it = includes.layers.cbegin(); it != includes.layers.cend(); ++it) {
            if (allowed().value(layer).contains(it.key()))
                continue;
            QString line = it.value() + QStringLiteral(" includes ") + it.key();
            for (const Never &rule : never) {
                if (layer == QLatin1String(rule.from) && it.key() == QLatin1String(rule.to))
                    line += QStringLiteral(" (never: ") + QLatin1String(rule.why) + QLatin1Char(')');
            }
            wrong << line;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(sorted(wrong).join('\n')));
    }

    // A layer links the layers it includes, itself and not through another layer, and links no layer it
    // may not use.
    void linksMatchIncludes_data() { includesPointDownwards_data(); }
    void linksMatchIncludes()
    {
        QFETCH(QString, layer);
        const QSet<QString> links = linksOf(layer);
        const Includes includes = includesOf(layer);
        QStringList wrong;
        for (auto it = includes.layers.cbegin(); it != includes.layers.cend(); ++it) {
            if (!links.contains(it.key()))
                wrong << QStringLiteral("includes %1 (%2) without linking vellumo_%1")
                             .arg(it.key(), it.value());
        }
        for (const QString &linked : links) {
            if (!allowed().value(layer).contains(linked))
                wrong << QStringLiteral("links vellumo_%1, which it may not use").arg(linked);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(sorted(wrong).join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstLayers)
#include "tst_layers.moc"
