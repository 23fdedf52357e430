#pragma once

#include "FontFamilyList.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace vellumo {

// The client of the font catalogue: makes a family of the shipped family list drawable by QFont. A
// family's file for a weight and style is fetched from the catalogue's font server on first use, kept in
// the user's cache directory and loaded into QFontDatabase; it is never fetched twice, also not while a
// fetch is under way, and a later run loads it from the cache. Families the system or the application
// already has (the bundled text tool default "Actor", the interface fonts) are never fetched. A family
// whose file cannot be had is drawn in the text tool's default typeface, and the log says so once.
//
// What the server sends is outside input: the address is the configured base plus the catalogue's path,
// redirects stay on that origin, the body is capped, only what QFontDatabase accepts is kept, and the
// cache file is named after the catalogue's entry, never after anything in the response.
class FontCatalogue : public QObject, public Service {
    Q_OBJECT
    // Goes up whenever a font arrived or a family failed, for views that show families in their own
    // typeface (a view reads isAvailable again).
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged FINAL)

public:
    struct Settings {
        // The font server; only an http or https address counts, otherwise nothing is fetched.
        QUrl base;
        QString cacheDirectory;
    };

    static constexpr qint64 MaxFileSize = 20 * 1024 * 1024;
    static constexpr int TransferTimeoutMs = 30000;
    // What a family that cannot be had is drawn in.
    static QString fallbackFamily() { return QStringLiteral("Actor"); }
    // The catalogue families the application ships (the text tool's default, the interface's fonts):
    // drawing text works offline, and they are never fetched.
    static QStringList bundledFamilies();

    // list: the shipped one when null. settings: configuredSettings() when not given. network: the shared
    // manager when null.
    explicit FontCatalogue(const FontFamilyList *list = nullptr, std::optional<Settings> settings = {},
                           QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~FontCatalogue() override;

    static FontCatalogue *to();
    // The deployment's "fonts_url" and the cache directory's "fonts" folder.
    static Settings configuredSettings();
    // The base address when it is an http or https address with a host, else an empty URL.
    static QUrl usableBase(const QString &address);

    const FontFamilyList &list() const { return *m_list; }
    const Settings &settings() const { return m_settings; }
    int revision() const { return m_revision; }

    // Makes the family drawable at the weight and style (the nearest the catalogue has): from the cache
    // when the file is there, else fetched. Names outside the catalogue and families the font database
    // already had are left alone.
    Q_INVOKABLE void request(const QString &family, int weight = 400, bool italic = false);
    // Whether text in the family is drawn in its own typeface: the database had it, or a file of it has
    // been loaded.
    Q_INVOKABLE bool isAvailable(const QString &family) const;
    // Whether the family could not be had and is drawn in the fallback typeface.
    bool hasFailed(const QString &family) const { return m_failedFamilies.contains(family); }
    // The cache file of a variant, named after the catalogue's entry.
    QString cacheFile(const FontFamily &family, const QString &variant) const;

signals:
    void revisionChanged();
    void fontLoaded(const QString &family);
    void familyFailed(const QString &family);

private:
    enum class FileState { Fetching, Loaded, Failed };

    void fetch(const FontFamily &family, const QString &variant, const QString &key);
    void fetched(QNetworkReply *reply, const QString &family, const QString &key, const QString &file);
    // Hands the bytes to QFontDatabase; false when it does not take them.
    bool load(const QString &family, const QByteArray &data);
    void fail(const QString &family, const QString &key, const QString &reason);
    void bumpRevision();

    const FontFamilyList *m_list;
    Settings m_settings;
    QPointer<QNetworkAccessManager> m_network;
    // Per file ("<id>-<version>-<variant>").
    QHash<QString, FileState> m_files;
    // Families the database had before we were asked for them, and families we loaded a file of.
    QSet<QString> m_present;
    QSet<QString> m_loadedFamilies;
    QSet<QString> m_asked;
    QSet<QString> m_failedFamilies;
    int m_revision = 0;
    Console m_console{QStringLiteral("FontCatalogue")};
};

} // namespace vellumo
