// Every value type of the box: the type byte each C++ value is written with, the round trip through a
// file, and the read-only forms (type 16) that other writers produce.

#include "BoxTestSupport.h"

#include "settingsbox/BoxCodec.h"
#include "settingsbox/BoxError.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vellumo;
using namespace boxtest;

// Lets BoxValue be a column type, since QTest data rows are fetched by their registered meta type.
// It has to stand outside any namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(vellumo::BoxValue)

class TestBoxValues : public QObject {
    Q_OBJECT

private:
    // Shared by the tests of this class and not emptied between them, so each test that opens a
    // box uses a name of its own: "values", "unwritable" or "nan".
    QTemporaryDir m_dir;

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<BoxValue>("value");
        QTest::addColumn<int>("typeByte");
        QTest::addColumn<bool>("encrypted");

        // Puts a null and a nested list among the scalars, so that none of the typed list forms
        // fits and the list is written as type 10. The map below contains this list again and
        // mixes text and integer keys.
        const BoxList mixed{BoxValue(1), BoxValue(nullptr), BoxValue("two"),
                            BoxValue(BoxList{BoxValue(3.5)})};
        const BoxMap map{BoxMapEntry{BoxValue("a"), BoxValue(1)}, BoxMapEntry{BoxValue(2), BoxValue(mixed)}};
        // The 17 values are run once with a cipher and once without, which makes 34 rows.
        for (bool encrypted : {true, false}) {
            const char *mode = encrypted ? " encrypted" : " plain";
            auto row = [&](const char *name, const BoxValue &value, int type) {
                QTest::newRow((std::string(name) + mode).c_str()) << value << type << encrypted;
            };
            row("null", BoxValue(), 0);
            row("integer", BoxValue(std::int64_t(-42)), 1);
            row("real", BoxValue(0.1), 2);
            row("bool true", BoxValue(true), 3);
            row("bool false", BoxValue(false), 3);
            row("text", BoxValue("grüße 👋"), 4);
            row("empty text", BoxValue(""), 4);
            row("bytes", BoxValue(std::vector<std::uint8_t>{0, 1, 255}), 5);
            row("integer list", BoxValue(std::vector<std::int64_t>{1, -2, 3}), 6);
            row("real list", BoxValue(std::vector<double>{0.5, -1e300}), 7);
            row("bool list", BoxValue(std::vector<bool>{true, false, true}), 8);
            row("text list", BoxValue(std::vector<std::string>{"a", "", "ü"}), 9);
            row("mixed list", BoxValue(mixed), 10);
            row("map", BoxValue(map), 11);
            // The number has 30 digits, far more than 64 bits can hold, so it only survives if it
            // is carried as text.
            row("big integer", BoxValue(BoxBigInteger{"-123456789012345678901234567890"}), 17);
            // Both date-times use type byte 18, so the UTC flag has to be stored with the value
            // for the two rows to come back different. The local one lies five seconds before the
            // epoch and covers a negative count.
            row("date-time utc", BoxValue(BoxDateTime{1700000000123, true}), 18);
            row("date-time local", BoxValue(BoxDateTime{-5000, false}), 18);
        }
    }

    void roundTrip()
    {
        QFETCH(BoxValue, value);
        QFETCH(int, typeByte);
        QFETCH(bool, encrypted);

        QCOMPARE(int(value.type()), typeByte);
        QCOMPARE(int(BoxCodec::encode(value).at(0)), typeByte);

        const BoxPaths paths = BoxPaths::forName(m_dir.path().toStdString(), "values");
        // All rows share one file name. A file left by the previous row could have been written in
        // the other mode, and its frame would push the new one away from the start of the file,
        // where the offset check below expects it.
        QFile::remove(QString::fromStdString(paths.box));
        auto box = SettingsBox::open(paths, encrypted ? cipher() : nullptr);
        box->put(std::string("v"), value);
        // This first read comes from the box that did the writing; the read after reopening shows
        // that the file holds the same value.
        QCOMPARE(box->get(std::string("v")), std::optional<BoxValue>(value));
        box->close();

        if (!encrypted) {
            // key type, length, "v", then the encoded value starts with its type byte
            const Bytes file = readFile(paths.box);
            // The length field takes 4 bytes, key type and key length one each and "v" one more,
            // so the value starts at 4 + 1 + 1 + 1 = 7. With a cipher that place holds the start
            // of the random vector, hence the check for plain boxes only.
            QCOMPARE(int(file.at(7)), typeByte);
        }
        auto again = SettingsBox::open(paths, encrypted ? cipher() : nullptr);
        QCOMPARE(again->get(std::string("v")), std::optional<BoxValue>(value));
        again->close();
    }

    void readOnlyForms_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<BoxValue>("expected");

        auto f64 = [](double d) {
            QByteArray bytes(8, 0);
            std::memcpy(bytes.data(), &d, 8); // the test machine is little-endian, like the format
            return bytes;
        };
        // Type 16 holds milliseconds as a real and has no UTC flag, so it reads as local time:
        // 86400000.0 is one day after the epoch. Writing that value again would use type 18.
        QTest::newRow("local date-time (16)")
            << (QByteArray(1, 16) + f64(86400000.0)) << BoxValue(BoxDateTime{86400000, false});
        QTest::newRow("integer truncated towards zero")
            << (QByteArray(1, 1) + f64(-2.9)) << BoxValue(std::int64_t(-2));
        QTest::newRow("bool any non-zero byte") << QByteArray("\x03\x07", 2) << BoxValue(true);
        // Converting a real outside the 64-bit range to an integer is undefined in C++, so the
        // decoder has to clamp 1e300 to the largest integer before it converts.
        QTest::newRow("integer beyond range saturates")
            << (QByteArray(1, 1) + f64(1e300)) << BoxValue(std::numeric_limits<std::int64_t>::max());
        QTest::newRow("trailing bytes ignored") << QByteArray("\x03\x01\xFF\xFF", 4) << BoxValue(true);
    }

    void readOnlyForms()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(BoxValue, expected);
        std::size_t pos = 0;
        const BoxValue value = BoxCodec::decode(reinterpret_cast<const std::uint8_t *>(encoded.constData()),
                                                std::size_t(encoded.size()), pos);
        QCOMPARE(value, expected);
    }

    void unreadableValues_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QString>("message");
        QTest::newRow("type 12") << QByteArray("\x0C", 1) << "Unknown value type 12.";
        QTest::newRow("type 99") << QByteArray("\x63", 1) << "Unknown value type 99.";
        // The text claims 5 bytes and has 2. The literal is split because "a" and "b" are hex
        // digits and would otherwise be taken into the \x00 escape. The explicit size is needed
        // because the data contains zero bytes.
        QTest::newRow("text runs past the end") << QByteArray("\x04\x05\x00\x00\x00"
                                                              "ab",
                                                              7)
                                                << "Not enough bytes available for the value.";
        // The count is 4294967295 with one byte behind it. Such a count has to end in the ordinary
        // error for missing bytes, not in an attempt to make room for that many elements.
        QTest::newRow("list count larger than the data")
            << QByteArray("\x0A\xFF\xFF\xFF\xFF\x00", 6) << "Not enough bytes available for the value.";
        // C3 opens a two-byte sequence, but 28 is not a continuation byte.
        QTest::newRow("invalid UTF-8 text")
            << QByteArray("\x04\x02\x00\x00\x00\xC3\x28", 7) << "A text value is not valid UTF-8.";
        QTest::newRow("big integer not decimal") << QByteArray("\x11\x02"
                                                               "1a",
                                                               4)
                                                 << "A big integer value is not a decimal number.";
        // A hundred lists of one element each, 5 bytes per level, around a single null. The 501
        // bytes are well formed apart from their depth, so only a depth limit can refuse them;
        // without one the recursion would grow with the input.
        QByteArray deep;
        for (int i = 0; i < 100; ++i)
            deep += QByteArray("\x0A\x01\x00\x00\x00", 5);
        deep += QByteArray(1, 0);
        QTest::newRow("nested too deeply") << deep << "The value is nested too deeply.";
    }

    void unreadableValues()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QString, message);
        std::size_t pos = 0;
        try {
            BoxCodec::decode(reinterpret_cast<const std::uint8_t *>(encoded.constData()),
                             std::size_t(encoded.size()), pos);
            QFAIL("the value should not be readable");
        } catch (const BoxError &e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
    }

    // A value has to be encoded and checked before the box changes in memory or on disk. The bad
    // values are a byte that is not UTF-8, a number of 256 digits where the length byte can say at
    // most 255, a number with a letter in it, and a list nested 100 deep. After each failure the
    // old value and the end offset must be the same as before.
    void unwritableValuesLeaveTheBoxUnchanged()
    {
        const BoxPaths paths = BoxPaths::forName(m_dir.path().toStdString(), "unwritable");
        auto box = SettingsBox::open(paths, cipher());
        box->put(std::string("a"), BoxValue(1));
        const std::uint64_t end = box->endOffset();
        BoxValue deep = BoxValue(1);
        for (int i = 0; i < 100; ++i)
            deep = BoxValue(BoxList{deep});
        for (const BoxValue &bad :
             {BoxValue(std::string("\xFF")), BoxValue(BoxBigInteger{std::string(256, '1')}),
              BoxValue(BoxBigInteger{"12x"}), deep}) {
            QVERIFY_THROWS_EXCEPTION(BoxError, box->put(std::string("a"), bad));
            QCOMPARE(box->get(std::string("a")), std::optional<BoxValue>(BoxValue(1)));
            QCOMPARE(box->endOffset(), end);
        }
        box->close();
    }

    // Kept apart from roundTrip because NaN is not equal to itself: a comparison of values would
    // fail even when the right bytes came back.
    void nanRealSurvives()
    {
        const BoxPaths paths = BoxPaths::forName(m_dir.path().toStdString(), "nan");
        auto box = SettingsBox::open(paths, cipher());
        box->put(std::string("r"), BoxValue(std::numeric_limits<double>::quiet_NaN()));
        box->close();
        auto again = SettingsBox::open(paths, cipher());
        const auto value = again->get(std::string("r"));
        QVERIFY(value && value->is<double>() && std::isnan(value->as<double>()));
        again->close();
    }
};

QTEST_GUILESS_MAIN(TestBoxValues)
#include "tst_boxvalues.moc"
