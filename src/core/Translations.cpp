/*
 * Turns a text key into the text of the current language, with English and then the key itself as
 * fallbacks. The JSON tables are read once, on the first lookup that needs them, and are shared
 * read-only by every instance; an instance itself holds just the current code, a revision counter
 * and a store callback. Changing the code raises the revision and emits languageChanged, which
 * makes QML bindings call the lookups again. The free functions at the end go through the shared
 * instance.
 */
#include "Translations.h"

#include "LanguageListModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace vellumo {

namespace {

// Codes may carry a region after "_" (as a platform locale name does); tables are filed under the part
// before it. The table codes themselves use "-" ("zh-TW"), so they are kept whole.
QString languagePart(const QString &code)
{
    return code.section(QLatin1Char('_'), 0, 0);
}

// Returns a table in all cases: after a missing file or a bad document it has its code but no
// texts, so lookups in that language fall through to English.
Translations::Table loadTable(const QString &code)
{
    Translations::Table table;
    table.code = code;
    const Console console(QStringLiteral("Translations"));
    QFile file(QStringLiteral(":/vellumo/translations/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly)) {
        console.error(QStringLiteral("missing table ") + code);
        return table;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        console.error(QStringLiteral("table %1 is not a JSON object: %2").arg(code, error.errorString()));
        return table;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            table.texts.insert(it.key(), it.value().toString());
        else
            console.error(QStringLiteral("table %1: text of %2 is not a string").arg(code, it.key()));
    }
    return table;
}

} // namespace

// Each code is also the name of its resource file and the exact string that table() compares.
const QStringList &Translations::codes()
{
    static const QStringList list{QStringLiteral("en"),   QStringLiteral("es"), QStringLiteral("de"),
                                  QStringLiteral("fr"),   QStringLiteral("ja"), QStringLiteral("it"),
                                  QStringLiteral("nl"),   QStringLiteral("ru"), QStringLiteral("zh-CN"),
                                  QStringLiteral("zh-TW")};
    return list;
}

const std::vector<Translations::Table> &Translations::tables()
{
    // The vector is const once built, so the pointers that table() returns stay valid until static
    // destruction.
    static const std::vector<Table> loaded = [] {
        std::vector<Table> list;
        for (const QString &code : codes())
            list.push_back(loadTable(code));
        return list;
    }();
    return loaded;
}

// Compares whole codes, so a caller strips any "_" region first: "de_AT" gives nullptr, "de" finds
// the table.
const Translations::Table *Translations::table(const QString &code)
{
    for (const Table &t : tables()) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

Translations &Translations::instance()
{
    static Translations shared;
    return shared;
}

Translations::Translations(QObject *parent)
    : QObject(parent)
    , m_languages(new LanguageListModel(this, this))
{
}

Translations::~Translations() = default;

// The new code and revision are in place before the signal, because bindings read them while it is
// emitted. Setting the same code again emits nothing.
void Translations::setLanguageCode(const QString &code)
{
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    ++m_revision;
    m_console.info(QStringLiteral("language: ") + code);
    emit languageChanged();
}

QString Translations::languageName() const
{
    const Table *current = table(languagePart(m_languageCode));
    return current ? current->texts.value(QStringLiteral("language_string")) : QString();
}

QString Translations::translate(const QString &key) const
{
    // With no current language even the English table is skipped.
    if (m_languageCode.isEmpty())
        return key;
    const QString language = languagePart(m_languageCode);
    for (const Table &t : tables()) {
        if (languagePart(t.code) != language)
            continue;
        const auto found = t.texts.constFind(key);
        if (found != t.texts.cend())
            return *found;
    }
    if (const Table *english = table(QStringLiteral("en"))) {
        const auto found = english->texts.constFind(key);
        if (found != english->texts.cend())
            return *found;
    }
    return key;
}

QString Translations::translateWith(const QString &key, const Parameters &parameters) const
{
    QString text = translate(key);
    // Parameters are applied one after another to the same text, so their order counts: a value
    // containing "@b" is changed again if a parameter named "b" follows.
    for (const auto &[name, value] : parameters)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

void Translations::chooseLanguage(const QString &code)
{
    setLanguageCode(code);
    // The store is called even when the code was already current.
    if (m_store)
        m_store(m_languageCode);
    else
        m_console.warning(QStringLiteral("no language store: the choice lasts until the application ends"));
}

QLocale Translations::locale() const
{
    if (m_languageCode.isEmpty())
        return QLocale(QLocale::English, QLocale::UnitedStates);
    // QLocale reads "zh_CN"; the tables' codes are written with a hyphen.
    QString name = m_languageCode;
    // The region is kept here, unlike in the lookups: "de_AT" reads the "de" table but formats
    // numbers for Austria.
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLocale(name);
}

QString Translations::number(double value, int decimals, int revision) const
{
    Q_UNUSED(revision)
    return locale().toString(value, 'f', decimals);
}

QString Translations::t(const QString &key, int revision) const
{
    Q_UNUSED(revision)
    return translate(key);
}

QString Translations::tw(const QString &key, const QVariantMap &parameters, int revision) const
{
    Q_UNUSED(revision)
    Parameters list;
    // A QVariantMap iterates in key order, so the replacements run in that order and not as
    // written in QML.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        list.append({it.key(), it.value().toString()});
    return translateWith(key, list);
}

QString translate(const QString &key)
{
    return Translations::instance().translate(key);
}

QString translateWith(const QString &key, const Translations::Parameters &parameters)
{
    return Translations::instance().translateWith(key, parameters);
}

} // namespace vellumo
