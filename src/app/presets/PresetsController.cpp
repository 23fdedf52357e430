/*
 * Applies, saves and moves style presets between the design in the editor and the preset store.
 * File operations go to m_store, which gives a reason on failure; failed() then logs it, notifies
 * the user and rereads the list, while a success refreshes the names where the list may have
 * changed. Applying and saving both pass on the image's edge colour, which is cached with the
 * bytes it was sampled from. The constructor listens to the importer, so the preset chosen in
 * Persistence is applied after each successful decode.
 */
#include "app/presets/PresetsController.h"

#include "media/PictureResolver.h"

#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Persistence.h"

namespace vellumo {

PresetsController::PresetsController(EditorController *editor, MediaController *media, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_media(media)
{
    refresh();
    // Without a media controller presets still load and save, but nothing is applied after imports
    // and the file dialogs do nothing.
    if (!m_media)
        return;
    // Every import and capture ends in decodeMedia; its frame colour is the image's edge colour, kept
    // before a preset may change it.
    connect(m_media->importer(), &ImportService::decodeFinished, this, [this](bool ok) {
        if (!ok)
            return;
        m_edgeBytes = m_editor->mediaBytes();
        m_edgeColor = m_editor->mediaBorderColor();
        const QString chosen = importPreset();
        if (!chosen.isEmpty())
            apply(chosen);
    });
}

PresetsController *PresetsController::to()
{
    return ServiceRegistry::instance().get<PresetsController>();
}

void PresetsController::setFolder(const QString &folder)
{
    m_store = PresetStore(folder);
    refresh();
}

void PresetsController::refresh()
{
    QStringList names;
    for (const PresetStore::Entry &e : m_store.list())
        names << e.name;
    // namesChanged goes out when the content or order differs, so a refresh that finds the same
    // list leaves bindings alone.
    if (names != m_names) {
        m_names = names;
        emit namesChanged();
    }
}

// Empty also when no Persistence is registered, which the import handler takes as no preset
// chosen.
QString PresetsController::importPreset() const
{
    Persistence *p = ServiceRegistry::instance().find<Persistence>();
    return p ? p->readImportPreset() : QString();
}

void PresetsController::setImportPreset(const QString &name)
{
    Persistence *p = ServiceRegistry::instance().find<Persistence>();
    if (!p || p->readImportPreset() == name)
        return;
    p->writeImportPreset(name);
    emit importPresetChanged();
}

std::optional<QColor> PresetsController::imageEdgeColor()
{
    const QByteArray &bytes = m_editor->mediaBytes();
    if (!m_editor->hasMedia())
        return std::nullopt;
    // The pointer test is the cheap way out: m_edgeBytes keeps a reference to its buffer, so equal
    // pointers mean the same image. When they differ the contents are compared, and the picture is
    // decoded again just for really different bytes.
    if (bytes.constData() != m_edgeBytes.constData() && bytes != m_edgeBytes) {
        // An image that came in another way than an import (a project): sampled as an import samples.
        const ImportService::Decoded decoded = ImportService::decode(bytes);
        // A failed decode leaves the cache untouched, so the next call tries again.
        if (!decoded.error.isEmpty())
            return std::nullopt;
        m_edgeBytes = bytes;
        m_edgeColor = decoded.borderColor;
    }
    return m_edgeColor;
}

bool PresetsController::failed(const QString &what, const QString &error)
{
    m_console.error(what + QStringLiteral(": ") + error);
    if (m_media)
        m_media->notify(error, translate(QStringLiteral("preset_failed")));
    // The failure may come from a preset file that has gone since the last listing, so the list is
    // brought up to date.
    refresh();
    return false;
}

bool PresetsController::apply(const QString &name)
{
    QString error;
    const std::optional<Preset> preset = m_store.load(name, &error);
    if (!preset)
        return failed(QStringLiteral("apply"), error);
    // A preset may come from anywhere (Import Preset): its photo address is not fetched on its own.
    if (m_media && m_media->pictures())
        m_media->pictures()->fromElsewhere(preset->style.backgroundUrl);
    // applyTo works from the current design and returns a whole one, so the editor takes the
    // preset in a single setDesign call.
    m_editor->setDesign(preset->applyTo(m_editor->design(), imageEdgeColor()));
    m_editor->updateDimensionFields();
    m_console.info(QStringLiteral("applied: ") + preset->name);
    emit applied(preset->name);
    return true;
}

bool PresetsController::saveCurrent(const QString &name)
{
    QString error;
    if (!m_store.save(Preset::fromDesign(name, m_editor->design(), imageEdgeColor()), &error))
        return failed(QStringLiteral("save"), error);
    m_console.info(QStringLiteral("saved: ") + name.trimmed());
    refresh();
    return true;
}

bool PresetsController::rename(const QString &from, const QString &to)
{
    QString error;
    if (!m_store.rename(from, to, &error))
        return failed(QStringLiteral("rename"), error);
    // The import setting refers to a preset by name, so it must follow the rename; otherwise the
    // next import would ask apply for a name that is gone.
    if (importPreset() == from)
        setImportPreset(to.trimmed());
    refresh();
    return true;
}

bool PresetsController::remove(const QString &name)
{
    QString error;
    if (!m_store.remove(name, &error))
        return failed(QStringLiteral("remove"), error);
    // An empty name turns off applying after imports; keeping the deleted name would make later
    // imports report a failed apply.
    if (importPreset() == name)
        setImportPreset(QString());
    refresh();
    return true;
}

bool PresetsController::importFrom(const QString &path)
{
    QString error;
    const std::optional<QString> name = m_store.importFile(path, &error);
    if (!name)
        return failed(QStringLiteral("import"), error);
    m_console.info(QStringLiteral("imported: ") + *name);
    refresh();
    return true;
}

bool PresetsController::exportTo(const QString &name, const QString &path)
{
    QString error;
    if (!m_store.exportFile(name, path, &error))
        return failed(QStringLiteral("export"), error);
    m_console.info(QStringLiteral("exported: ") + path);
    return true;
}

void PresetsController::importFile()
{
    if (!m_media)
        return;
    m_media->openImage(translate(QStringLiteral("import_preset")), {QStringLiteral("json")},
                       MediaDialogs::FileKind::Preset, [this](const MediaDialogs::Answer &answer) {
                           if (answer.kind == MediaDialogs::Answer::Kind::Chosen)
                               importFrom(answer.path);
                       });
}

void PresetsController::exportFile(const QString &name)
{
    if (!m_media)
        return;
    m_media->saveFile(translate(QStringLiteral("export_preset")), PresetStore::fileNameFor(name),
                      {QStringLiteral("json")}, MediaDialogs::FileKind::Preset,
                      [this, name](const MediaDialogs::Answer &answer) {
                          if (answer.kind == MediaDialogs::Answer::Kind::Chosen)
                              exportTo(name, answer.path);
                      });
}

} // namespace vellumo
