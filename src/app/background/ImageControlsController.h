#pragma once

#include "core/Console.h"
#include "core/Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vellumo {

class EditorController;
class ImageLoader;

// What the strip of photo backgrounds shows and does: the photo items (the built-in photos first, then
// one per stock photo the service fetched), the pictures of its Unsplash and Upload buttons, and choosing
// a photo as background. A chosen photo is loaded first, through the application's picture loader: only
// a photo that arrived becomes the background, so a photo that cannot be loaded leaves the background as
// it was and the user is told with a snack bar.
class ImageControlsController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged FINAL)
    Q_PROPERTY(QString unsplashPicture READ unsplashPicture CONSTANT FINAL)
    Q_PROPERTY(QString uploadPicture READ uploadPicture CONSTANT FINAL)
    // The "regular" address of the photo being loaded after a choice, "" when none.
    Q_PROPERTY(QString pendingPhoto READ pendingPhoto NOTIFY pendingPhotoChanged FINAL)

public:
    // editor: the registry's when null. loader: the registry's (made there when missing) when null.
    explicit ImageControlsController(EditorController *editor = nullptr, ImageLoader *loader = nullptr,
                                     QObject *parent = nullptr);
    ~ImageControlsController() override;

    static ImageControlsController *to();

    // Each a map with "thumb", "regular", "name" and, for fetched photos, "tooltip". Fetched records whose
    // picture addresses are not web addresses are left out.
    QVariantList items() const { return m_items; }
    QString unsplashPicture() const;
    QString uploadPicture() const;
    QString pendingPhoto() const { return m_pending; }

    // Makes the photo at `regular` the background (type "url") once it has loaded; nothing while the
    // design is not ready (the strip's tiles are inert then). A later choice replaces one still loading.
    Q_INVOKABLE void choosePhoto(const QString &regular);
    // The same; `chosen` runs once the photo has become the background.
    void choosePhoto(const QString &regular, std::function<void()> chosen);

signals:
    void itemsChanged();
    void pendingPhotoChanged();
    // A chosen photo could not be loaded; the background stayed as it was.
    void photoFailed(const QString &regular, const QString &error);

private:
    EditorController *editor() const;
    ImageLoader *loader();
    void rebuildItems();
    void setPending(const QString &regular);
    void apply(const QString &regular);

    QPointer<EditorController> m_editor;
    QPointer<ImageLoader> m_loader;
    bool m_loaderWired = false;
    QVariantList m_items;
    QString m_pending;
    std::function<void()> m_chosen;
    Console m_console{QStringLiteral("ImageControls")};
};

} // namespace vellumo
