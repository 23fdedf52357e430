/*
 * Ties the interface to the platform: the switch between narrow and wide layout, opening
 * addresses, mail to the makers, the clipboard, text filters and the sampling of an image's corner
 * colour. Mails and plain addresses share one path: openUrl() asks the launcher whether an address
 * can be opened, and the answer, which may come later from the event loop, triggers the launch
 * itself. The launcher, the contact source and the route opener are installed from outside. Only
 * the launcher has a default; without a contact source a mail is composed with empty details, and
 * without an opener a route is logged and dropped.
 */
#include "Utils.h"

#include "PlatformInfo.h"
#include "Translations.h"
#include "UIUtils.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace vellumo {

namespace {

// Asks the desktop's own registry of handlers. On Linux that is xdg-mime (the same database xdg-open
// uses); the scheme goes in as a separate argument, never through a shell, and only if it is a valid
// scheme name.
class DesktopUrlLauncher : public Utils::UrlLauncher {
public:
    // Calls answer once, either before this returns or, on the Linux path, later from the event
    // loop, so a caller must cope with both.
    void canLaunch(const QUrl &url, std::function<void(bool)> answer) override
    {
        // A text such as "readme" parses as a bare path with no scheme and is refused here.
        if (!url.isValid() || url.scheme().isEmpty()) {
            answer(false);
            return;
        }
        // For a file only its existence is checked, not whether an application is registered for
        // its type.
        if (url.isLocalFile()) {
            answer(QFileInfo::exists(url.toLocalFile()));
            return;
        }
        // No registry is asked on the other platforms; there the result of launch() is the real
        // answer.
        if (PlatformInfo::native() != PlatformInfo::Platform::Linux) {
            answer(true);
            return;
        }
        static const QRegularExpression schemeName(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
        const QString scheme = url.scheme().toLower();
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (!schemeName.match(scheme).hasMatch() || xdgMime.isEmpty()) {
            answer(false);
            return;
        }
        // Owned by the Utils singleton and not by this launcher, so a query still running survives
        // setUrlLauncher(); the handlers capture the process and the answer but not this object.
        auto *process = new QProcess(&Utils::instance());
        QObject::connect(process, &QProcess::finished, process,
                         [process, answer](int code, QProcess::ExitStatus status) {
                             // A clean exit is not enough: the output must also name a handler, so
                             // a blank reply counts as no.
                             const bool found = status == QProcess::NormalExit && code == 0 &&
                                                !process->readAllStandardOutput().trimmed().isEmpty();
                             process->deleteLater();
                             answer(found);
                         });
        // A process that fails to start never emits finished, so it has to be answered here. A
        // crash does emit finished as well, and answering it here too would call answer twice.
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, answer](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             process->deleteLater();
                             answer(false);
                         });
        // Started only after both handlers are connected, because a failure to start can be
        // signalled from within start().
        process->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                                 QStringLiteral("x-scheme-handler/") + scheme});
    }

    bool launch(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// The address a message of this type goes to.
const QString &recipientOf(Utils::FeedbackType type, const Utils::ContactDetails &details)
{
    // Feedback and suggestions share the support address. The result refers into details, so it
    // must be copied before that object goes away, as contactAddress() does by returning a
    // QString.
    return type == Utils::FeedbackType::Issue ? details.issuesAddress : details.supportAddress;
}
} // namespace

Utils &Utils::instance()
{
    static Utils *utils = new Utils; // lives until the process ends, like the interface that uses it
    return *utils;
}

Utils::Utils(QObject *parent)
    : QObject(parent)
    , m_launcher(std::make_unique<DesktopUrlLauncher>())
{
}

Utils::~Utils() = default;

