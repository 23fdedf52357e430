#include "Settings.h"

#include "core/PlatformInfo.h"
#include "core/Translations.h"

namespace vellumo {

namespace {

// Error reports and usage statistics are opt-in on Apple platforms and opt-out elsewhere.
QVariant onUnlessApple()
{
    const PlatformInfo::Platform p = PlatformInfo::current();
    return p != PlatformInfo::Platform::MacOS && p != PlatformInfo::Platform::IOS;
}

QVariant english()
{
    return QStringLiteral("en");
}
QVariant dark()
{
    return QStringLiteral("dark");
}
// Still a valid QVariant of type QString, unlike the invalid one Persistence::get() gives for an
// unknown key.
QVariant emptyText()
{
    return QString();
}
QVariant no()
{
    return false;
}
QVariant yes()
{
    return true;
}

QStringList themes()
{
    return {QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")};
}
QStringList languages()
{
    return Translations::codes();
}

using T = SettingType;
using Id = SettingId;

const std::array<SettingDefinition, Settings::Count> s_table{{
    {Id::LocaleCode, "localeCode", "locale-code", T::Text, english, false, languages},
    {Id::Consented, "consented", "consented", T::Bool, no},
    {Id::CrashReporting, "crashReporting", "crash-reporting", T::Bool, onUnlessApple},
    {Id::Analytics, "analytics", "analytics", T::Bool, onUnlessApple},
    {Id::LastBuildNumber, "lastBuildNumber", "last-build-number", T::Integer,
     []() -> QVariant { return qint64(0); }},
    {Id::NotificationId, "notificationId", "notification-id", T::Integer,
     []() -> QVariant { return qint64(0); }},
    {Id::SessionCount, "sessionCount", "session-count", T::Integer, []() -> QVariant { return qint64(1); }},
    {Id::RateDialogShown, "rateDialogShown", "rate-dialog-shown", T::Bool, no},
    {Id::PixelRatio, "pixelRatio", "pixel-ratio", T::Real, []() -> QVariant { return 100.0; }},
    {Id::WindowWidth, "windowWidth", "window-width", T::Real, []() -> QVariant { return 1000.0; }},
    {Id::WindowHeight, "windowHeight", "window-height", T::Real, []() -> QVariant { return 850.0; }},
    {Id::MinimizeToTray, "minimizeToTray", "minimize-to-tray", T::Bool, no},
    {Id::LaunchAtStartup, "launchAtStartup", "launch-at-startup", T::Bool, yes},
    {Id::Theme, "theme", "theme", T::Text, dark, false, themes},
    {Id::MaxUnlockAttempts, "maxUnlockAttempts", "max-unlock-attempts", T::Integer,
     []() -> QVariant { return qint64(10); }},
    {Id::TimeLockDuration, "timeLockDuration", "time-lock-duration", T::Integer,
     []() -> QVariant { return qint64(120); }},
    {Id::UnsplashCache, "unsplashCache", "unsplash-cache", T::Text, emptyText},
    {Id::SupabaseSession, "supabaseSession", "supabase-session", T::Text, emptyText, true},
    {Id::SubscribeToNewsletter, "subscribeToNewsletter", "subscribe-to-newsletter", T::Bool, yes},
    {Id::SkipAuth, "skipAuth", "skip-auth", T::Bool, no},
    // The app lock: off until the user chooses a PIN; only the PIN's salted digest is kept (PinHash).
    {Id::LockEnabled, "lockEnabled", "lock-enabled", T::Bool, no},
    {Id::LockPinHash, "lockPinHash", "lock-pin-hash", T::Text, emptyText, true},
    // Wrong PINs since the last right one, and until when (milliseconds since the epoch, 0 for no wait)
    // input is held back: kept so that ending the application does not end the wait.
    {Id::UnlockFailures, "unlockFailures", "unlock-failures", T::Integer,
     []() -> QVariant { return qint64(0); }},
    {Id::UnlockRetryAt, "unlockRetryAt", "unlock-retry-at", T::Integer,
     []() -> QVariant { return qint64(0); }},
    // The preset applied after every import and capture; empty for none.
    {Id::ImportPreset, "importPreset", "import-preset", T::Text, emptyText},
    // Where the file dialog of each kind was last used (a local folder); empty until then.
    {Id::ImportFolder, "importFolder", "import-folder", T::Text, emptyText},
    {Id::ExportFolder, "exportFolder", "export-folder", T::Text, emptyText},
    {Id::ProjectFolder, "projectFolder", "project-folder", T::Text, emptyText},
    {Id::PresetFolder, "presetFolder", "preset-folder", T::Text, emptyText},
    // Seconds between asking for a capture and taking it (0, 3, 5 or 10), whether a full-screen capture
    // takes every screen instead of the one under the pointer, and whether a window capture leaves the
    // desktop around the window's outline transparent.
    {Id::CaptureDelay, "captureDelay", "capture-delay", T::Integer, []() -> QVariant { return qint64(0); }},
    {Id::CaptureAllScreens, "captureAllScreens", "capture-all-screens", T::Bool, no},
    {Id::CaptureWindowTransparent, "captureWindowTransparent", "capture-window-transparent", T::Bool, no},
}};

} // namespace

const std::array<SettingDefinition, Settings::Count> &Settings::table()
{
    return s_table;
}

// Matches the box key exactly, case included: "locale-code" is found, the property name
// "localeCode" is not. The pointer leads into the static table, so the caller does not own it and
// must check it for null.
const SettingDefinition *Settings::find(const QString &key)
{
    for (const SettingDefinition &row : s_table) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

bool Settings::allows(const SettingDefinition &setting, const QString &value)
{
    return !setting.allowedValues || setting.allowedValues().contains(value);
}

QString Settings::typeName(SettingType type)
{
    switch (type) {
    case SettingType::Text:
        return QStringLiteral("text");
    case SettingType::Bool:
        return QStringLiteral("bool");
    case SettingType::Integer:
        return QStringLiteral("integer");
    case SettingType::Real:
        return QStringLiteral("real");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new type lacks a name.
    return {};
}

} // namespace vellumo
