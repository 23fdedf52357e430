#pragma once

#include "Console.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vellumo {

// Small helpers every part of the interface uses: the narrow/wide switch at a window width of 800 and the
// sizes that follow it, opening addresses, the clipboard, the platform name, the input filters and the
// edge-colour sampling done at import. One instance, reached from QML as the singleton `Utils`; the
// window keeps `windowWidth` up to date.
class Utils : public QObject {
    Q_OBJECT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged FINAL)
    Q_PROPERTY(bool isSmallScreen READ isSmallScreen NOTIFY isSmallScreenChanged FINAL)
    Q_PROPERTY(QSizeF mediaButtonSize READ mediaButtonSize NOTIFY mediaButtonSizeChanged FINAL)
    Q_PROPERTY(double popupItemHeight READ popupItemHeight NOTIFY popupItemHeightChanged FINAL)

public:
    // The window width that separates the narrow (phone-like) from the wide (desktop) arrangement.
    static constexpr double wideThreshold = 800;

    // How a route opens on a narrow window.
    enum class NavigationMethod { Push, ReplaceCurrent, ReplaceAll };
    Q_ENUM(NavigationMethod)

    // What the platform offers to open addresses; replaced in tests.
    class UrlLauncher {
    public:
        virtual ~UrlLauncher() = default;
        // Answers, possibly later, whether some application can open the address.
        virtual void canLaunch(const QUrl &url, std::function<void(bool)> answer) = 0;
        // Opens the address in its default application; false when the platform refused.
        virtual bool launch(const QUrl &url) = 0;
    };
    using RouteOpener =
        std::function<void(const QString &route, NavigationMethod method, const QVariantMap &parameters)>;

    static Utils &instance();
    explicit Utils(QObject *parent = nullptr);
    ~Utils() override;

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool isSmallScreen() const { return m_windowWidth < wideThreshold; }
    // 80 x 50 on wide windows, 60 x 50 on narrow ones: the size of every picture tile.
    QSizeF mediaButtonSize() const;
    // 30 on wide windows, 48 on narrow ones: the height of popup menu entries.
    double popupItemHeight() const;

    // Logs the address, asks the platform whether it can open it (logging "cannot launch" when not) and
    // then asks it to open it in any case.
    Q_INVOKABLE void openUrl(const QString &address);
    // Puts the text on the clipboard and confirms it with a snack bar for 2 seconds.
    Q_INVOKABLE void copyToClipboard(const QString &text);
    // "Android", "iOS", "Windows", "macOS", "Linux", "Fuchsia" or "unknown".
    Q_INVOKABLE QString platformName() const;
    Q_INVOKABLE bool isDesktop() const;
    Q_INVOKABLE bool isMobile() const;
    Q_INVOKABLE bool isWindows() const;
    Q_INVOKABLE bool isMac() const;
    // The prefix of a hotkey hint: "⌘" on macOS, "Alt + ⌘" elsewhere (⌘ stands for the Meta key).
    Q_INVOKABLE QString metaKey() const;

    // Text-input filters: keep only the digits 0 to 9; drop every whitespace character.
    Q_INVOKABLE static QString inputFormatterNumericOnly(const QString &text);
    Q_INVOKABLE static QString inputFormatterRestrictSpaces(const QString &text);

    // The one way to open a secondary screen: a page on narrow windows, a dialog over the editor on wide
    // ones. The navigation itself belongs to the application's navigator, which installs itself here.
    Q_INVOKABLE void adaptiveRouteOpen(const QString &route,
                                       vellumo::Utils::NavigationMethod method = NavigationMethod::Push,
                                       const QVariantMap &parameters = {});
    void setRouteOpener(RouteOpener opener) { m_routeOpener = std::move(opener); }

    // The colour of the image's top-left pixel as stored (RGBA, no conversion); fully transparent black
    // becomes opaque white so the frame of an image with a transparent corner is not invisible.
    static QColor extractBackgroundColorFromImage(const QImage &image);

    void setUrlLauncher(std::unique_ptr<UrlLauncher> launcher);

signals:
    void windowWidthChanged();
    void isSmallScreenChanged();
    void mediaButtonSizeChanged();
    void popupItemHeightChanged();

private:
    Console m_console{QStringLiteral("Utils")};
    double m_windowWidth = 1000;
    RouteOpener m_routeOpener;
    std::unique_ptr<UrlLauncher> m_launcher;
};

} // namespace vellumo
