/*
 * Turns a click on a photo into a new background in two stages, and keeps the strip's item list in
 * step with the editor session. choosePhoto() records the address as pending and asks the loader
 * for the picture; apply() then writes it to the design, either at once or when the loader reports
 * that address. The pending address links the two stages: loader signals for any other address are
 * ignored. Success and failure both clear it together with the stored callback.
 */
#include "app/background/ImageControlsController.h"

#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/ImageLoader.h"
#include "services/UnsplashResponse.h"

#include <QJsonObject>

namespace vellumo {

ImageControlsController::ImageControlsController(EditorController *editor, ImageLoader *loader,
                                                 QObject *parent)
    : QObject(parent)
    , m_editor(editor ? editor : ServiceRegistry::instance().find<EditorController>())
    , m_loader(loader)
{
    if (m_editor)
        connect(m_editor->session(), &EditorSession::stockPhotosChanged, this,
                &ImageControlsController::rebuildItems);
    // Fills the list once by hand, because the signal only reports later changes and there may be
    // no editor to send it.
    rebuildItems();
}

ImageControlsController::~ImageControlsController() = default;

ImageControlsController *ImageControlsController::to()
{
    return ServiceRegistry::instance().get<ImageControlsController>();
}

EditorController *ImageControlsController::editor() const
{
    return m_editor;
}

QString ImageControlsController::unsplashPicture() const
{
    return BgUnsplashPhotosDefaultItems::unsplashButtonPicture();
}

QString ImageControlsController::uploadPicture() const
{
    return BgUnsplashPhotosDefaultItems::uploadButtonPicture();
}

// Builds the whole list afresh and compares it with the old one, so itemsChanged is emitted only
// when the content differs.
void ImageControlsController::rebuildItems()
{
    QVariantList items = BgUnsplashPhotosDefaultItems::items();
    if (m_editor) {
        for (const QVariant &record : m_editor->session()->stockPhotos()) {
            const QVariantMap item = UnsplashResponse::photoItem(QJsonObject::fromVariantMap(record.toMap()));
            if (!item.isEmpty())
                items.append(item);
        }
    }
    if (items == m_items)
        return;
    m_items = items;
    emit itemsChanged();
}

ImageLoader *ImageControlsController::loader()
{
    if (!m_loader) {
        ServiceRegistry &registry = ServiceRegistry::instance();
        m_loader = registry.isRegistered<ImageLoader>() ? registry.find<ImageLoader>()
                                                        : registry.registerImmediate<ImageLoader>();
    }
    // The flag keeps later calls from connecting again, which would run the handlers several times
    // for one signal.
    if (m_loader && !m_loaderWired) {
        m_loaderWired = true;
        connect(m_loader, &ImageLoader::loaded, this, [this](const QString &address) {
            // The loader also serves other requests, and an earlier choice may still arrive. If A
            // is chosen and then B, the pending address is B, so A's arrival changes nothing.
            if (!m_pending.isEmpty() && address == m_pending)
                apply(address);
        });
        connect(m_loader, &ImageLoader::failed, this, [this](const QString &address, const QString &error) {
            if (m_pending.isEmpty() || address != m_pending)
                return;
            // Drops the callback before the pending address is cleared, since the photo it was
            // waiting for never became the background.
            m_chosen = nullptr;
            setPending(QString());
            m_console.error(QStringLiteral("the photo could not be loaded; the background stays: ") + error);
            UIUtils::instance().showSnackBar(translate(QStringLiteral("photo_load_failed")),
                                             translate(QStringLiteral("background")),
                                             QStringLiteral("error"));
            emit photoFailed(address, error);
        });
    }
    return m_loader;
}

void ImageControlsController::setPending(const QString &regular)
{
    if (m_pending == regular)
        return;
    m_pending = regular;
    emit pendingPhotoChanged();
}

void ImageControlsController::choosePhoto(const QString &regular)
{
    choosePhoto(regular, {});
}

void ImageControlsController::choosePhoto(const QString &regular, std::function<void()> chosen)
{
    EditorController *design = editor();
    if (!design || !design->isReady() || regular.isEmpty())
        return;
    ImageLoader *pictures = loader();
    if (!pictures)
        return;
    // Overwrites the callback of a choice still loading, so a replaced choice never runs its own.
    m_chosen = std::move(chosen);
    setPending(regular);
    // The user asks for this photo: one more attempt, also where it failed before.
    pictures->forget(regular);
    // A picture returned here is already at hand and is applied at once. A null one leaves the
    // choice pending until the loader signals loaded or failed.
    if (!pictures->load(regular).isNull())
        apply(regular);
}

void ImageControlsController::apply(const QString &regular)
{
    // Takes the callback out of the member before any signal is emitted, so it runs at most once
    // and a new choice made by a listener can store its own without losing it.
    std::function<void()> chosen = std::exchange(m_chosen, nullptr);
    setPending(QString());
    if (EditorController *design = editor()) {
        // The address goes in before the type, so the design is not switched to a photo background
        // while it still holds the previous address.
        design->setBackgroundUrl(regular);
        design->setBackgroundType(BackgroundType::Url);
    }
    if (chosen)
        chosen();
}

} // namespace vellumo
