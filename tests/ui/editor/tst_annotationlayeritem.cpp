#include "annotations/AnnotationLayer.h"
#include "ui/editor/AnnotationLayerItem.h"

#include <QInputMethodEvent>
#include <QQuickWindow>
#include <QTest>

using namespace vellumo;

// The drawing layer's item and input methods: text composed by an input method (Chinese, Japanese,
// dead keys) reaches the text being edited when it is committed, and only then.
class TestAnnotationLayerItem : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<AnnotationLayer> m_layer;
    AnnotationLayerItem *m_item = nullptr;

    QString editedText() const
    {
        const std::optional<Annotation> a = m_layer->selected();
        return a ? a->text : QStringLiteral("<none>");
    }
    void send(const QString &preedit, const QString &commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(m_item, &event);
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 300);
        m_layer = std::make_unique<AnnotationLayer>();
        m_layer->setCanvasSize(QSizeF(800, 600));
        m_item = new AnnotationLayerItem(m_window->contentItem());
        m_item->setSize(QSizeF(400, 300));
        m_item->setCanvasSize(QSizeF(800, 600));
        m_item->setDrawingLayer(m_layer.get());
        m_item->setActive(true);
    }
    void cleanup()
    {
        m_window.reset();
        m_layer.reset();
    }

    void composedTextArrivesWhenCommitted()
    {
        QVERIFY(!(m_item->flags() & QQuickItem::ItemAcceptsInputMethod));
        QCOMPARE(m_item->inputMethodQuery(Qt::ImEnabled).toBool(), false);

        m_layer->addText();
        QVERIFY(m_item->flags() & QQuickItem::ItemAcceptsInputMethod);
        QCOMPARE(m_item->inputMethodQuery(Qt::ImEnabled).toBool(), true);
        // The candidate list goes under the caret, inside the item.
        const QRectF caret = m_item->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        QVERIFY(caret.height() > 0);
        QVERIFY(QRectF(0, 0, 400, 300).contains(caret.center()));

        send(QStringLiteral("にほん"), QString()); // still composing: nothing typed yet
        QCOMPARE(editedText(), QString());
        send(QString(), QStringLiteral("日本"));
        QCOMPARE(editedText(), QStringLiteral("日本"));
        send(QStringLiteral("ご"), QString());
        send(QString(), QStringLiteral("語"));
        QCOMPARE(editedText(), QStringLiteral("日本語"));
        QCOMPARE(m_item->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("日本語"));
        QCOMPARE(m_item->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
        // One run of typing, one step back.
        m_layer->endTextEditing();
        QVERIFY(!(m_item->flags() & QQuickItem::ItemAcceptsInputMethod));
        m_layer->undo();
        QCOMPARE(m_layer->objectCount(), 0);

        // Without a text being edited, an input method's text goes nowhere.
        send(QString(), QStringLiteral("x"));
        QCOMPARE(m_layer->objectCount(), 0);
    }
};

QTEST_MAIN(TestAnnotationLayerItem)
#include "tst_annotationlayeritem.moc"
