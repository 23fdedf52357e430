#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

namespace vellumo {

// The import and export operations of the editor, carried out by the media layer (file dialogs,
// clipboard, decoding, palette, PNG encoding, worker threads). EditorController holds one and forwards its
// operations of the same names to it, so that callers (QML, hotkeys, capture) use the design state's own
// names while the design layer depends on nothing above it.
class MediaOperations {
public:
    virtual ~MediaOperations() = default;

    using BytesCallback = std::function<void(std::optional<QByteArray> bytes)>;

    // The common landing step of every import; done runs with true when the design holds the new media,
    // with false when the bytes did not decode.
    using DoneCallback = std::function<void(bool ok)>;
    virtual void decodeMedia(const QByteArray &bytes, DoneCallback done) = 0;
    virtual void pickImage(BytesCallback done) = 0;
    virtual void importMedia() = 0;
    virtual void paste() = 0;
    virtual void droppedImage(const QList<QUrl> &files) = 0;
    virtual void autoBackground() = 0;
    virtual void generateGradientBackground() = 0;
    virtual void importBackground() = 0;
    virtual void importDemo() = 0;

    virtual void exportDesign() = 0;
    virtual void copy() = 0;
    virtual void exportOriginalMedia() = 0;
    virtual void write(BytesCallback done) = 0;
};

} // namespace vellumo
