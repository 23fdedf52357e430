#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "design/PresetStore.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vellumo {

class EditorController;
class MediaController;

// The drawer's presets: the list of saved styles, applying one to the design, saving the current style
// under a name, renaming, deleting, and moving preset files in and out through the file dialogs. One
// preset can be chosen to be applied after every import and capture ("import-preset", empty when none).
// Applying changes the design's style fields in one step and never the image or the drawings.
class PresetsController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged FINAL)
    Q_PROPERTY(QString importPreset READ importPreset WRITE setImportPreset NOTIFY importPresetChanged FINAL)

public:
    PresetsController(EditorController *editor, MediaController *media, QObject *parent = nullptr);

    static PresetsController *to();

    // Tests keep their presets in a folder of their own.
    void setFolder(const QString &folder);
    QString folder() const { return m_store.folder(); }

    QStringList names() const { return m_names; }
    QString importPreset() const;
    void setImportPreset(const QString &name);

    Q_INVOKABLE bool apply(const QString &name);
    Q_INVOKABLE bool saveCurrent(const QString &name);
    // Whether a preset of this name exists (saving would replace it).
    Q_INVOKABLE bool contains(const QString &name) const { return m_names.contains(name.trimmed()); }
    Q_INVOKABLE bool rename(const QString &from, const QString &to);
    Q_INVOKABLE bool remove(const QString &name);
    // The open and save dialogs, then importFrom / exportTo.
    Q_INVOKABLE void importFile();
    Q_INVOKABLE void exportFile(const QString &name);
    bool importFrom(const QString &path);
    bool exportTo(const QString &name, const QString &path);
    Q_INVOKABLE void refresh();

signals:
    void namesChanged();
    void importPresetChanged();
    // A preset was applied (by the user or after an import).
    void applied(const QString &name);

private:
    // The frame colour an import samples from the current image, for presets that keep it.
    std::optional<QColor> imageEdgeColor();
    bool failed(const QString &what, const QString &error);

    EditorController *m_editor;
    MediaController *m_media;
    PresetStore m_store;
    QStringList m_names;
    QByteArray m_edgeBytes;
    QColor m_edgeColor;
    Console m_console{QStringLiteral("PresetsController")};
};

} // namespace vellumo
