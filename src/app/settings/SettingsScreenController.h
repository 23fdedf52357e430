#pragma once

#include "core/Console.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellumo {

// The settings screen's rules: the theme change and its settling, the export qualities, the keyboard
// shortcuts read from the action table, the rows shown per platform, the start-at-login switch and the
// diagnostics rows. The screen makes one each time it is built; every choice is written at once.
class SettingsScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeNameChanged FINAL)
    Q_PROPERTY(QVariantList qualities READ qualities CONSTANT FINAL)
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY shortcutsChanged FINAL)
    Q_PROPERTY(bool showsDesktopRows READ showsDesktopRows CONSTANT FINAL)
    Q_PROPERTY(bool canDeleteAccount READ canDeleteAccount CONSTANT FINAL)
    Q_PROPERTY(QString minimizeTitleKey READ minimizeTitleKey CONSTANT FINAL)
    Q_PROPERTY(bool launchAtStartup READ launchAtStartup NOTIFY launchAtStartupChanged FINAL)

public:
    explicit SettingsScreenController(QObject *parent = nullptr);

    // "system", "light" or "dark", as stored.
    const QString &themeName() const { return m_themeName; }
    // [{key, value}]: the chips of the export quality and the "pixel-ratio" each stores.
    static QVariantList qualities();
    // [{keys, title, subtitle}] in the order of the list: the four captures, then copy, paste, export.
    QVariantList shortcuts() const;
    // Start at login, the minimise switch and the shortcuts exist on Windows, macOS and Linux.
    static bool showsDesktopRows();
    // Only where the stores ask for it (macOS, iOS).
    static bool canDeleteAccount();
    // The translation key of the minimise switch's title: the dock on macOS, the tray elsewhere.
    static QString minimizeTitleKey();

    // Stores the mode and switches the theme; themeSettled follows 200 ms later, when the theme in force
    // can be read.
    Q_INVOKABLE void changeTheme(const QString &mode);
    // The end of a theme change: the dark flag, the drawer and the title bar follow the theme in force.
    // True when the screen is a dialog (a window 800 or wider) that the change closes.
    Q_INVOKABLE bool finishThemeChange(bool darkInForce, double windowWidth);

    Q_INVOKABLE void chooseQuality(double value);
    // [{seconds, key, n}]: the inactivity times offered for the lock, with `current` among them when
    // it is another (set on the command line); key and n make the chip's text ("@n min").
    Q_INVOKABLE static QVariantList lockDurations(qint64 current);
    // Stores "time-lock-duration"; anything but a positive number of seconds is refused.
    Q_INVOKABLE bool chooseLockDuration(qint64 seconds);
    // What is registered with the system, so the switch shows what the next login does (the first start
    // registers what the setting says; a user's own entry or the desktop's settings may differ since).
    bool launchAtStartup() const;
    // Registers or removes the start at login; false when the system refused (the switch stays).
    Q_INVOKABLE bool setLaunchAtStartup(bool enabled);
    // Signs out here (the account's data at the back end is not touched) and says the account is gone.
    Q_INVOKABLE void deleteAccount();

    // [{label, value}]: User ID, App Version, Platform.
    Q_INVOKABLE QVariantList diagnostics() const;
    // Copies a row's value when it can be copied (the user's id, when someone is signed in).
    Q_INVOKABLE bool copyDiagnostic(const QString &label);

signals:
    void themeNameChanged();
    void themeSettled();
    void shortcutsChanged();
    void launchAtStartupChanged();

private:
    Console m_console{QStringLiteral("SettingsScreenController")};
    QString m_themeName;
};

} // namespace vellumo
