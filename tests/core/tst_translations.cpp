/*
 * Checks the interface texts in ten languages, the lookups that read them, and the language list a
 * user chooses from. A lookup goes from the current language code to a table and falls back to
 * English, then to the key itself. Choosing a row in the list sets the code on the Translations
 * object that owns the list, which stores the choice and signals the change, so that list rows and
 * QML bindings follow. Apart from one test of the shared instance, tests that need a current
 * language build their own object.
 */
#include "core/LanguageListModel.h"
#include "core/Translations.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vellumo;

class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by name: the one ending in _data runs first and fills the
    // table, then the test runs once for each row. A renamed test has to take its _data slot
    // along.
    void tableHasEnglishKeys_data();
    void tableHasEnglishKeys();
    void lookup_data();
    void lookup();
    void translateWithFillsPlaceholder_data();
    void translateWithFillsPlaceholder();
    void sharedInstanceLookups();
    void languageListRows();
    void choosingStoresAndSelects();
    void qmlBindingsFollowLanguage();
};

// The rows give, for each language, the code its table must carry, its English name and its own
// word for "language". These are the same values the list model shows as code, title and subtitle.
void TstTranslations::tableHasEnglishKeys_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("languageString");
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en"
                        << "English"
                        << "Language";
    QTest::newRow("es") << "es"
                        << "Spanish"
                        << "Idioma";
    QTest::newRow("de") << "de"
                        << "German"
                        << "Sprache";
    QTest::newRow("fr") << "fr"
                        << "French"
                        << "Langue";
    QTest::newRow("ja") << "ja"
                        << "Japanese" << QStringLiteral("言語");
    QTest::newRow("it") << "it"
                        << "Italian"
                        << "Lingua";
    QTest::newRow("nl") << "nl"
                        << "Dutch"
                        << "Taal";
    QTest::newRow("ru") << "ru"
                        << "Russian" << QStringLiteral("Язык");
    QTest::newRow("zh-CN") << "zh-CN"
                           << "Chinese Simplified" << QStringLiteral("语");
    QTest::newRow("zh-TW") << "zh-TW"
                           << "Chinese Traditional" << QStringLiteral("語");
}

// Holds a table against the English one, then checks its texts one by one. A message added to
// English alone fails here for the other nine languages.
void TstTranslations::tableHasEnglishKeys()
{
    QFETCH(QString, code);
    QFETCH(QString, languageString);
    QFETCH(QString, language);

    const Translations::Table *english = Translations::table(QStringLiteral("en"));
    const Translations::Table *table = Translations::table(code);
    // Both pointers are checked before use: a failing QVERIFY leaves the method, so nothing below
    // reads through a null table.
    QVERIFY(english);
    QVERIFY(table);
    // The 182 texts of the original table are all there; texts of newer messages come on top.
    QVERIFY(english->texts.size() >= 182);

    const QStringList englishKeys = english->texts.keys();
    const QSet<QString> expected(englishKeys.begin(), englishKeys.end());
    const QStringList keys = table->texts.keys();
    const QSet<QString> actual(keys.begin(), keys.end());
    // Keys that English doesn't have, such as a misspelt one.
    QCOMPARE(actual - expected, QSet<QString>());
    // Keys that this language lacks. Keeping the two directions apart makes a failure show which
    // side is wrong.
    QCOMPARE(expected - actual, QSet<QString>());

    QCOMPARE(table->texts.value("locale_string"), code);
    QCOMPARE(table->texts.value("language_string"), languageString);
    QCOMPARE(table->texts.value("language"), language);

    // The placeholder sits in exactly the parameterised texts, in every language: the three of the
    // product's own texts and the interface's texts built around a value (a ratio, a weight, a name).
    static const QSet<QString> parameterisedKeys{"why_love_hate",
                                                 "spread_word",
                                                 "magic_link_sent_instruction",
                                                 "aspect_ratio_value",
                                                 "font_weight_value",
                                                 "font_weight_entry",
                                                 "color_name_light",
                                                 "color_name_dark",
                                                 "app_website",
                                                 "app_newsletter",
                                                 "file_name_needs_extension",
                                                 "error_status"};
    for (auto it = table->texts.cbegin(); it != table->texts.cend(); ++it) {
        // The comparison below works both ways: a listed text that lost its "@w1" fails, and so
        // does any other text that contains one. A new text with a placeholder must therefore be
        // added to the set above.
        const bool parameterised = parameterisedKeys.contains(it.key());
        QVERIFY2(it.value().contains("@w1") == parameterised, qPrintable(code + ": " + it.key()));
        // A text of nothing but spaces counts as missing.
        QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(code + ": " + it.key()));
    }
    // Emoji stay where the English has them.
    QVERIFY(table->texts.value("slogan_sub").contains(QStringLiteral("👉")));
    // An emoji lies outside the 16-bit range and takes two QChars, so this also shows that the
    // tables keep such characters whole.
    QVERIFY(table->texts.value("drag_drop_image_hover").contains(QStringLiteral("😎")));
}

