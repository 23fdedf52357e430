#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vellumo {

// The root of the interface: applies the persisted theme ("system", "light" or "dark") and language
// ("locale-code"), loads the bundled fonts, installs the navigator and names the first route. The
// window binds to these properties; when the settings change (the settings screen writes them) the
// values follow at once. Reached from QML as the singleton `App`.
class App : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged FINAL)
    Q_PROPERTY(QString localeCode READ localeCode NOTIFY localeCodeChanged FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY fontFamilyChanged FINAL)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY iconFontFamilyChanged FINAL)
    Q_PROPERTY(QString initialRoute READ initialRoute CONSTANT FINAL)
    Q_PROPERTY(QUrl launchAddress READ launchAddress WRITE setLaunchAddress NOTIFY launchAddressChanged FINAL)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged FINAL)

public:
    static App &instance();
    explicit App(QObject *parent = nullptr);

    // The first build: looks up AppService (which starts its desktop duties), reads the settings,
    // loads the fonts and installs the navigator. Later calls only read the settings again.
    Q_INVOKABLE void build();

    // Goes on to the editor without signing in: stores "skip-auth" and opens the first route anew.
    Q_INVOKABLE void skipSignIn();

    const QString &themeMode() const { return m_themeMode; }
    const QString &localeCode() const { return m_localeCode; }
    const QString &fontFamily() const { return m_fontFamily; }
    const QString &iconFontFamily() const { return m_iconFontFamily; }
    QString initialRoute() const;
    QUrl launchAddress() const;
    // The formatted version of the metadata record ("v1.0.0+1"), "" until it is loaded.
    QString versionText() const;
    void setLaunchAddress(const QUrl &address);

    // "system", "light" or "dark" from a stored value; anything else is the default "dark".
    static QString themeModeFromSetting(const QString &stored);
    // Whether the desktop's colours are dark: what the "system" theme shows.
    static bool systemPrefersDark();

signals:
    void themeModeChanged();
    void localeCodeChanged();
    void fontFamilyChanged();
    void iconFontFamilyChanged();
    void launchAddressChanged();
    void versionTextChanged();

private:
    void readSettings();
    void loadFonts();

    Console m_console{QStringLiteral("App")};
    bool m_built = false;
    QString m_themeMode = QStringLiteral("dark");
    QString m_localeCode = QStringLiteral("en");
    QString m_fontFamily;
    QString m_iconFontFamily;
};

} // namespace vellumo
