/*
 * Runs the feedback code against process-wide singletons whose outside effects are replaced by
 * fakes, then checks what came out: opened addresses, dialog and snack bar signals, log lines and
 * the clipboard. Before each test or data row, init() installs a new launcher and a new review
 * fake that write into fields of the test object, and cleanup() takes them out again. The pure
 * helpers for body, recipient and encoding are pinned with literal values first, so that later
 * tests can build their expected addresses with those same helpers. A platform override has to be
 * set before the call under test, because line breaks, store links and prompts depend on it.
 */
#include "LogCapture.h"

#include "app/feedback/FeedbackScreenController.h"
#include "app/feedback/RatePrompt.h"
#include "app/feedback/RateWidgetController.h"
#include "app/navigation/NavigationObserver.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"
#include "services/ConfigService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumo;
using P = PlatformInfo::Platform;

namespace {

// The two addresses differ so that a message sent to the wrong one fails the comparison.
const QString Support = QStringLiteral("help@vellumo.test");
const QString Issues = QStringLiteral("bugs@vellumo.test");
// The plus sign is deliberate input: it must reach the mail address unescaped, as in "v2.0.1+40".
const QString Version = QStringLiteral("v2.0.1+40");
// U+2729 fits in one QChar but takes three bytes in UTF-8, so each star shows up as "%E2%9C%A9" in
// an address.
const QString Star = QString(QChar(0x2729));

// Answers canLaunch() at once instead of later, so a test can check the result right after the
// call. The list is borrowed and has to be set before the first launch.
struct RecordingLauncher : Utils::UrlLauncher {
    bool possible = true;
    QStringList *launched = nullptr;
    void canLaunch(const QUrl &, std::function<void(bool)> answer) override { answer(possible); }
    bool launch(const QUrl &url) override
    {
        // FullyEncoded keeps the percent escapes. The default form of toString() would turn "%20"
        // back into a space, and the encoded addresses expected below would not match.
        launched->append(url.toString(QUrl::FullyEncoded));
        return possible;
    }
};

// Counts review requests through a borrowed counter, which must be set before requestReview() is
// called.
struct FakeReview : UIUtils::InAppReview {
    bool available = false;
    int *requests = nullptr;
    bool isAvailable() override { return available; }
    QString requestReview() override
    {
        ++*requests;
        // The text comes back in the log as "review result: completed", which rateAndReview()
        // looks for.
        return QStringLiteral("completed");
    }
};

} // namespace

