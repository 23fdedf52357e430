/*
 * Loads the application's real Editor.qml into a window and checks how it follows the state of
 * EditorController. The services and the controller are built once and shared by all the tests,
 * while each test gets its own engine, window and editor item. A test sets state on the controller
 * or its session, or sends drag events to the window, then reads the outcome from items looked up
 * by object name. Because the controller outlives each test, cleanup has to put its state back.
 */
#include "AppServices.h"
#include "Images.h"
#include "app/startup/App.h"
#include "app/startup/Startup.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "ui/editor/CanvasItem.h"

#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(VellumoPlugin)

using namespace vellumo;

namespace {
} // namespace

// Editor.qml from the application's QML module in a 1200 x 700 window: what shows when, the fit of the
// canvas, and the drop target.
class TestEditor : public QObject {
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Shows the editor item without owning it: setParentItem sets only the visual parent, so
    // cleanup deletes the item itself.
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_editorItem = nullptr;
    EditorController *m_editor = nullptr;
    QTemporaryDir m_files;
    QString m_dropped;

    // Looks the item up by objectName and type. The result is null when nothing matches, and the
    // tests use it unchecked, so renaming an object in the QML crashes them.
    template <class T = QQuickItem> T *child(const char *name) const
    {
        return m_editorItem->findChild<T *>(QString::fromLatin1(name));
    }

    // sendEvent delivers before it returns, so the mime data and event can live on the stack and
    // callers can check the session straight afterwards. A leave event carries no position, so the
    // point is unused there.
    void sendDrag(QEvent::Type type, const QPoint &at)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_dropped)});
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_window.get(), &event);
        } else if (type == QEvent::DragLeave) {
            QDragLeaveEvent event;
            QCoreApplication::sendEvent(m_window.get(), &event);
        } else {
            QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_window.get(), &event);
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        testsupport::registerServices();
        App::instance().build();
        m_editor = ServiceRegistry::instance().get<EditorController>();
        // A picture to drop from the file manager.
        m_dropped = m_files.filePath(QStringLiteral("shot.png"));
        // The file is flushed and closed when this local goes out of scope, before the first test
        // runs.
        QFile file(m_dropped);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testsupport::pngBytes(QSize(30, 20)));
    }

    void init()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Vellumo/editor/Editor.qml")));
        QObject *object = component.create();
        QVERIFY2(object, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1200, 700);
        m_editorItem = qobject_cast<QQuickItem *>(object);
        m_editorItem->setParentItem(m_window->contentItem());
        m_editorItem->setSize(QSizeF(1200, 700));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The item goes before the window that shows it and the engine that its bindings run in.
        // The controller is reset last, when no QML is left to react to it.
        delete m_editorItem;
        m_window.reset();
        delete m_engine;
        m_editor->reset();
        m_editor->session()->setIsImporting(false);
    }

    void emptyEditorShowsOnlyTheImportPlace()
    {
        QVERIFY(!child("canvas")->isVisible());
        QVERIFY(child("importPanel")->property("active").toBool());
        QVERIFY(!child("importProgress")->isVisible());

        m_editor->session()->setIsImporting(true);
        QVERIFY(!child("importPanel")->property("active").toBool());
        QVERIFY(child("importProgress")->isVisible());
    }

    void canvasShowsWithABackgroundFittedLessTheInset()
    {
        m_editor->setMediaBytes(testsupport::pngBytes(QSize(1920, 1080)));
        m_editor->setMediaType(MediaType::File);
        m_editor->setMediaSize(QSizeF(1920, 1080));
        m_editor->setCanvasSize(QSizeF(4000, 3000));
        m_editor->setBackgroundType(BackgroundType::Solid);
        auto *canvas = child<CanvasItem>("canvas");
        QVERIFY(canvas->isVisible());
        QVERIFY(!child("importPanel")->property("active").toBool());
        // The inset is 20 at the left, right and bottom and none at the top: 1200 - 40 = 1160
        // wide, 700 - 20 = 680 high.
        QCOMPARE(canvas->fitArea(), QRectF(20, 0, 1160, 680));
        // The frame is not there at once, so this polls for it.
        QTRY_VERIFY(!canvas->frame().isNull());
        // The scale is the smaller of 1160 / 4000 = 0.29 and 680 / 3000 = 0.227, so the height
        // decides and the canvas is about 907 wide.
        const QRectF rect = canvas->canvasRect();
        QVERIFY(qAbs(rect.height() - 680) < 0.01 && qAbs(rect.width() - 4000 * 680.0 / 3000) < 0.01);
        QVERIFY(qAbs(rect.center().x() - 600) < 0.01);
    }

    // The side panel opening and closing beside it changes only the editor's width: the canvas and the
    // frame on screen are fitted and centred again every time, in either direction, also when the
    // height alone decides the fit (the frame then keeps its pixels and only moves).
    void canvasIsCentredAgainOnEveryWidth_data()
    {
        QTest::addColumn<QList<double>>("widths");
        // 1600 x 1200 in 680 of height: 907 wide, so from 947 the height decides.
        QTest::newRow("panel opens and closes") << QList<double>{1000, 1400, 1000, 1200};
        // At 500 the fit area is 460 wide, so the width decides and the canvas is 460 x 345; at
        // 1300 the height decides again.
        QTest::newRow("narrower than the height's fit and back") << QList<double>{1000, 500, 1300, 420};
    }

    void canvasIsCentredAgainOnEveryWidth()
    {
        QFETCH(QList<double>, widths);
        m_editor->setMediaBytes(testsupport::pngBytes(QSize(1600, 1000)));
        m_editor->setMediaType(MediaType::File);
        m_editor->setMediaSize(QSizeF(1600, 1000));
        m_editor->setCanvasSize(QSizeF(1600, 1200));
        m_editor->setBackgroundType(BackgroundType::Solid);
        auto *canvas = child<CanvasItem>("canvas");
        QTRY_VERIFY(!canvas->frame().isNull());
        // The widths are applied in turn to the same item, so each step starts from the fit the
        // previous one left.
        for (const double width : widths) {
            m_editorItem->setWidth(width);
            QCOMPARE(canvas->fitArea(), QRectF(20, 0, width - 40, 680));
            // The frame may lag behind the resize, so its centre is polled and may be a pixel off.
            // The canvas rectangle is checked more tightly, without waiting.
            QTRY_VERIFY2(qAbs(canvas->frameRect().center().x() - width / 2) <= 1.0,
                         qPrintable(QStringLiteral("width %1: frame %2..%3")
                                        .arg(width)
                                        .arg(canvas->frameRect().left())
                                        .arg(canvas->frameRect().right())));
            QVERIFY(qAbs(canvas->canvasRect().center().x() - width / 2) < 0.01);
            QVERIFY(canvas->canvasRect().left() >= 20 - 0.01 &&
                    canvas->canvasRect().right() <= width - 20 + 0.01);
        }
    }

    void dropTargetSetsDraggingAndImportsTheFile()
    {
        const QPoint at(600, 350);
        EditorSession *session = m_editor->session();
        sendDrag(QEvent::DragEnter, at);
        QVERIFY(session->isDragging());
        sendDrag(QEvent::DragLeave, at);
        QVERIFY(!session->isDragging());

        // The leave ended the first drag, so the drop needs an enter of its own.
        sendDrag(QEvent::DragEnter, at);
        QVERIFY(session->isDragging());
        sendDrag(QEvent::Drop, at);
        QVERIFY(!session->isDragging());
        // MediaController imports the dropped file.
        QTRY_COMPARE(m_editor->mediaSize(), QSizeF(30, 20));
        QVERIFY(m_editor->hasMedia());
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
