#pragma once

#include "MutableValue.h"
#include "core/Console.h"
#include "core/Service.h"
#include "settingsbox/SettingsBox.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace vellumo {

// The persisted settings of the application: one MutableValue per row of the settings table, read
// through and written through to the settings box "persistence". Every write emits changed() once, so a
// view that reads any setting (a QML binding on one of the properties below) is evaluated again after
// every write; that is how the settings screen and the consent panel follow the store.
class Persistence : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QString localeCode READ readLocaleCode WRITE writeLocaleCode NOTIFY changed FINAL)
    Q_PROPERTY(bool consented READ readConsented WRITE writeConsented NOTIFY changed FINAL)
    Q_PROPERTY(bool crashReporting READ readCrashReporting WRITE writeCrashReporting NOTIFY changed FINAL)
    Q_PROPERTY(bool analytics READ readAnalytics WRITE writeAnalytics NOTIFY changed FINAL)
    Q_PROPERTY(
        qint64 lastBuildNumber READ readLastBuildNumber WRITE writeLastBuildNumber NOTIFY changed FINAL)
    Q_PROPERTY(qint64 notificationId READ readNotificationId WRITE writeNotificationId NOTIFY changed FINAL)
    Q_PROPERTY(qint64 sessionCount READ readSessionCount WRITE writeSessionCount NOTIFY changed FINAL)
    Q_PROPERTY(bool rateDialogShown READ readRateDialogShown WRITE writeRateDialogShown NOTIFY changed FINAL)
    Q_PROPERTY(double pixelRatio READ readPixelRatio WRITE writePixelRatio NOTIFY changed FINAL)
    Q_PROPERTY(double windowWidth READ readWindowWidth WRITE writeWindowWidth NOTIFY changed FINAL)
    Q_PROPERTY(double windowHeight READ readWindowHeight WRITE writeWindowHeight NOTIFY changed FINAL)
    Q_PROPERTY(bool minimizeToTray READ readMinimizeToTray WRITE writeMinimizeToTray NOTIFY changed FINAL)
    Q_PROPERTY(bool launchAtStartup READ readLaunchAtStartup WRITE writeLaunchAtStartup NOTIFY changed FINAL)
    Q_PROPERTY(QString theme READ readTheme WRITE writeTheme NOTIFY changed FINAL)
    Q_PROPERTY(
        qint64 maxUnlockAttempts READ readMaxUnlockAttempts WRITE writeMaxUnlockAttempts NOTIFY changed FINAL)
    Q_PROPERTY(
        qint64 timeLockDuration READ readTimeLockDuration WRITE writeTimeLockDuration NOTIFY changed FINAL)
    Q_PROPERTY(QString unsplashCache READ readUnsplashCache WRITE writeUnsplashCache NOTIFY changed FINAL)
    Q_PROPERTY(
        QString supabaseSession READ readSupabaseSession WRITE writeSupabaseSession NOTIFY changed FINAL)
    Q_PROPERTY(bool subscribeToNewsletter READ readSubscribeToNewsletter WRITE writeSubscribeToNewsletter
                   NOTIFY changed FINAL)
    Q_PROPERTY(bool skipAuth READ readSkipAuth WRITE writeSkipAuth NOTIFY changed FINAL)
    // Read-only here: the lock is switched on and off with its PIN (AppLock), never on its own.
    Q_PROPERTY(bool lockEnabled READ readLockEnabled NOTIFY changed FINAL)
    Q_PROPERTY(QString lockPinHash READ readLockPinHash NOTIFY changed FINAL)
    Q_PROPERTY(qint64 unlockFailures READ readUnlockFailures NOTIFY changed FINAL)
    Q_PROPERTY(qint64 unlockRetryAt READ readUnlockRetryAt NOTIFY changed FINAL)
    Q_PROPERTY(QString importPreset READ readImportPreset WRITE writeImportPreset NOTIFY changed FINAL)
    Q_PROPERTY(QString importFolder READ readImportFolder WRITE writeImportFolder NOTIFY changed FINAL)
    Q_PROPERTY(QString exportFolder READ readExportFolder WRITE writeExportFolder NOTIFY changed FINAL)
    Q_PROPERTY(QString projectFolder READ readProjectFolder WRITE writeProjectFolder NOTIFY changed FINAL)
    Q_PROPERTY(QString presetFolder READ readPresetFolder WRITE writePresetFolder NOTIFY changed FINAL)
    Q_PROPERTY(qint64 captureDelay READ readCaptureDelay WRITE writeCaptureDelay NOTIFY changed FINAL)
    Q_PROPERTY(
        bool captureAllScreens READ readCaptureAllScreens WRITE writeCaptureAllScreens NOTIFY changed FINAL)
    Q_PROPERTY(bool captureWindowTransparent READ readCaptureWindowTransparent WRITE
                   writeCaptureWindowTransparent NOTIFY changed FINAL)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed FINAL)

