// The JSON form of drawn objects: every kind survives a write and a read unchanged, left-out members take
// their defaults, and each kind of bad input is refused with a message naming the object and member.

#include "annotations/AnnotationJson.h"

#include <QTest>

using namespace vellumo;

// Lets the test tables hold an Annotation as a column: addColumn and QFETCH look the type up
// through Qt's meta type system. The macro specialises a Qt template, so it stands outside the
// namespaces.
Q_DECLARE_METATYPE(vellumo::Annotation)

namespace {
// Sets the kind and the points alone; paint, transform, text and id keep the values a new
// Annotation has until the caller changes them.
Annotation object(AnnotationKind kind, QList<QPointF> points)
{
    Annotation a;
    a.kind = kind;
    a.points = std::move(points);
    return a;
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row with fresh local variables.
class TstAnnotationJson : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Annotation>("annotation");
        // Fractions, a negative coordinate and one in exponent form, since points may lie anywhere
        // and need not be whole numbers.
        Annotation freehand = object(AnnotationKind::Freehand, {{1.5, 2.25}, {30, 40}, {-5, 1e4}});
        // The colour has an alpha of 0x80, so a format that kept only red, green and blue would
        // lose part of it.
        freehand.paint = {QColor::fromRgba(0x80123456), 7.5, false};
        QTest::newRow("freehand") << freehand;
        // One point is the fewest a freehand stroke may have; badJson refuses a stroke with none.
        QTest::newRow("a dot") << object(AnnotationKind::Freehand, {{3, 4}});
        QTest::newRow("line") << object(AnnotationKind::Line, {{0, 0}, {100, 50}});
        Annotation arrow = object(AnnotationKind::Arrow, {{10, 10}, {200, 10}});
        arrow.transform = {{12.5, -3}, 0.7853981633974483, 1.75};
        QTest::newRow("arrow, moved, turned and scaled") << arrow;
        QTest::newRow("double arrow") << object(AnnotationKind::DoubleArrow, {{0, 0}, {1, 1}});
        Annotation rectangle = object(AnnotationKind::Rectangle, {{5, 5}, {50, 80}});
        rectangle.paint = {Qt::red, 3, true};
        QTest::newRow("filled rectangle") << rectangle;
        QTest::newRow("oval") << object(AnnotationKind::Oval, {{5, 5}, {50, 80}});
        Annotation text = object(AnnotationKind::Text, {{100, 120}});
        // The line break and the quotes have to be escaped inside a JSON string, and the accented
        // letters take more than one byte each in UTF-8.
        text.text = QStringLiteral("Two lines,\nüñíçødé \"quoted\"");
        text.textStyle = {QStringLiteral("Zilla Slab"), 33.5, 300, true, QColor::fromRgba(0xFF2196F3)};
        text.transform.rotation = -1.25;
        QTest::newRow("text") << text;
    }
    void roundTrip()
    {
        QFETCH(Annotation, annotation);
        // A second object after the tested one shows that the list keeps its order and that
        // neither object's members leak into the other.
        Annotation second = object(AnnotationKind::Line, {{1, 2}, {3, 4}});
        // The ids match the positions counted from 1, which is also how the reader numbers objects
        // that give no id.
        annotation.id = 1;
        second.id = 2;
        const AnnotationList list{annotation, second};
        QString error;
        const std::optional<AnnotationList> read = AnnotationJson::read(AnnotationJson::write(list), &error);
        // This must come before the dereference below: on failure it leaves the function with the
        // reader's message, and an empty optional has no list to compare.
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, list);
    }

    void leftOutMembersTakeTheirDefaults()
    {
        QString error;
        const auto read = AnnotationJson::read(R"([{"kind": "oval", "points": [[1, 2], [3, 4]]},
                                                   {"kind": "text", "points": [[0, 0]]}])",
                                               &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->at(0).paint, AnnotationPaint());
        QCOMPARE(read->at(0).transform, AnnotationTransform());
        QCOMPARE(read->at(1).textStyle, AnnotationTextStyle());
        QCOMPARE(read->at(1).text, QString());
        QCOMPARE(read->at(0).id, 1u);
        QCOMPARE(read->at(1).id, 2u);
        // An empty array is a valid drawing with no objects, not an error.
        QVERIFY(AnnotationJson::read("[]", &error)->isEmpty());
    }

    // Each message is a fragment that the reader's error must contain. Objects are counted from 1
    // in these messages.
    void badJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("[{\"kind\": ") << "not JSON";
        QTest::newRow("an object, not an array")
            << QByteArray(R"({"kind": "line"})") << "must be a JSON array";
        QTest::newRow("an element that is no object")
            << QByteArray("[3]") << "annotation 1: must be an object";
        // The first object is valid, so the number 2 shows that the message points at the faulty
        // one. The second also has no points, yet the kind is what gets reported.
        QTest::newRow("unknown kind")
            << QByteArray(R"([{"kind": "line", "points": [[0,0],[1,1]]}, {"kind": "star", "points": []}])")
            << "annotation 2: \"kind\" must be one of";
        QTest::newRow("no points") << QByteArray(R"([{"kind": "line"}])") << "\"points\" must be an array";
        QTest::newRow("a point that is no pair")
            << QByteArray(R"([{"kind": "line", "points": [[0,0],[1]]}])") << "[x, y] pairs";
        QTest::newRow("a point that is text")
            << QByteArray(R"([{"kind": "line", "points": [[0,0],["1","2"]]}])") << "[x, y] pairs";
        QTest::newRow("a line of three points")
            << QByteArray(R"([{"kind": "line", "points": [[0,0],[1,1],[2,2]]}])")
            << "a line takes 2 points, not 3";
        QTest::newRow("a stroke without points")
            << QByteArray(R"([{"kind": "freehand", "points": []}])") << "1 or more points, not 0";
        QTest::newRow("bad colour")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "paint": {"color": "amber"}}])")
            << "\"color\" must be a colour";
        QTest::newRow("negative width")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "paint": {"width": -1}}])")
            << "\"width\" must be a number from 0";
        QTest::newRow("fill that is no boolean")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "paint": {"fill": 1}}])")
            << "\"fill\" must be true or false";
        QTest::newRow("scale 0")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "transform": {"scale": 0}}])")
            << "\"scale\" must be a number";
        QTest::newRow("weight 1000")
            << QByteArray(R"([{"kind": "text", "points": [[0,0]], "textStyle": {"weight": 1000}}])")
            << "\"weight\" must be a number from 100 to 900";
        QTest::newRow("text that is no string")
            << QByteArray(R"([{"kind": "text", "points": [[0,0]], "text": 5}])")
            << "\"text\" must be a string";
        QTest::newRow("paint that is no object")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "paint": "red"}])")
            << "\"paint\" must be an object";
        // The limits of a drawing: the sliders' ranges, the layer's scale, and sizes no hand draws.
        QTest::newRow("width beyond the slider")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "paint": {"width": 101}}])")
            << "\"width\" must be a number from 0 to 100";
        QTest::newRow("text size beyond the slider")
            << QByteArray(R"([{"kind": "text", "points": [[0,0]], "textStyle": {"size": 101}}])")
            << "\"size\" must be a number from 0 to 100";
        QTest::newRow("scale beyond the handles")
            << QByteArray(R"([{"kind": "oval", "points": [[0,0],[1,1]], "transform": {"scale": 51}}])")
            << "\"scale\" must be a number from 0.05 to 50";
        // Joins count copies with a separator between them and none at either end: three copies of
        // "x" give "x,x,x". The reserve allows one byte per separator, so the large inputs below
        // are built without growing the buffer.
        auto repeated = [](const QByteArray &item, qsizetype count, char separator = ',') {
            QByteArray out;
            out.reserve(item.size() * count + count);
            for (qsizetype i = 0; i < count; ++i) {
                if (i)
                    out += separator;
                out += item;
            }
            return out;
        };
        // One object past the limit, each valid by itself, so only the count can be refused.
        QTest::newRow("too many objects")
            << "[" + repeated(R"({"kind":"line","points":[[0,0],[1,1]]})", 10001) + "]"
            << "at most 10000 objects, not 10001";
        QTest::newRow("too many points in one stroke")
            << R"([{"kind":"freehand","points":[)" + repeated("[1,2]", 20001) + "]}]"
            << "holds 20001 points; an object takes at most 20000";
        // Each stroke holds exactly the 20000 points one object may have. Five of them reach
        // 100000, still allowed, and the sixth breaks the limit for the whole drawing.
        const QByteArray stroke = R"({"kind":"freehand","points":[)" + repeated("[1,2]", 20000) + "]}";
        QTest::newRow("too many points in all") << "[" + repeated(stroke, 6) + "]"
                                                << "annotation 6: the drawing holds more than 100000 points";
        QTest::newRow("a long text") << QByteArray("[{\"kind\":\"text\",\"points\":[[0,0]],\"text\":\"") +
                                            QByteArray(10001, 'x') + "\"}]"
                                     << "holds 10001 characters; a text takes at most 10000";
        // A line break in JSON is the two characters \n, but repeated takes a one-character
        // separator, so "n" stands in and is replaced before the surrounding keys are added. 1001
        // copies with 1000 breaks make 1001 lines, and their 2001 characters stay below the limit
        // on length.
        QTest::newRow("a text of many lines")
            << QByteArray("[{\"kind\":\"text\",\"points\":[[0,0]],\"text\":\"") +
                   repeated("x", 1001, 'n').replace("n", "\\n") + "\"}]"
            << "more than 1000 lines";
        // 10000 characters are the most one text may hold. Twenty such notes make exactly 200000,
        // so the 21st is the first one refused.
        const QByteArray note =
            QByteArray("{\"kind\":\"text\",\"points\":[[0,0]],\"text\":\"") + QByteArray(10000, 'x') + "\"}";
        QTest::newRow("long texts in all") << "[" + repeated(note, 21) + "]"
                                           << "annotation 21: the drawing's texts hold more than 200000";
    }
    void badJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        // A refusal is an empty result together with a filled error; the next check prints the
        // whole message if the fragment is not in it.
        QVERIFY(!AnnotationJson::read(json, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file rather than in a header.
QTEST_MAIN(TstAnnotationJson)
#include "tst_annotationjson.moc"
