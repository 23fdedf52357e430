// The font picker's controller: what a search shows and sends, and that a pick reaches the text tool only
// for a family of the catalogue.
#include "app/annotations/AnnotationControlsController.h"
#include "app/fonts/FontsScreenController.h"
#include "app/startup/Startup.h"
#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "core/Utils.h"
#include "design/EditorController.h"
#include "services/FontCatalogue.h"
#include "services/FontFamilyList.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vellumo;

class TstFontsScreenController : public QObject {
    Q_OBJECT
    QStringList m_searches;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        AnalyticsEvents::setSearchSink([this](const QString &term) { m_searches.append(term); });
    }
    void cleanupTestCase() { AnalyticsEvents::setSearchSink({}); }
    void init() { m_searches.clear(); }

    void startsWithEveryFamily()
    {
        FontsScreenController controller(FontFamilyList::bundled(), nullptr);
        QCOMPARE(controller.families(), FontFamilyList::bundled().names());
        QCOMPARE(controller.status(), FontsScreenController::Status::Success);
        QCOMPARE(controller.text(), QString());
    }

    void searchShowsAndSends()
    {
        FontsScreenController controller(FontFamilyList::bundled(), nullptr);
        QSignalSpy families(&controller, &FontsScreenController::familiesChanged);
        QSignalSpy status(&controller, &FontsScreenController::statusChanged);
        controller.search(QStringLiteral("Zilla"));
        QCOMPARE(controller.families(), (QStringList{"Zilla Slab", "Zilla Slab Highlight"}));
        QCOMPARE(controller.status(), FontsScreenController::Status::Success);
        controller.search(QStringLiteral("Zillax"));
        QCOMPARE(controller.families(), QStringList());
        QCOMPARE(controller.status(), FontsScreenController::Status::Empty);
        // The same text again changes nothing shown but is a keystroke all the same.
        controller.search(QStringLiteral("Zillax"));
        controller.search(QString());
        QCOMPARE(controller.families().size(), FontFamilyList::bundled().names().size());
        QCOMPARE(controller.status(), FontsScreenController::Status::Success);
        QCOMPARE(families.size(), 3);
        QCOMPARE(status.size(), 2);
        QCOMPARE(m_searches, (QStringList{"Zilla", "Zillax", "Zillax", ""}));
    }

    void textIsCappedAtFiftyCharacters()
    {
        FontsScreenController controller(FontFamilyList::bundled(), nullptr);
        controller.search(QString(60, QLatin1Char('a')));
        QCOMPARE(controller.text().size(), FontsScreenController::MaxTextLength);
        QCOMPARE(m_searches.last().size(), FontsScreenController::MaxTextLength);
    }

    void pickHandsOnlyCatalogueFamilies()
    {
        Utils::instance().setWindowWidth(1280);
        Startup::registerServices();
        AnnotationControlsController &textTool = *AnnotationControlsController::to();
        // The registry's text tool, as the page makes its controller.
        FontsScreenController controller;
        textTool.openFontPicker();
        controller.pick(QStringLiteral("No Such Family"));
        // What the navigator reports once the dialog has gone.
        textTool.fontPickerClosed();
        QCOMPARE(textTool.textFontFamily(), QStringLiteral("Actor"));
        textTool.openFontPicker();
        controller.pick(QStringLiteral("Abel"));
        textTool.fontPickerClosed();
        QCOMPARE(textTool.textFontFamily(), QStringLiteral("Abel"));
        QCOMPARE(textTool.annotationTextStyle().family, QStringLiteral("Abel"));
        QCOMPARE(textTool.painter()->settings().textStyle.family, QStringLiteral("Abel"));
        ServiceRegistry::instance().clear();
    }

    // The text tool asks the catalogue for its family; when the outcome is in (here the fallback, as the
    // tests' font server is a closed port) the canvas draws the design again.
    void textFamilyOutcomeRedrawsTheCanvas()
    {
        Startup::registerServices();
        AnnotationControlsController &textTool = *AnnotationControlsController::to();
        QSignalSpy redraw(EditorController::to(), &EditorController::designChanged);
        textTool.setFontFamily(QStringLiteral("Zilla Slab"));
        QCOMPARE(redraw.size(), 0);
        QVERIFY(redraw.wait(10000));
        QVERIFY(FontCatalogue::to()->hasFailed(QStringLiteral("Zilla Slab")));
        ServiceRegistry::instance().clear();
    }
};

QTEST_MAIN(TstFontsScreenController)
#include "tst_fontsscreencontroller.moc"