// The rows cover the order of fallbacks: the language itself, the language without its region,
// English, and at last the key.
void TstTranslations::lookup_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // With no language set there is no fallback to English: the key comes back unchanged.
    QTest::newRow("no language gives the key") << ""
                                               << "settings"
                                               << "settings";
    QTest::newRow("english") << "en"
                             << "settings"
                             << "Settings";
    QTest::newRow("traditional chinese") << "zh-TW"
                                         << "settings" << QStringLiteral("設定");
    QTest::newRow("simplified chinese") << "zh-CN"
                                        << "settings" << QStringLiteral("设置");
    QTest::newRow("german") << "de"
                            << "settings"
                            << "Einstellungen";
    // There is no table for "de_AT", so the part before the underscore decides and the German text
    // is used.
    QTest::newRow("region after underscore") << "de_AT"
                                             << "settings"
                                             << "Einstellungen";
    // A language that is set but has no table is treated differently from no language at all: it
    // gets the English text.
    QTest::newRow("language without a table falls back to english") << "pt"
                                                                    << "settings"
                                                                    << "Settings";
    // A misspelt key is returned as it is, so a mistake shows up on screen instead of as an empty
    // label.
    QTest::newRow("unknown key in english") << "en"
                                            << "setings"
                                            << "setings";
    QTest::newRow("unknown key in japanese") << "ja"
                                             << "no_such_key"
                                             << "no_such_key";
    QTest::newRow("unknown key, unknown language") << "pt"
                                                   << "no_such_key"
                                                   << "no_such_key";
    QTest::newRow("emoji kept") << "en"
                                << "drag_drop_image_hover" << QStringLiteral("Don't be shy. Drop it now 😎");
}

// t is the entry that QML calls; it must give the same answer as translate for every row.
void TstTranslations::lookup()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Translations translations;
    translations.setLanguageCode(languageCode);
    QCOMPARE(translations.translate(key), expected);
    QCOMPARE(translations.t(key), expected);
}

// A parameter is matched by name: the value stored under "w1" replaces "@w1" in the text.
void TstTranslations::translateWithFillsPlaceholder_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Translations::Parameters>("parameters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("display name") << "en"
                                  << "why_love_hate" << Translations::Parameters{{"w1", "Vellumo"}}
                                  << "Why do you love Vellumo? Or tell us what you don't like or what needs "
                                     "improvement.";
    QTest::newRow("e-mail address") << "en"
                                    << "magic_link_sent_instruction"
                                    << Translations::Parameters{{"w1", "a@b.co"}}
                                    << "Please open the magic link sent to a@b.co to proceed with "
                                       "authentication. If you find nothing, please check your spam.";
    // "w2" matches nothing in this text. The placeholder stays visible and the unused value is
    // ignored; neither is an error.
    QTest::newRow("no matching parameter keeps the placeholder")
        << "en"
        << "spread_word" << Translations::Parameters{{"w2", "x"}}
        << "Help spread the word about why people should consider using @w1 as their screenshot designer.";
    // A parameter for a text without a placeholder changes nothing, so a caller needn't know which
    // texts have one.
    QTest::newRow("text without placeholder")
        << "en"
        << "settings" << Translations::Parameters{{"w1", "x"}} << "Settings";
    QTest::newRow("french") << "fr"
                            << "why_love_hate" << Translations::Parameters{{"w1", "Vellumo"}}
                            << QStringLiteral(
                                   "Pourquoi aimez-vous Vellumo ? Ou dites-nous ce qui ne vous plaît "
                                   "pas ou ce qui mérite d'être amélioré.");
}

