#pragma once

#include "media/FilterThumbnails.h"

#include <QQuickAsyncImageProvider>

#include <memory>

namespace vellumo {

// "image://filters/GENERATION/INDEX": the filter strip's preview of filter INDEX for the image of
// GENERATION (FilterThumbnails). Answered when the worker that makes that generation's previews has
// finished, so the strip never waits on the interface thread.
class FilterThumbnailProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *id = "filters";

    explicit FilterThumbnailProvider(std::shared_ptr<FilterThumbnails::Store> store);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    std::shared_ptr<FilterThumbnails::Store> m_store;
};

} // namespace vellumo
