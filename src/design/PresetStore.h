#pragma once

#include "Preset.h"

#include <QList>
#include <QString>

#include <optional>

namespace vellumo {

// The user's presets: one JSON file each in a folder of the configuration directory, named after the
// preset. The window and `vellumo render --preset` both go through it. Every write replaces its file
// atomically; a file that is not a readable preset is left alone and not listed.
class PresetStore {
public:
    // A preset file larger than this is not read (a background picture is the only large part).
    static constexpr qint64 maxFileBytes = 64LL << 20;
    // More files than this in the folder are not looked at.
    static constexpr int maxPresets = 1000;

    explicit PresetStore(QString folder = defaultFolder());

    // "presets" in the application's configuration directory (~/.config/Vellumo/Vellumo/presets).
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    struct Entry {
        QString name;
        QString path;
    };
    // The readable presets, by name (case-insensitive).
    QList<Entry> list() const;
    std::optional<Preset> load(const QString &name, QString *error) const;
    // Writes the preset, replacing one of the same name.
    bool save(const Preset &preset, QString *error);
    // Renames a preset; refused when another preset has the new name.
    bool rename(const QString &from, const QString &to, QString *error);
    bool remove(const QString &name, QString *error);
    // Stores a copy of the preset file at `path`; a preset of the same name already here makes the copy
    // "Name (2)". Returns the stored name, or nothing with the reason.
    std::optional<QString> importFile(const QString &path, QString *error);
    // Writes the named preset to `path`.
    bool exportFile(const QString &name, const QString &path, QString *error) const;

    // One preset file, anywhere.
    static std::optional<Preset> readFile(const QString &path, QString *error);
    static bool writeFile(const Preset &preset, const QString &path, QString *error);
    // A file name for a preset name: letters, digits, spaces, "-" and "_" kept, anything else (path
    // separators, dots, control characters) made "_".
    static QString fileNameFor(const QString &name);

private:
    std::optional<Entry> find(const QString &name) const;
    QString freePath(const QString &name) const;

    QString m_folder;
};

} // namespace vellumo