// Sends each row through both entries, the one for C++ with its Parameters and the one for QML
// with a map.
void TstTranslations::translateWithFillsPlaceholder()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, key);
    QFETCH(Translations::Parameters, parameters);
    QFETCH(QString, expected);
    Translations translations;
    translations.setLanguageCode(languageCode);
    QCOMPARE(translations.translateWith(key, parameters), expected);

    // QML hands over a JavaScript object, which arrives as a QVariantMap, so the same pairs are
    // copied into one.
    QVariantMap map;
    for (const auto &[name, value] : parameters)
        map.insert(name, value);
    QCOMPARE(translations.tw(key, map), expected);
}

// The free functions translate and translateWith take no object: they read the language of the
// shared instance, so setting it here must show in what they return.
void TstTranslations::sharedInstanceLookups()
{
    Translations &shared = Translations::instance();
    // The shared instance outlives this test, so its language is remembered and put back at the
    // end.
    const QString before = shared.languageCode();
    shared.setLanguageCode("zh-TW");
    QCOMPARE(translate("settings"), QStringLiteral("設定"));
    QCOMPARE(translateWith("spread_word", {{"w1", "Vellumo"}}),
             QStringLiteral("幫我們告訴大家，為什麼值得用 Vellumo 來設計截圖。"));
    QCOMPARE(shared.languageName(), "Chinese Traditional");
    shared.setLanguageCode(before);
}

// Reads the model without choosing a language, so these rows must not depend on a current one.
void TstTranslations::languageListRows()
{
    Translations translations;
    // The list belongs to the Translations object; it is borrowed here and not deleted.
    LanguageListModel *model = translations.languages();
    QCOMPARE(model->rowCount(), 10);
    // count serves QML, which can't use rowCount as a property; the two must agree.
    QCOMPARE(model->count(), 10);

    const QModelIndex first = model->index(0);
    QCOMPARE(model->data(first, LanguageListModel::CodeRole).toString(), "en");
    QCOMPARE(model->data(first, LanguageListModel::TitleRole).toString(), "English");
    QCOMPARE(model->data(first, LanguageListModel::SubtitleRole).toString(), "Language");

    // Ten languages give the rows 0 to 9.
    const QModelIndex last = model->index(9);
    QCOMPARE(model->data(last, LanguageListModel::CodeRole).toString(), "zh-TW");
    QCOMPARE(model->data(last, LanguageListModel::TitleRole).toString(), "Chinese Traditional");
    QCOMPARE(model->data(last, LanguageListModel::SubtitleRole).toString(), QStringLiteral("語"));

    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->data(model->index(row), LanguageListModel::CodeRole).toString();
    // Rows stand in the order of codes(), so an index can be turned into a code and back.
    QCOMPARE(codes, Translations::codes());

    // No current language: nothing is selected.
    QCOMPARE(model->selectedIndex(), -1);
    const QHash<int, QByteArray> roles = model->roleNames();
    // Delegates in QML reach a role by this name, so changing it would break them without a
    // compile error.
    QCOMPARE(roles.value(LanguageListModel::SelectedRole), QByteArray("selected"));
}