// The contact e-mail (body, recipient, encoding), the contact form and the rating panel, the store
// review shortcut per platform and the automatic rating prompt.
class TstFeedback : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The spies made here live for the whole run, which is why init()
    // empties them.
    void initTestCase()
    {
        // Sends the standard paths to test locations, away from the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        // The expected messages are English literals, so the language must not follow the
        // machine's locale.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        // A connected listener is what UIUtils takes for a window that shows its requests.
        m_dialogs = std::make_unique<QSignalSpy>(&UIUtils::instance(), &UIUtils::dialogRequested);
        m_snackBars = std::make_unique<QSignalSpy>(&UIUtils::instance(), &UIUtils::snackBarRequested);
    }

    // Qt Test calls this before each test function, and for data-driven ones before each row, so
    // no row sees what another one recorded.
    void init()
    {
        m_launched.clear();
        auto launcher = std::make_unique<RecordingLauncher>();
        launcher->launched = &m_launched;
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // object itself stays at its heap address, so tests can still change its answers through
        // m_launcher.
        m_launcher = launcher.get();
        Utils::instance().setUrlLauncher(std::move(launcher));
        // The lambda captures nothing, so it can stay installed after the test; cleanup() does not
        // remove it.
        Utils::instance().setContactDetailsSource([] {
            return Utils::ContactDetails{Support, Issues, Version};
        });
        UIUtils::instance().setStoreLinksSource([] {
            return UIUtils::StoreLinks{QStringLiteral("https://play.test/vellumo"),
                                       QStringLiteral("https://apps.test/vellumo")};
        });
        m_reviews = 0;
        auto review = std::make_unique<FakeReview>();
        review->requests = &m_reviews;
        m_review = review.get();
        UIUtils::instance().setInAppReview(std::move(review));
        m_dialogs->clear();
        m_snackBars->clear();
        // The order matters: "/feedback" is the current route and "/settings" the one before it,
        // and the composed e-mails are expected to name "/settings".
        NavigationObserver::instance().routeShown(QStringLiteral("/settings"));
        NavigationObserver::instance().routeShown(QStringLiteral("/feedback"));
        // A new capture for each row keeps a line logged by an earlier one from satisfying a
        // check.
        m_log = std::make_unique<testsupport::LogCapture>();
    }

    // Runs after failed tests too, so a QCOMPARE that returns early leaves no override or fake
    // behind. The raw pointers m_launcher and m_review must not be used from here until the next
    // init().
    void cleanup()
    {
        m_log.reset();
        PlatformInfo::setOverride(std::nullopt);
        Utils::instance().setUrlLauncher(nullptr);
        UIUtils::instance().setInAppReview(nullptr);
        // Takes down in the reverse of the order promptAtStart() sets up: first the registry with
        // its Persistence, then the HiveService.
        ServiceRegistry::instance().clear();
        HiveService::reset();
    }

    // Three stars and six words: the message, an empty line, then the rating, version, platform and
    // route lines, each ended by the platform's line break.
    void bodyLines_data()
    {
        // Platforms travel as int, here and in the other tables, which spares registering the enum
        // as a meta type; the test casts them back.
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("linux") << int(P::Linux) << "\n";
        // Windows gets the plain newline as well; of these rows only iOS uses the two-character
        // break.
        QTest::newRow("windows") << int(P::Windows) << "\n";
        QTest::newRow("ios") << int(P::IOS) << "\r\n";
    }
    void bodyLines()
    {
        QFETCH(int, platform);
        QFETCH(QString, lineBreak);
        PlatformInfo::setOverride(P(platform));
        QCOMPARE(Utils::lineBreak(), lineBreak);
        const QString body =
            Utils::contactEmailBody(QStringLiteral("the export button does nothing here"), 3, Version,
                                    PlatformInfo::name(), QStringLiteral("/settings"), Utils::lineBreak());
        // The body ends with a line break, so split() yields a last empty piece: message, empty
        // line, four detail lines and "" make seven. On iOS a lone "\n" would stay inside a piece
        // and fail the comparison.
        const QStringList lines = body.split(lineBreak);
        QCOMPARE(lines, QStringList({"the export button does nothing here", "",
                                     "Rating: " + Star + Star + Star, "App Version: v2.0.1+40",
                                     "Platform: " + PlatformInfo::name(), "Route: /settings", ""}));
    }

    void recipients_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("recipient");
        QTest::newRow("feedback") << int(Utils::FeedbackType::Feedback) << Support;
        QTest::newRow("suggestion") << int(Utils::FeedbackType::Suggestion) << Support;
        QTest::newRow("issue") << int(Utils::FeedbackType::Issue) << Issues;
    }
    void recipients()
    {
        QFETCH(int, type);
        QFETCH(QString, recipient);
        const QString url = Utils::contactEmailUrl(Utils::FeedbackType(type), QStringLiteral("S"),
                                                   QStringLiteral("B"), {Support, Issues, Version});
        // One-letter subject and body need no escaping, so the rows differ in the recipient alone.
        QCOMPARE(url, "mailto:" + recipient + "?subject=S&body=B");
    }

    // Letters, digits and the marks of a whole address stay; everything else becomes the percent-encoding
    // of its UTF-8 bytes. Inside the subject and the body "#" and "&" are encoded too: left as they are
    // they would end the message ("#") or start another header ("&").
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        // "whole" is the result of encodeFullUri(), "inField" that of the same text used as a
        // subject.
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("inField");
        QTest::newRow("letters and digits") << "AZaz09"
                                            << "AZaz09"
                                            << "AZaz09";
        QTest::newRow("unreserved marks") << "-._~"
                                          << "-._~"
                                          << "-._~";
        QTest::newRow("kept delimiters") << "!$'()*+,/:;=?@"
                                         << "!$'()*+,/:;=?@"
                                         << "!$'()*+,/:;=?@";
        // The one row where the two columns differ: both marks survive in a whole address but
        // become "%23%26" inside a field.
        QTest::newRow("fragment and field marks") << "#&"
                                                  << "#&"
                                                  << "%23%26";
        QTest::newRow("space and line breaks") << " \n\r"
                                               << "%20%0A%0D"
                                               << "%20%0A%0D";
        // A percent sign is escaped even if it already starts an escape, so text must be encoded
        // just once: "%20" would turn into "%2520".
        QTest::newRow("percent") << "100%"
                                 << "100%25"
                                 << "100%25";
        QTest::newRow("other ASCII marks") << "\"<>[\\]^`{|}"
                                           << "%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"
                                           << "%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D";
        QTest::newRow("star (3 bytes)") << Star << "%E2%9C%A9"
                                        << "%E2%9C%A9";
        QTest::newRow("accented letter") << QString::fromUtf8("é") << "%C3%A9"
                                         << "%C3%A9";
        // The emoji is two QChars, a surrogate pair. They have to be joined into one code point
        // before conversion to give these four bytes; encoding each half alone would not.
        QTest::newRow("emoji (4 bytes)") << QString::fromUtf8("😀") << "%F0%9F%98%80"
                                         << "%F0%9F%98%80";
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, whole);
        QFETCH(QString, inField);
        QCOMPARE(Utils::encodeFullUri(text), whole);
        // The text goes into the subject only; escapes in the body are covered by
        // contactEmailOpensTheComposedAddress().
        QCOMPARE(Utils::contactEmailUrl(Utils::FeedbackType::Feedback, text, QStringLiteral("b"),
                                        {Support, Issues, Version}),
                 "mailto:" + Support + "?subject=" + inField + "&body=b");
    }

    // The address the mail client gets, whole; the log names only the recipient's role.
    void contactEmailOpensTheComposedAddress()
    {
        // Fixes both the line break, "%0A" in the address, and the platform name in the body.
        PlatformInfo::setOverride(P::Linux);
        Utils::instance().contactEmail(Utils::FeedbackType::Issue,
                                       QStringLiteral("crash when I press export"), QStringLiteral("/"), 2,
                                       QStringLiteral("Vellumo Issue"));
        QCOMPARE(m_launched.size(), 1);
        // Written out as a literal instead of built with the helpers, so a mistake shared by body
        // and address code cannot hide. The two "%0A" after the message are its own line end and
        // the empty line; a rating of 2 gives two encoded stars.
        QCOMPARE(m_launched.first(),
                 "mailto:" + Issues +
                     "?subject=Vellumo%20Issue&body=crash%20when%20I%20press%20export%0A%0ARating:%20"
                     "%E2%9C%A9%E2%9C%A9%0AApp%20Version:%20v2.0.1+40%0APlatform:%20Linux%0ARoute:%20/%0A");
        QVERIFY(m_log->has(QStringLiteral("Utils: launching: mailto: message to the issues address")));
        // An empty result means no captured line holds the address or the start of the message, so
        // user text stays out of the log.
        QCOMPARE(m_log->lineContainingAny({Issues, QStringLiteral("crash when")}), QString());
        QVERIFY(!m_log->has(QStringLiteral("Utils: cannot launch")));
    }

    // No mail client: only logged, and the platform is asked anyway.
    void refusedAddressIsOnlyLogged()
    {
        // Makes canLaunch() answer false and launch() report failure.
        m_launcher->possible = false;
        Utils::instance().contactEmail(Utils::FeedbackType::Feedback,
                                       QStringLiteral("one two three four five"), QStringLiteral("/"), 5,
                                       QStringLiteral("S"));
        QVERIFY(m_log->has(QStringLiteral("Utils: cannot launch")));
        // The fake records before it returns, so one entry proves launch() was called despite the
        // negative answer.
        QCOMPARE(m_launched.size(), 1);
        QVERIFY(m_dialogs->isEmpty());
    }

    // The limit is five pieces, cut at single spaces.
    void longEnough_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("four words") << "one two three four" << false;
        QTest::newRow("five words") << "one two three four five" << true;
        // Splitting at each space gives "one", "", "two", "", "three": five pieces from three
        // words, which is enough.
        QTest::newRow("double spaces count as pieces") << "one  two  three" << true;
        // Without a space the whole text is a single piece, however many lines it has.
        QTest::newRow("line breaks do not split") << "one\ntwo\nthree\nfour\nfive" << false;
    }
    void longEnough()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(FeedbackScreenController::isLongEnough(text), accepted);
    }

    // The rating is set so that length is the only ground for refusal. The error is shown at the
    // message field, hence no dialog.
    void sendRefusesShortMessage()
    {
        FeedbackScreenController form;
        form.setMessage(QStringLiteral("too short really"));
        form.setRating(5);
        form.send();
        QCOMPARE(form.messageError(), QStringLiteral("Your feedback is too short"));
        QVERIFY(m_launched.isEmpty());
        QVERIFY(m_dialogs->isEmpty());
    }

    // Six words pass the length check, so the untouched rating is what stops the message. This
    // time a dialog asks, and messageError() stays empty.
    void sendWithoutStarsAsksForThem()
    {
        FeedbackScreenController form;
        form.setMessage(QStringLiteral("the export button does nothing here"));
        form.send();
        QCOMPARE(form.messageError(), QString());
        QCOMPARE(m_dialogs->size(), 1);
        // The second argument of dialogRequested carries the dialog's texts as a map.
        const QVariantMap dialog = m_dialogs->first().at(1).toMap();
        QCOMPARE(dialog.value("title").toString(), QStringLiteral("Give Your Rating"));
        QCOMPARE(dialog.value("message").toString(), QStringLiteral("Please give us your star rating."));
        QCOMPARE(dialog.value("closeText").toString(), QStringLiteral("Okay"));
        QVERIFY(m_launched.isEmpty());
    }

    // The subject is the application name and the type; the route is the one the user came from.
    void sendComposesEmail_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subjectEnd");
        QTest::newRow("feedback") << int(Utils::FeedbackType::Feedback) << Support << "Feedback";
        QTest::newRow("suggestion") << int(Utils::FeedbackType::Suggestion) << Support << "Suggestion";
        QTest::newRow("issue") << int(Utils::FeedbackType::Issue) << Issues << "Issue";
    }
    // Checks what the controller passes on, not the format: the expected address comes from the
    // helpers that bodyLines(), recipients() and encoding() pin down.
    void sendComposesEmail()
    {
        QFETCH(int, type);
        QFETCH(QString, recipient);
        QFETCH(QString, subjectEnd);
        PlatformInfo::setOverride(P::Linux);
        FeedbackScreenController form;
        form.setType(Utils::FeedbackType(type));
        form.setMessage(QStringLiteral("one two three four five six"));
        form.setRating(3);
        form.send();
        QCOMPARE(m_launched.size(), 1);
        // The application name is read from ConfigService, so renaming the application does not
        // break the test.
        const QString subject = ConfigService::shownName() + " " + subjectEnd;
        const QString body =
            Utils::contactEmailBody(QStringLiteral("one two three four five six"), 3, Version,
                                    QStringLiteral("Linux"), QStringLiteral("/settings"), "\n");
        QCOMPARE(m_launched.first(), Utils::contactEmailUrl(Utils::FeedbackType(type), subject, body,
                                                            {Support, Issues, Version}));
        // The helper above picks the recipient from the same type on both sides of the comparison;
        // this line ties it to the table's own value.
        QVERIFY(m_launched.first().startsWith("mailto:" + recipient + "?"));
    }

    // The excess is dropped when the text is set, before any sending: of 2500 characters the first
    // 2000 length is kept.
    void messageIsCutAt2000Characters()
    {
        FeedbackScreenController form;
        form.setMessage(QString(2500, QLatin1Char('a')));
        QCOMPARE(form.message().size(), 2000);
    }

    // The store review block: 4 stars or more, and only where a store review exists.
    void reviewBlock_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<double>("rating");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("store");
        // storeName() falls back to "Google Play" on desktop platforms without a store review,
        // although the block stays hidden there.
        QTest::newRow("windows, 5 stars") << int(P::Windows) << 5.0 << false << "Google Play";
        QTest::newRow("linux, 5 stars") << int(P::Linux) << 5.0 << false << "Google Play";
        // Together with the next row this marks the limit on one platform: 3 stars hide the block,
        // 4 show it.
        QTest::newRow("macos, 3 stars") << int(P::MacOS) << 3.0 << false << "the App Store";
        QTest::newRow("macos, 4 stars") << int(P::MacOS) << 4.0 << true << "the App Store";
        QTest::newRow("ios, 5 stars") << int(P::IOS) << 5.0 << true << "the App Store";
        QTest::newRow("android, 4 stars") << int(P::Android) << 4.0 << true << "Google Play";
    }
    void reviewBlock()
    {
        QFETCH(int, platform);
        QFETCH(double, rating);
        QFETCH(bool, shown);
        QFETCH(QString, store);
        PlatformInfo::setOverride(P(platform));
        FeedbackScreenController form;
        // Connected before setRating(), since a spy records only what is emitted after it was
        // made.
        QSignalSpy changed(&form, &FeedbackScreenController::ratingChanged);
        form.setRating(rating);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(form.showsReview(), shown);
        QCOMPARE(FeedbackScreenController::storeName(), store);
    }

    // The shortcut: the in-app review where it is offered, else the store page; macOS always opens the
    // App Store page; Windows and Linux nothing.
    void rateAndReview_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("reviews");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("android, available") << int(P::Android) << true << 1 << QStringList();
        QTest::newRow("android, unavailable")
            << int(P::Android) << false << 0 << QStringList{"https://play.test/vellumo"};
        QTest::newRow("ios, available") << int(P::IOS) << true << 1 << QStringList();
        QTest::newRow("ios, unavailable")
            << int(P::IOS) << false << 0 << QStringList{"https://apps.test/vellumo"};
        // The review is reported as available here, yet none is requested: on macOS the store page
        // wins regardless.
        QTest::newRow("macos") << int(P::MacOS) << true << 0 << QStringList{"https://apps.test/vellumo"};
        QTest::newRow("windows") << int(P::Windows) << false << 0 << QStringList();
        QTest::newRow("linux") << int(P::Linux) << false << 0 << QStringList();
    }
    void rateAndReview()
    {
        QFETCH(int, platform);
        QFETCH(bool, available);
        QFETCH(int, reviews);
        QFETCH(QStringList, opened);
        PlatformInfo::setOverride(P(platform));
        m_review->available = available;
        UIUtils::instance().rateAndReview();
        QCOMPARE(m_reviews, reviews);
        QCOMPARE(m_launched, opened);
        // The availability is logged on each platform in the table, also where nothing opens
        // afterwards.
        QVERIFY(m_log->has(QStringLiteral("UIUtils: review available: ") + (available ? "true" : "false")));
        // The result line must appear exactly when a review was requested, so a store page must
        // not log one.
        QCOMPARE(m_log->has(QStringLiteral("UIUtils: review result: completed")), reviews == 1);
    }

    void reviewCopiesTheMessage()
    {
        // On macOS review() ends at the store page without the in-app review, which gives a fixed
        // address to compare.
        PlatformInfo::setOverride(P::MacOS);
        FeedbackScreenController form;
        form.setMessage(QStringLiteral("love it, five stars from me"));
        form.setRating(5);
        form.review();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("love it, five stars from me"));
        QCOMPARE(m_snackBars->size(), 1);
        QCOMPARE(m_snackBars->first().at(1).toString(), QStringLiteral("Copied"));
        QCOMPARE(m_snackBars->first().at(3).toInt(), 2);
        QCOMPARE(m_launched, QStringList{"https://apps.test/vellumo"});
    }

    // The rating panel: 4 or 5 stars go to the store review, fewer to the feedback e-mail.
    void rateWidgetSubmit_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<bool>("email");
        QTest::newRow("1 star") << 1.0 << true;
        QTest::newRow("3 stars") << 3.0 << true;
        QTest::newRow("4 stars") << 4.0 << false;
        QTest::newRow("5 stars") << 5.0 << false;
    }
    void rateWidgetSubmit()
    {
        QFETCH(double, rating);
        QFETCH(bool, email);
        PlatformInfo::setOverride(P::MacOS);
        // The clipboard outlives a test, and reviewCopiesTheMessage() or an earlier row may have
        // filled it; old text could make the check below pass wrongly.
        QGuiApplication::clipboard()->clear();
        RateWidgetController panel;
        panel.setReview(QStringLiteral("nice tool but slow on big images"));
        panel.setRating(rating);
        panel.submit();
        QCOMPARE(panel.reviewError(), QString());
        // One launch on either path shows that e-mail and store page exclude each other.
        QCOMPARE(m_launched.size(), 1);
        if (email) {
            // The subject ends in "Review", but the message is sent as type Feedback and so goes
            // to the support address.
            const QString subject = ConfigService::shownName() + " Review";
            const QString body =
                Utils::contactEmailBody(QStringLiteral("nice tool but slow on big images"), rating, Version,
                                        QStringLiteral("macOS"), QStringLiteral("/settings"), "\n");
            QCOMPARE(m_launched.first(), Utils::contactEmailUrl(Utils::FeedbackType::Feedback, subject, body,
                                                                {Support, Issues, Version}));
            // The e-mail already carries the text, so nothing is announced as copied.
            QVERIFY(m_snackBars->isEmpty());
        } else {
            QCOMPARE(m_launched.first(), QStringLiteral("https://apps.test/vellumo"));
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     QStringLiteral("nice tool but slow on big images"));
        }
    }

    // Five stars do not get round the length check: a one-word review opens neither store page nor
    // e-mail. The panel has its own error text, different from the form's.
    void rateWidgetRefusesShortReview()
    {
        RateWidgetController panel;
        panel.setReview(QStringLiteral("great"));
        panel.setRating(5);
        panel.submit();
        QCOMPARE(panel.reviewError(), QStringLiteral("Your review is too short"));
        QVERIFY(m_launched.isEmpty());
    }

    // isDue() decides from its three arguments alone, so no settings are needed here. Counting
    // starts to matter at 17 with no upper end, and either an earlier showing or a missing store
    // review overrules it.
    void promptRule_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("shown");
        // Qt Test requires the streamed value to have exactly the column's type, hence the
        // qint64(...) around each number.
        QTest::addColumn<qint64>("sessions");
        QTest::addColumn<bool>("due");
        QTest::newRow("16th start") << true << false << qint64(16) << false;
        QTest::newRow("17th start") << true << false << qint64(17) << true;
        QTest::newRow("later start") << true << false << qint64(90) << true;
        QTest::newRow("already shown") << true << true << qint64(17) << false;
        QTest::newRow("no store review") << false << false << qint64(90) << false;
    }
    void promptRule()
    {
        QFETCH(bool, supported);
        QFETCH(bool, shown);
        QFETCH(qint64, sessions);
        QFETCH(bool, due);
        QCOMPARE(RatePrompt::isDue(supported, shown, sessions), due);
    }

    // With real settings, over three starts in a row: shown once from the 17th start on macOS and
    // Android, never again after; never on Linux or Windows. "x" marks the start that shows it.
    void promptAtStart_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<qint64>("sessions");
        QTest::addColumn<QString>("starts");
        // The number is the stored count at the first start, so the three starts see 15, 16 and
        // 17, and only the last one is due.
        QTest::newRow("macos from the 15th start") << int(P::MacOS) << qint64(15) << "..x";
        // The starts see 16, 17 and 18. The third is past the limit too, but stays silent because
        // the second one stored that the prompt was shown.
        QTest::newRow("macos from the 16th start") << int(P::MacOS) << qint64(16) << ".x.";
        QTest::newRow("macos from the 17th start") << int(P::MacOS) << qint64(17) << "x..";
        QTest::newRow("android from the 40th start") << int(P::Android) << qint64(40) << "x..";
        QTest::newRow("linux from the 40th start") << int(P::Linux) << qint64(40) << "...";
        QTest::newRow("windows from the 40th start") << int(P::Windows) << qint64(40) << "...";
    }
    void promptAtStart()
    {
        QFETCH(int, platform);
        QFETCH(qint64, sessions);
        QFETCH(QString, starts);
        PlatformInfo::setOverride(P(platform));
        // A fresh directory for each row means the stored "shown" flag cannot carry over from the
        // row before.
        QTemporaryDir dir;
        // The storage is set up before Persistence is created and opened on it.
        HiveService::init(dir.path());
        auto &registry = ServiceRegistry::instance();
        // RatePrompt is given no store, so the settings are made available through the registry;
        // the pointer fetched below is borrowed from it.
        registry.registerLazy<Persistence>([] { return std::make_unique<Persistence>(); });
        Persistence *store = registry.get<Persistence>();
        store->open();
        store->sessionCount().setVal(sessions);

        bool shownBefore = false;
        for (const QChar start : starts) {
            m_dialogs->clear();
            // A new prompt for each start, as in a restarted program: what one start leaves for
            // the next must come from the stored settings.
            RatePrompt prompt;
            QSignalSpy prompted(&prompt, &RatePrompt::shown);
            prompt.onReady();
            const bool expected = start == QLatin1Char('x');
            // Checked straight after onReady(), without an event loop, so the signal has to be
            // emitted during that call.
            QCOMPARE(prompted.size(), expected ? 1 : 0);
            QCOMPARE(m_dialogs->size(), expected ? 1 : 0);
            if (expected) {
                const QVariantMap dialog = m_dialogs->first().at(1).toMap();
                QCOMPARE(dialog.value("kind").toString(), QStringLiteral("panel"));
                QCOMPARE(dialog.value("panel").toString(), QStringLiteral("RateWidget"));
                QCOMPARE(dialog.value("width").toDouble(), 400.0);
            }
            // Once true it stays true. Comparing it after each start also catches a flag that is
            // stored too early, before the prompt was shown.
            shownBefore = shownBefore || expected;
            QCOMPARE(store->rateDialogShown().val(), shownBefore);
            // AppService counts this start after the prompt has looked.
            store->sessionCount().setVal(store->sessionCount().val() + 1);
        }
    }

private:
    // Held by pointer because a spy connects on construction, which waits until initTestCase().
    std::unique_ptr<QSignalSpy> m_dialogs;
    std::unique_ptr<QSignalSpy> m_snackBars;
    std::unique_ptr<testsupport::LogCapture> m_log;
    // Filled by the launcher fake through its pointer; it belongs to the test object and so
    // outlives each launcher.
    QStringList m_launched;
    // Borrowed, like m_review: the fakes are handed over in init(), and these pointers serve only
    // to change their answers during a test.
    RecordingLauncher *m_launcher = nullptr;
    FakeReview *m_review = nullptr;
    int m_reviews = 0;
};

// Provides main() with the application object that the clipboard needs. The moc output is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstFeedback)
#include "tst_feedback.moc"