// Going from 1000 to 900 emits windowWidthChanged alone; going on to 799 crosses the threshold and
// emits all four signals. A width of exactly 800 still counts as wide.
void Utils::setWindowWidth(double width)
{
    if (qFuzzyCompare(m_windowWidth, width))
        return;
    // Read before the assignment, since isSmallScreen() is computed from m_windowWidth.
    const bool wasSmall = isSmallScreen();
    m_windowWidth = width;
    emit windowWidthChanged();
    // The tile size and the entry height are computed on demand, so any further value that depends
    // on the switch needs its change signal in this block.
    if (wasSmall != isSmallScreen()) {
        emit isSmallScreenChanged();
        emit mediaButtonSizeChanged();
        emit popupItemHeightChanged();
    }
}

QSizeF Utils::mediaButtonSize() const
{
    return isSmallScreen() ? QSizeF(60, 50) : QSizeF(80, 50);
}

double Utils::popupItemHeight() const
{
    return isSmallScreen() ? 48 : 30;
}

void Utils::openUrl(const QString &address)
{
    openUrl(QUrl(address), address);
}

void Utils::openUrl(const QUrl &url, const QString &shownAs, std::function<void(bool opened)> opened)
{
    m_console.info(QStringLiteral("launching: ") + shownAs);
    // The answer can arrive after this object is gone; then nothing is launched and opened is not
    // called.
    QPointer<Utils> self(this);
    m_launcher->canLaunch(url, [self, url, shownAs, opened = std::move(opened)](bool possible) {
        if (!self)
            return;
        if (!possible)
            self->m_console.error(QStringLiteral("cannot launch"));
        // Asked in any case: the answer above can be wrong (a handler that the registry does not list).
        const bool launched = self->m_launcher->launch(url);
        if (!launched)
            self->m_console.error(QStringLiteral("the platform did not open ") + shownAs);
        // Reports the result of launch(), not the registry's answer: a "no" followed by a
        // successful launch still gives true.
        if (opened)
            opened(launched);
    });
}

QString Utils::lineBreak()
{
    return PlatformInfo::current() == PlatformInfo::Platform::IOS ? QStringLiteral("\r\n")
                                                                  : QStringLiteral("\n");
}

QString Utils::contactEmailBody(const QString &message, double rating, const QString &formattedVersion,
                                const QString &platformName, const QString &route, const QString &lineBreak)
{
    // The bar gives whole stars; anything else is cut to the stars it fills.
    const int stars = std::max(0, static_cast<int>(rating));
    // With the message "Hi", a rating of 3.7 and "\n", the text starts with "Hi", an empty line
    // and "Rating: " followed by three stars. A rating of 0 or below leaves that line without
    // stars.
    return message + lineBreak + lineBreak + QStringLiteral("Rating: ") + QString(stars, QChar(0x2729)) +
           lineBreak + QStringLiteral("App Version: ") + formattedVersion + lineBreak +
           QStringLiteral("Platform: ") + platformName + lineBreak + QStringLiteral("Route: ") + route +
           lineBreak;
}

QString Utils::encodeFullUri(const QString &text)
{
    // The percent sign is not in the list, so text that is already encoded gets encoded again:
    // "%20" becomes "%2520".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral("!#$&'()*+,/:;=?@")));
}

QString Utils::contactEmailUrl(FeedbackType type, const QString &subject, const QString &body,
                               const ContactDetails &details)
{
    const QString &recipient = recipientOf(type, details);
    // The list of encodeFullUri() without "#" and "&": "a&b #1" becomes "a%26b%20%231".
    const auto field = [](const QString &text) {
        return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral("!$'()*+,/:;=?@")));
    };
    return QStringLiteral("mailto:") + encodeFullUri(recipient) + QStringLiteral("?subject=") +
           field(subject) + QStringLiteral("&body=") + field(body);
}

void Utils::contactEmail(FeedbackType type, const QString &message, const QString &route, double rating,
                         const QString &subject)
{
    contactEmail(type, message, route, rating, subject, {});
}