// Starts as the application would with a saved language, then chooses another one and follows the
// effects: code, store, signals and selection.
void TstTranslations::choosingStoresAndSelects()
{
    Translations translations;
    QStringList stored;
    // The callback stands in for the settings and records each code it is asked to save.
    translations.setLanguageStore([&stored](const QString &code) { stored << code; });
    // Setting the code directly must not call the store: the list checked further down holds the
    // later choice alone. A value just read from the settings is thus not written back.
    translations.setLanguageCode("zh-TW"); // as the stored "locale-code" at start
    LanguageListModel *model = translations.languages();
    QCOMPARE(model->selectedIndex(), 9);
    QVERIFY(model->data(model->index(9), LanguageListModel::SelectedRole).toBool());
    QCOMPARE(translations.translate("settings"), QStringLiteral("設定"));

    // The spies are attached after the starting language is set, so they count only what choose
    // causes.
    QSignalSpy changed(&translations, &Translations::languageChanged);
    QSignalSpy dataChanged(model, &QAbstractItemModel::dataChanged);
    QSignalSpy selectedChanged(model, &LanguageListModel::selectedIndexChanged);
    // Row 8 is Simplified Chinese, just before the Traditional Chinese that is selected now.
    model->choose(8);

    QCOMPARE(translations.languageCode(), "zh-CN");
    QCOMPARE(stored, QStringList{"zh-CN"});
    // One choice gives one signal, so bindings are not evaluated twice.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(selectedChanged.count(), 1);
    QCOMPARE(dataChanged.count(), 2); // the old row and the new one
    QCOMPARE(model->selectedIndex(), 8);
    QCOMPARE(model->data(model->index(8), LanguageListModel::TitleRole).toString(), "Chinese Simplified");
    QVERIFY(model->data(model->index(8), LanguageListModel::SelectedRole).toBool());
    // The old row must give up its mark as well, or the list would show two selected languages.
    QVERIFY(!model->data(model->index(9), LanguageListModel::SelectedRole).toBool());
    QCOMPARE(translations.translate("settings"), QStringLiteral("设置"));

    // A row outside the list changes nothing.
    model->choose(10);
    model->choose(-1);
    // Still the one entry from before: a row outside the list doesn't reach the store either.
    QCOMPARE(stored, QStringList{"zh-CN"});
    QCOMPARE(translations.languageCode(), "zh-CN");
}

void TstTranslations::qmlBindingsFollowLanguage()
{
    // Declared before the engine and so destroyed after it, which keeps the singleton alive for as
    // long as QML may refer to it.
    Translations translations;
    translations.setLanguageCode("en");
    // Registers this existing object under the name Tr; the engine uses it but doesn't own it.
    qmlRegisterSingletonInstance("VellumoTest", 1, 0, "Tr", &translations);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // A binding is evaluated again when a property it has read changes, and calling a method reads
    // none. Passing Tr.revision as an extra argument makes the binding depend on it, so each
    // change of language brings a new text.
    component.setData(
        "import QtQml\nimport VellumoTest\nQtObject {\n"
        "  property string title: Tr.t(\"settings\", Tr.revision)\n"
        "  property string question: Tr.tw(\"why_love_hate\", {\"w1\": \"Vellumo\"}, Tr.revision)\n"
        "  property int rows: Tr.languages.count\n"
        "}\n",
        QUrl());
    // create() hands ownership to the caller. The object is declared after the engine and is
    // therefore destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    // On a mistake in the QML text the object is null, and the component's message says where it
    // is.
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("title").toString(), "Settings");
    QCOMPARE(object->property("rows").toInt(), 10);

    translations.setLanguageCode("de");
    // Read straight after the change, with no event loop in between: the bindings are updated
    // while setLanguageCode runs.
    QCOMPARE(object->property("title").toString(), "Einstellungen");
    // The binding that fills a placeholder follows too, and keeps its parameter in the new
    // language.
    QVERIFY(object->property("question").toString().startsWith("Was gefällt dir an Vellumo?"));

    // A choice in the list must reach the bindings just as a code set directly does; row 7 is
    // Russian.
    translations.languages()->choose(7);
    QCOMPARE(object->property("title").toString(), QStringLiteral("Настройки"));
}

// The QML here is a plain QtObject without a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