public:
    explicit Persistence(QObject *parent = nullptr);
    ~Persistence() override;

    static Persistence *to();

    // Opens the box "persistence" in HiveService's directory with the key of the deployment setting
    // "settings_box_key" (base64 of 32 bytes), then settles the interface language. Throws when the key
    // is not valid or the box cannot be opened; the settings then read as their defaults.
    void open();
    // The same with a box that is already open and the device's locale given (tests, tools).
    void open(std::shared_ptr<SettingsBox> box, const QLocale &device = QLocale::system());
    bool isOpen() const;
    SettingsBox *box() const { return m_box.get(); }

    // When the open had to set a damaged or unreadable settings file aside: what the user is told once
    // (after the first frame, when a window can show it), else empty.
    QString recoveryNotice() const { return m_recoveryNotice; }
    void onReady() override;

    // The 32-byte key of the settings box from its base64 text. Throws std::runtime_error for text that is
    // not base64 of 44 characters; BoxCipher rejects any size other than 32 bytes.
    static std::unique_ptr<BoxCipher> cipherFromBase64(const QString &text);

    // Stores the device's language under "locale-code" on the first run: its code if a translation table
    // has exactly that code, otherwise "en". A stored choice is never overwritten.
    void initLocale(const QLocale &device = QLocale::system());

    MutableValue<QString> &localeCode() { return m_localeCode; }
    MutableValue<bool> &consented() { return m_consented; }
    MutableValue<bool> &crashReporting() { return m_crashReporting; }
    MutableValue<bool> &analytics() { return m_analytics; }
    MutableValue<qint64> &lastBuildNumber() { return m_lastBuildNumber; }
    MutableValue<qint64> &notificationId() { return m_notificationId; }
    MutableValue<qint64> &sessionCount() { return m_sessionCount; }
    MutableValue<bool> &rateDialogShown() { return m_rateDialogShown; }
    MutableValue<double> &pixelRatio() { return m_pixelRatio; }
    MutableValue<double> &windowWidth() { return m_windowWidth; }
    MutableValue<double> &windowHeight() { return m_windowHeight; }
    MutableValue<bool> &minimizeToTray() { return m_minimizeToTray; }
    MutableValue<bool> &launchAtStartup() { return m_launchAtStartup; }
    MutableValue<QString> &theme() { return m_theme; }
    MutableValue<qint64> &maxUnlockAttempts() { return m_maxUnlockAttempts; }
    MutableValue<qint64> &timeLockDuration() { return m_timeLockDuration; }
    MutableValue<QString> &unsplashCache() { return m_unsplashCache; }
    MutableValue<QString> &supabaseSession() { return m_supabaseSession; }
    MutableValue<bool> &subscribeToNewsletter() { return m_subscribeToNewsletter; }
    MutableValue<bool> &skipAuth() { return m_skipAuth; }
    MutableValue<bool> &lockEnabled() { return m_lockEnabled; }
    MutableValue<QString> &lockPinHash() { return m_lockPinHash; }
    MutableValue<qint64> &unlockFailures() { return m_unlockFailures; }
    MutableValue<qint64> &unlockRetryAt() { return m_unlockRetryAt; }
    MutableValue<QString> &importFolder() { return m_importFolder; }
    MutableValue<QString> &exportFolder() { return m_exportFolder; }
    MutableValue<QString> &projectFolder() { return m_projectFolder; }
    MutableValue<QString> &presetFolder() { return m_presetFolder; }

    // The value of a setting by its key (its default when nothing is stored), or an invalid QVariant for an
    // unknown key.
    Q_INVOKABLE QVariant get(const QString &key) const;
    // Stores a value by key when it fits the setting's type; false for an unknown key or a value of the
    // wrong type.
    Q_INVOKABLE bool set(const QString &key, const QVariant &value);

    QString readLocaleCode() const { return m_localeCode.val(); }
    void writeLocaleCode(const QString &value) { m_localeCode.setVal(value); }
    bool readConsented() const { return m_consented.val(); }
    void writeConsented(bool value) { m_consented.setVal(value); }
    bool readCrashReporting() const { return m_crashReporting.val(); }
    void writeCrashReporting(bool value) { m_crashReporting.setVal(value); }
    bool readAnalytics() const { return m_analytics.val(); }
    void writeAnalytics(bool value) { m_analytics.setVal(value); }
    qint64 readLastBuildNumber() const { return m_lastBuildNumber.val(); }
    void writeLastBuildNumber(qint64 value) { m_lastBuildNumber.setVal(value); }
    qint64 readNotificationId() const { return m_notificationId.val(); }
    void writeNotificationId(qint64 value) { m_notificationId.setVal(value); }
    qint64 readSessionCount() const { return m_sessionCount.val(); }
    void writeSessionCount(qint64 value) { m_sessionCount.setVal(value); }
    bool readRateDialogShown() const { return m_rateDialogShown.val(); }
    void writeRateDialogShown(bool value) { m_rateDialogShown.setVal(value); }
    double readPixelRatio() const { return m_pixelRatio.val(); }
    void writePixelRatio(double value) { m_pixelRatio.setVal(value); }
    double readWindowWidth() const { return m_windowWidth.val(); }
    void writeWindowWidth(double value) { m_windowWidth.setVal(value); }
    double readWindowHeight() const { return m_windowHeight.val(); }
    void writeWindowHeight(double value) { m_windowHeight.setVal(value); }
    bool readMinimizeToTray() const { return m_minimizeToTray.val(); }
    void writeMinimizeToTray(bool value) { m_minimizeToTray.setVal(value); }
    bool readLaunchAtStartup() const { return m_launchAtStartup.val(); }
    void writeLaunchAtStartup(bool value) { m_launchAtStartup.setVal(value); }
    QString readTheme() const { return m_theme.val(); }
    void writeTheme(const QString &value) { m_theme.setVal(value); }
    qint64 readMaxUnlockAttempts() const { return m_maxUnlockAttempts.val(); }
    void writeMaxUnlockAttempts(qint64 value) { m_maxUnlockAttempts.setVal(value); }
    qint64 readTimeLockDuration() const { return m_timeLockDuration.val(); }
    void writeTimeLockDuration(qint64 value) { m_timeLockDuration.setVal(value); }
    QString readUnsplashCache() const { return m_unsplashCache.val(); }
    void writeUnsplashCache(const QString &value) { m_unsplashCache.setVal(value); }
    QString readSupabaseSession() const { return m_supabaseSession.val(); }
    void writeSupabaseSession(const QString &value) { m_supabaseSession.setVal(value); }
    bool readSubscribeToNewsletter() const { return m_subscribeToNewsletter.val(); }
    void writeSubscribeToNewsletter(bool value) { m_subscribeToNewsletter.setVal(value); }
    bool readSkipAuth() const { return m_skipAuth.val(); }
    void writeSkipAuth(bool value) { m_skipAuth.setVal(value); }
    bool readLockEnabled() const { return m_lockEnabled.val(); }
    QString readLockPinHash() const { return m_lockPinHash.val(); }
    qint64 readUnlockFailures() const { return m_unlockFailures.val(); }
    qint64 readUnlockRetryAt() const { return m_unlockRetryAt.val(); }
    QString readImportPreset() const { return m_importPreset.val(); }
    void writeImportPreset(const QString &value) { m_importPreset.setVal(value); }
    QString readImportFolder() const { return m_importFolder.val(); }
    void writeImportFolder(const QString &value) { m_importFolder.setVal(value); }
    QString readExportFolder() const { return m_exportFolder.val(); }
    void writeExportFolder(const QString &value) { m_exportFolder.setVal(value); }
    QString readProjectFolder() const { return m_projectFolder.val(); }
    void writeProjectFolder(const QString &value) { m_projectFolder.setVal(value); }
    QString readPresetFolder() const { return m_presetFolder.val(); }
    void writePresetFolder(const QString &value) { m_presetFolder.setVal(value); }
    qint64 readCaptureDelay() const { return m_captureDelay.val(); }
    void writeCaptureDelay(qint64 value) { m_captureDelay.setVal(value); }
    bool readCaptureAllScreens() const { return m_captureAllScreens.val(); }
    void writeCaptureAllScreens(bool value) { m_captureAllScreens.setVal(value); }
    bool readCaptureWindowTransparent() const { return m_captureWindowTransparent.val(); }
    void writeCaptureWindowTransparent(bool value) { m_captureWindowTransparent.setVal(value); }

