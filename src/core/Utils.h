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

    // What a message written to the makers is about; an issue goes to the issues address.
    enum class FeedbackType { Feedback, Suggestion, Issue };
    Q_ENUM(FeedbackType)

    // Where the contact e-mail goes and the version it names; read from the configuration and the
    // metadata record, which live above this layer, so start-up installs the source.
    struct ContactDetails {
        QString supportAddress;
        QString issuesAddress;
        QString formattedVersion;
    };
    using ContactDetailsSource = std::function<ContactDetails()>;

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
    // The same, with the text the log shows instead of the address (an address that carries a message).
    // opened, when given, learns whether the platform took the address.
    void openUrl(const QUrl &url, const QString &shownAs, std::function<void(bool opened)> opened = {});
    // Composes the e-mail to the makers (message, rating, version, platform and route) and opens it in
    // the system's mail client. The log names the recipient's role only: the address holds the
    // user's own words.
    Q_INVOKABLE void contactEmail(vellumo::Utils::FeedbackType type, const QString &message,
                                  const QString &route, double rating, const QString &subject);
    // The mail as it would be handed over, for a caller that tells the user when no mail client took it.
    struct ContactMail {
        QString recipient;
        QString subject;
        QString body;
    };
    void contactEmail(FeedbackType type, const QString &message, const QString &route, double rating,
                      const QString &subject, std::function<void(bool opened, const ContactMail &mail)> done);
    void setContactDetailsSource(ContactDetailsSource source) { m_contactDetails = std::move(source); }
    ContactDetailsSource contactDetailsSource() const { return m_contactDetails; }
    // The address a message of this type goes to; "" when none is configured.
    QString contactAddress(FeedbackType type) const;
    // The body: the message, an empty line, then the rating, version, platform and route lines, every
    // line ended by lineBreak.
    static QString contactEmailBody(const QString &message, double rating, const QString &formattedVersion,
                                    const QString &platformName, const QString &route,
                                    const QString &lineBreak);
    // The whole "mailto:" address. Subject and body are encoded so that they stay one field each: a
    // "#" or "&" in the user's text would otherwise end the address or start a new header.
    static QString contactEmailUrl(FeedbackType type, const QString &subject, const QString &body,
                                   const ContactDetails &details);
    // Percent-encodes the UTF-8 bytes of everything except letters, digits and the characters
    // ! # $ & ' ( ) * + , - . / : ; = ? _ ~ @ (the encoding of a whole URI).
    static QString encodeFullUri(const QString &text);
    // "\r\n" on iOS, "\n" elsewhere.
    static QString lineBreak();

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
    ContactDetailsSource m_contactDetails;
    std::unique_ptr<UrlLauncher> m_launcher;
};

} // namespace vellumo
