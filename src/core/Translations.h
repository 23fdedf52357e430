#pragma once

#include "Console.h"
#include "LanguageListModel.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace vellumo {

// The ten translation tables and the current language. Every text the interface shows through a key is
// looked up here; a text missing from the current table falls back to English, then to the key itself.
// The tables are JSON files compiled in as resources (":/vellumo/translations/<code>.json"), one per
// language, all with the same keys.
//
// QML reaches this object as the singleton `Tr`. A binding must read a property that changes with the
// language, otherwise a call of an invokable would not be evaluated again, so the lookups take the
// revision as an argument that they ignore:
//     text: Tr.t("settings", Tr.revision)
//     text: Tr.tw("why_love_hate", {"w1": name}, Tr.revision)
class Translations : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageChanged FINAL)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString languageName READ languageName NOTIFY languageChanged FINAL)
    Q_PROPERTY(vellumo::LanguageListModel *languages READ languages CONSTANT FINAL)

public:
    struct Table {
        QString code;
        QHash<QString, QString> texts;
    };
    using Parameters = QList<QPair<QString, QString>>;
    using LanguageStore = std::function<void(const QString &code)>;

    // The codes of the tables, in table order.
    static const QStringList &codes();
    // The tables, loaded from the resources on first use, in table order.
    static const std::vector<Table> &tables();
    static const Table *table(const QString &code);

    // The one instance the application and QML share.
    static Translations &instance();

    explicit Translations(QObject *parent = nullptr);
    ~Translations() override;

    // Empty until the application root makes the stored "locale-code" current; until then every lookup
    // gives the key itself.
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString &code);
    int revision() const { return m_revision; }
    // "language_string" of the current language: its English name.
    QString languageName() const;
    LanguageListModel *languages() const { return m_languages; }

    QString translate(const QString &key) const;
    // translate(key), then every "@name" of each parameter, in the order given, replaced by its value.
    QString translateWith(const QString &key, const Parameters &parameters) const;

    // Called with the code the user picked in the language list, after it became current; the settings
    // store "locale-code" through it.
    void setLanguageStore(LanguageStore store) { m_store = std::move(store); }
    // Makes code current and hands it to the language store: the language list's choice.
    void chooseLanguage(const QString &code);

    // The locale of the interface language (English while none is current): numbers shown next to
    // translated texts follow it rather than the system's locale.
    QLocale locale() const;

    Q_INVOKABLE QString t(const QString &key, int revision = 0) const;
    Q_INVOKABLE QString tw(const QString &key, const QVariantMap &parameters, int revision = 0) const;
    // The number with the given count of decimals, written as the interface language writes it
    // ("1.33" in English, "1,33" in German).
    Q_INVOKABLE QString number(double value, int decimals, int revision = 0) const;

signals:
    void languageChanged();

private:
    QString m_languageCode;
    int m_revision = 0;
    LanguageStore m_store;
    LanguageListModel *m_languages = nullptr;
    Console m_console{QStringLiteral("Translations")};
};

// The lookups of the shared instance, for C++ callers.
QString translate(const QString &key);
QString translateWith(const QString &key, const Translations::Parameters &parameters);

} // namespace vellumo
