/*
 * Gives QML tests a handle on application-wide state and a way to read what the interface shows.
 * The setters swap values inside shared services (route guard predicate, platform override,
 * contact source, link launcher, palette), so a change outlives the test that made it until it is
 * undone. The constructor installs the guard predicate and saves the contact source, and
 * resetState() returns to that starting point between tests. The readers change nothing: they walk
 * the item tree, a translation table or an object's meta data and return plain lists.
 */
#include "TestSupport.h"

#include "AppServices.h"

#include "app/lock/AppLock.h"
#include "app/navigation/AuthenticationMiddleware.h"
#include "app/shell/MainScreenController.h"
#include "core/PlatformInfo.h"
#include "core/Translations.h"
#include "design/EditorController.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QPalette>

using namespace vellumo;

TestSupport::TestSupport(QObject *parent)
    : QmlLogLines(parent)
{
    // Reads m_signedIn at each call, so setSignedIn() takes effect without registering again. It
    // captures this, which is why the destructor replaces it.
    AuthenticationMiddleware::setPredicate([this] { return m_signedIn; });
    // Must be read before a test installs its own source, since resetState() restores this one.
    m_contactDetails = Utils::instance().contactDetailsSource();
}

TestSupport::~TestSupport()
{
    AuthenticationMiddleware::setPredicate({});
    // The test launcher writes into this object.
    Utils::instance().setUrlLauncher(nullptr);
}

void TestSupport::setPlatform(const QString &name)
{
    PlatformInfo::setOverride(name.isEmpty() ? std::nullopt : PlatformInfo::fromName(name));
}

void TestSupport::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
}

void TestSupport::setImported()
{
    testsupport::importSomething(EditorController::to());
}

void TestSupport::setContactAddresses(const QString &support, const QString &issues)
{
    // The strings are captured by copy, so the source stays usable after this call returns.
    Utils::instance().setContactDetailsSource([support, issues] {
        Utils::ContactDetails details;
        details.supportAddress = support;
        details.issuesAddress = issues;
        return details;
    });
}

namespace {
// Stands in for the system's link handling. Both methods report the same flag, and canLaunch()
// answers before it returns. The list pointer has to be set before launch() is called.
struct TestLauncher : Utils::UrlLauncher {
    bool open = true;
    QStringList *opened = nullptr;
    void canLaunch(const QUrl &, std::function<void(bool)> answer) override { answer(open); }
    bool launch(const QUrl &url) override
    {
        // Recorded before the result is given, so a refused address is listed too. Encoded form: a
        // space appears as %20.
        opened->append(url.toString(QUrl::FullyEncoded));
        return open;
    }
};
} // namespace

void TestSupport::setUrlsOpen(bool open)
{
    auto launcher = std::make_unique<TestLauncher>();
    launcher->open = open;
    launcher->opened = &m_openedUrls;
    m_openedUrls.clear();
    Utils::instance().setUrlLauncher(std::move(launcher));
}

void TestSupport::setSystemDark(bool dark)
{
    if (!dark) {
        // A default-constructed palette sets no colours of its own, so the platform's apply again.
        QGuiApplication::setPalette(QPalette());
        return;
    }
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QGuiApplication::setPalette(palette);
}

void TestSupport::resetState()
{
    EditorController *editor = EditorController::to();
    editor->reset();
    editor->session()->setIsExporting(false);
    editor->session()->setIsImporting(false);
    MainScreenController *screen = MainScreenController::to();
    screen->setSelectedTabIndex(0);
    screen->setSidePanelOpen(false);
    screen->setSidePanelShown(false);
    PlatformInfo::setOverride(std::nullopt);
    AppLock::instance().reset();
    // Without a registered Persistence there are no stored lock values to clear.
    if (Persistence *persistence = ServiceRegistry::instance().find<Persistence>()) {
        persistence->lockEnabled().setVal(false);
        persistence->lockPinHash().setVal(QString());
        persistence->unlockFailures().setVal(0);
        persistence->unlockRetryAt().setVal(0);
    }
    m_signedIn = true;
    Utils::instance().setContactDetailsSource(m_contactDetails);
    Utils::instance().setUrlLauncher(nullptr);
    m_openedUrls.clear();
}

namespace {

// Path of object names, outermost first. Unnamed ancestors are skipped: "page" over an unnamed
// item over "button" gives "page/button".
QString where(const QObject *object)
{
    QStringList names;
    for (; object; object = object->parent()) {
        if (!object->objectName().isEmpty())
            names.prepend(object->objectName());
    }
    return names.join(QLatin1Char('/'));
}

void addText(QVariantList &out, QObject *item, const QString &text, const QString &place)
{
    if (!text.trimmed().isEmpty())
        out.append(QVariantMap{{QStringLiteral("item"), QVariant::fromValue(item)},
                               {QStringLiteral("text"), text},
                               {QStringLiteral("where"), place}});
}

// Depth first, an item before its children. Returning early drops the whole subtree, not just the
// item.
void collect(QQuickItem *item, QVariantList &out)
{
    // Items still fading in count: the strips' tiles enter from opacity 0.
    if (!item->isVisible())
        return;
    // An icon's text is the name of its glyph in the icon font.
    if (QByteArray(item->metaObject()->className()).startsWith("Icon_QMLTYPE"))
        return;
    const QString place =
        where(item) + QLatin1Char(' ') + QString::fromLatin1(item->metaObject()->className());
    // A property the item lacks yields an invalid QVariant, which fails the type check below.
    for (const char *name : {"text", "placeholderText", "title"}) {
        const QVariant value = item->property(name);
        if (value.typeId() == QMetaType::QString)
            addText(out, item, value.toString(), place + QLatin1Char('.') + QLatin1String(name));
    }
    // Attached objects are children of the item they are attached to; the tooltip's is the one with a
    // text and a delay.
    for (QObject *child : item->children()) {
        if (qobject_cast<QQuickItem *>(child) == nullptr &&
            QByteArray(child->metaObject()->className()).contains("ToolTipAttached"))
            addText(out, item, child->property("text").toString(), place + QStringLiteral(".ToolTip"));
    }
    // Follows the visual tree, which can differ from the QObject children searched above.
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

} // namespace

QVariantList TestSupport::visibleTexts(QQuickItem *root) const
{
    QVariantList out;
    if (root)
        collect(root, out);
    return out;
}

QStringList TestSupport::tableTexts(const QString &code) const
{
    const Translations::Table *table = Translations::table(code);
    return table ? QStringList(table->texts.cbegin(), table->texts.cend()) : QStringList();
}

QStringList TestSupport::propertyNames(QObject *object) const
{
    QStringList names;
    if (!object)
        return names;
    const QMetaObject *meta = object->metaObject();
    // Starting at 0 rather than propertyOffset() includes inherited properties such as objectName.
    for (int i = 0; i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    return names;
}

QString TestSupport::environment(const QString &name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}
