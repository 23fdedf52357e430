#pragma once

#include "Console.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vellumo {

// The dialogs, the snack bar and the controls sheet, asked for from anywhere (C++ services as well as
// QML panels). This object only carries the requests: the window's overlay host listens to the signals,
// shows the popups and reports back when a dialog closes, so layers below the interface can show a
// message without knowing QML. Reached from QML as the singleton `UIUtils`.
class UIUtils : public QObject {
    Q_OBJECT

public:
    // The platform's in-app review facility (the stores' rating sheet on Android and iOS). None exists
    // on the desktop systems; a platform build installs its own.
    class InAppReview {
    public:
        virtual ~InAppReview() = default;
        virtual bool isAvailable() = 0;
        // Starts the review and says how it ended, as the platform words it.
        virtual QString requestReview() = 0;
    };
    // The store pages of the configuration: Google Play and the App Store.
    struct StoreLinks {
        QString google;
        QString apple;
    };
    using StoreLinksSource = std::function<StoreLinks()>;

    static UIUtils &instance();
    explicit UIUtils(QObject *parent = nullptr);
    ~UIUtils() override;

    // The store review shortcut: the in-app review where the platform offers it (Android, iOS), else the
    // store page (macOS always opens the App Store page); nothing on the other platforms.
    Q_INVOKABLE void rateAndReview();
    void setInAppReview(std::unique_ptr<InAppReview> review);
    void setStoreLinksSource(StoreLinksSource source) { m_storeLinks = std::move(source); }

    // A dialog around one of the window's parts (a panel of the screen table, e.g. "RateWidget"),
    // `width` wide with the standard insets. dismissible: whether a press outside closes it.
    Q_INVOKABLE int showPanelDialog(const QString &panel, double width = 400, bool dismissible = true);

    // A title (bold) over the message with an icon, for the given seconds: at the top of wide windows, at
    // the bottom of narrow ones. Icons are names the host knows ("info", "copy", "error", "check").
    Q_INVOKABLE void showSnackBar(const QString &message, const QString &title = QString(),
                                  const QString &icon = QStringLiteral("info"), int seconds = 7);

    // A titled dialog with the message in a scrollable area and one button (closeText, default the
    // translation of "okay"). Returns the dialog's id; dialogFinished(id) follows when it closes.
    Q_INVOKABLE int showSimpleDialog(const QString &title, const QString &message,
                                     const QString &closeText = QString());
    int showSimpleDialog(const QString &title, const QString &message, const QString &closeText,
                         std::function<void()> onClosed);

    // A dialog without title bar: picture, title, optional subtitle, message, and a row with an outlined
    // close button and, when an action (a QML function) is given, a filled button that runs it. The
    // dialog stays open after the action unless the action calls closeDialog(id).
    Q_INVOKABLE int showImageDialog(const QString &picture, const QString &message, const QString &closeText,
                                    const QString &title, const QVariant &action = QVariant(),
                                    const QString &actionStyle = QString(),
                                    const QString &actionText = QString(),
                                    const QString &subTitle = QString());

    // A modal sheet rising from the bottom with the title (and an optional action control beside it), a
    // divider and the content (a QML Component); at most `width` wide when width > 0.
    Q_INVOKABLE void showControlsSheet(const QVariant &content, const QString &title,
                                       const QVariant &action = QVariant(), double width = -1);

    // Asks the host to close a dialog that is open.
    Q_INVOKABLE void closeDialog(int id);
    // Called by the host once a dialog has closed; runs the C++ continuation and emits dialogFinished.
    Q_INVOKABLE void finishDialog(int id);

    // Whether a window is there to show what is asked for.
    bool hasHost() const;

signals:
    void snackBarRequested(const QString &message, const QString &title, const QString &icon, int seconds);
    // options: kind ("simple", "image" or "panel"), title, message, closeText and, for image dialogs,
    // picture, action, actionStyle, actionText, subTitle.
    void dialogRequested(int id, const QVariantMap &options);
    void controlsSheetRequested(const QVariant &content, const QString &title, const QVariant &action,
                                double width);
    void closeDialogRequested(int id);
    void dialogFinished(int id);

private:
    int nextId() { return ++m_lastId; }
    bool requireHost(const char *what) const;

    Console m_console{QStringLiteral("UIUtils")};
    int m_lastId = 0;
    QHash<int, std::function<void()>> m_onClosed;
    std::unique_ptr<InAppReview> m_review;
    StoreLinksSource m_storeLinks;
};

} // namespace vellumo