void Utils::contactEmail(FeedbackType type, const QString &message, const QString &route, double rating,
                         const QString &subject,
                         std::function<void(bool opened, const ContactMail &mail)> done)
{
    // Fetched anew for each mail, so a changed configuration takes effect without reinstalling the
    // source.
    const ContactDetails details = m_contactDetails ? m_contactDetails() : ContactDetails{};
    const QString body =
        contactEmailBody(message, rating, details.formattedVersion, PlatformInfo::name(), route, lineBreak());
    const QString address = contactEmailUrl(type, subject, body, details);
    const QString role = type == FeedbackType::Issue ? QStringLiteral("issues") : QStringLiteral("support");
    // Holds its own copies, because the launcher's answer can come after this function and its
    // locals are gone.
    ContactMail mail{recipientOf(type, details), subject, body};
    // QUrl's tolerant parser keeps the percent-encoded text as it is.
    openUrl(QUrl(address), QStringLiteral("mailto: message to the %1 address").arg(role),
            [done = std::move(done), mail = std::move(mail)](bool opened) {
                if (done)
                    done(opened, mail);
            });
}

QString Utils::contactAddress(FeedbackType type) const
{
    const ContactDetails details = m_contactDetails ? m_contactDetails() : ContactDetails{};
    return recipientOf(type, details);
}

void Utils::copyToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    else
        m_console.error(QStringLiteral("no clipboard available"));
    UIUtils::instance().showSnackBar(translate(QStringLiteral("copied_desc")),
                                     translate(QStringLiteral("copied")), QStringLiteral("copy"), 2);
}

QString Utils::platformName() const
{
    return PlatformInfo::name();
}
bool Utils::isDesktop() const
{
    return PlatformInfo::isDesktop();
}
bool Utils::isMobile() const
{
    return PlatformInfo::isMobile();
}
bool Utils::isWindows() const
{
    return PlatformInfo::isWindows();
}
bool Utils::isMac() const
{
    return PlatformInfo::isMac();
}

QString Utils::metaKey() const
{
    return PlatformInfo::isMac() ? QStringLiteral("\u2318") : QStringLiteral("Alt + \u2318");
}

QString Utils::inputFormatterNumericOnly(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // An explicit range, since QChar::isDigit() also accepts the digits of other scripts.
        // Signs and points go too: "-1.5" gives "15".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

QString Utils::inputFormatterRestrictSpaces(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // isSpace() covers tabs, line breaks and the no-break space as well as the ordinary space.
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

void Utils::adaptiveRouteOpen(const QString &route, NavigationMethod method, const QVariantMap &parameters)
{
    if (!m_routeOpener) {
        m_console.error(QStringLiteral("no navigator to open ") + route);
        return;
    }
    // The arguments are passed on unchanged; choosing between page and dialog is left to the
    // opener.
    m_routeOpener(route, method, parameters);
}

QColor Utils::extractBackgroundColorFromImage(const QImage &image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        Console(QStringLiteral("Utils")).error(QStringLiteral("no pixel to sample in an empty image"));
        return QColor::fromRgba(0xFFFFFFFF);
    }
    // The top-left alignment inside (width - 1, height - 1) is the offset (0, 0). Only that pixel is
    // converted: RGBA8888 is the unpremultiplied byte order the colour is read in, so a transparent
    // pixel keeps its colour channels when the image stores them.
    const QImage corner = image.copy(0, 0, 1, 1).convertToFormat(QImage::Format_RGBA8888);
    // Points into corner, which must stay alive while the bytes are read. The format fixes the
    // order in memory as red, green, blue, alpha on every processor.
    const uchar *bytes = corner.constBits();
    const int red = bytes[0], green = bytes[1], blue = bytes[2], alpha = bytes[3];
    // All four must be zero: opaque black (0, 0, 0, 255) and a transparent pixel with stored
    // colour such as (10, 0, 0, 0) are returned as they are.
    if (red == 0 && green == 0 && blue == 0 && alpha == 0)
        return QColor::fromRgba(0xFFFFFFFF);
    return QColor(red, green, blue, alpha);
}

// Passing null restores the default, so m_launcher is never null, which openUrl() relies on. An
// answer that is still pending launches through the new launcher, because openUrl() looks it up
// only when the answer arrives.
void Utils::setUrlLauncher(std::unique_ptr<UrlLauncher> launcher)
{
    m_launcher = launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>();
}

} // namespace vellumo
