#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstddef>

namespace vellumo {

// The persisted settings: one table of key, type and default, the only place a key is spelled.
// Persistence holds one MutableValue per row, in table order; the command line reads the table to type
// what the user gives it.
enum class SettingId {
    LocaleCode,
    Consented,
    CrashReporting,
    Analytics,
    LastBuildNumber,
    NotificationId,
    SessionCount,
    RateDialogShown,
    PixelRatio,
    WindowWidth,
    WindowHeight,
    MinimizeToTray,
    LaunchAtStartup,
    Theme,
    MaxUnlockAttempts,
    TimeLockDuration,
    UnsplashCache,
    SupabaseSession,
    SubscribeToNewsletter,
    SkipAuth,
    LockEnabled,
    LockPinHash,
    UnlockFailures,
    UnlockRetryAt,
    ImportPreset,
    ImportFolder,
    ExportFolder,
    ProjectFolder,
    PresetFolder,
    CaptureDelay,
    CaptureAllScreens,
    CaptureWindowTransparent,
};

enum class SettingType { Text, Bool, Integer, Real };

struct SettingDefinition {
    SettingId id;
    const char *field; // the name of the Persistence property
    const char *key;   // the key in the box
    SettingType type;
    // Some defaults depend on the platform, which tests can change, so they are asked for at every read.
    QVariant (*defaultValue)();
    // Holds a credential (the sign-in session and its tokens): never shown unless asked for.
    bool secret = false;
    // A text setting with a closed set of values: the values it takes, in the order a message lists them;
    // nullptr for any value of its type.
    QStringList (*allowedValues)() = nullptr;
};

class Settings {
public:
    static constexpr std::size_t Count = std::size_t(SettingId::CaptureWindowTransparent) + 1;

    static const std::array<SettingDefinition, Count> &table();
    static const SettingDefinition &definition(SettingId id) { return table()[std::size_t(id)]; }
    // The row of a key, or nullptr.
    static const SettingDefinition *find(const QString &key);
    // Whether a text value is one the row takes (any value where the row names no set).
    static bool allows(const SettingDefinition &setting, const QString &value);

    // "text", "bool", "integer", "real".
    static QString typeName(SettingType type);
};

} // namespace vellumo