signals:
    // Emitted once after every write of any setting.
    void changed();

private:
    friend std::optional<BoxValue> detail::storedSetting(const Persistence &, const SettingDefinition &);
    friend void detail::storeSetting(Persistence &, const SettingDefinition &, BoxValue);
    friend void detail::reportMistypedSetting(const Persistence &, const SettingDefinition &,
                                              const BoxValue &);

    Console m_console{QStringLiteral("Persistence")};
    std::shared_ptr<SettingsBox> m_box;
    QString m_recoveryNotice;
    bool m_recoveryNoticeShown = false;

    MutableValue<QString> m_localeCode{*this, SettingId::LocaleCode};
    MutableValue<bool> m_consented{*this, SettingId::Consented};
    MutableValue<bool> m_crashReporting{*this, SettingId::CrashReporting};
    MutableValue<bool> m_analytics{*this, SettingId::Analytics};
    MutableValue<qint64> m_lastBuildNumber{*this, SettingId::LastBuildNumber};
    MutableValue<qint64> m_notificationId{*this, SettingId::NotificationId};
    MutableValue<qint64> m_sessionCount{*this, SettingId::SessionCount};
    MutableValue<bool> m_rateDialogShown{*this, SettingId::RateDialogShown};
    MutableValue<double> m_pixelRatio{*this, SettingId::PixelRatio};
    MutableValue<double> m_windowWidth{*this, SettingId::WindowWidth};
    MutableValue<double> m_windowHeight{*this, SettingId::WindowHeight};
    MutableValue<bool> m_minimizeToTray{*this, SettingId::MinimizeToTray};
    MutableValue<bool> m_launchAtStartup{*this, SettingId::LaunchAtStartup};
    MutableValue<QString> m_theme{*this, SettingId::Theme};
    MutableValue<qint64> m_maxUnlockAttempts{*this, SettingId::MaxUnlockAttempts};
    MutableValue<qint64> m_timeLockDuration{*this, SettingId::TimeLockDuration};
    MutableValue<QString> m_unsplashCache{*this, SettingId::UnsplashCache};
    MutableValue<QString> m_supabaseSession{*this, SettingId::SupabaseSession};
    MutableValue<bool> m_subscribeToNewsletter{*this, SettingId::SubscribeToNewsletter};
    MutableValue<bool> m_skipAuth{*this, SettingId::SkipAuth};
    MutableValue<bool> m_lockEnabled{*this, SettingId::LockEnabled};
    MutableValue<QString> m_lockPinHash{*this, SettingId::LockPinHash};
    MutableValue<qint64> m_unlockFailures{*this, SettingId::UnlockFailures};
    MutableValue<qint64> m_unlockRetryAt{*this, SettingId::UnlockRetryAt};
    MutableValue<QString> m_importPreset{*this, SettingId::ImportPreset};
    MutableValue<QString> m_importFolder{*this, SettingId::ImportFolder};
    MutableValue<QString> m_exportFolder{*this, SettingId::ExportFolder};
    MutableValue<QString> m_projectFolder{*this, SettingId::ProjectFolder};
    MutableValue<QString> m_presetFolder{*this, SettingId::PresetFolder};
    MutableValue<qint64> m_captureDelay{*this, SettingId::CaptureDelay};
    MutableValue<bool> m_captureAllScreens{*this, SettingId::CaptureAllScreens};
    MutableValue<bool> m_captureWindowTransparent{*this, SettingId::CaptureWindowTransparent};
};

} // namespace vellumo
