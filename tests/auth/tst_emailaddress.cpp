/*
 * Checks the address rules of the sign-in form on two levels. validate() turns the typed text into
 * a message key: an empty one when the address is accepted, "required" when nothing is left after
 * trimming, and "invalid_email" for the rest; each data row is one such pair. matches() judges the
 * text exactly as it stands, so a leading space that validate() forgives fails there. No network
 * or stored state is involved, and the rows do not depend on their order.
 */
#include "services/EmailAddress.h"

#include <QTest>

using namespace vellumo;

// The sign-in form's address check: what the user typed and the message key the form shows.
class TestEmailAddress : public QObject {
    Q_OBJECT

private slots:
    void validate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << ""
                               << "required";
        // Trimming comes before the check for an empty field, so three spaces count as nothing
        // typed and not as a malformed address.
        QTest::newRow("only spaces") << "   "
                                     << "required";
        QTest::newRow("plain address") << "ada@example.com"
                                       << "";
        QTest::newRow("domain ends in a full stop and two letters") << "ada@example.io"
                                                                    << "";
        QTest::newRow("subdomains") << "ada@mail.eu.example.co"
                                    << "";
        QTest::newRow("dotted local part") << "ada.king.lovelace@example.com"
                                           << "";
        QTest::newRow("plus and hyphen") << "ada+tag@ex-ample.com"
                                         << "";
        // The quotes are what permits the space; without them a space in the local part is
        // refused, as the row "space inside" shows.
        QTest::newRow("quoted local part") << "\"ada lovelace\"@example.com"
                                           << "";
        QTest::newRow("bracketed IPv4 address") << "ada@[192.168.0.1]"
                                                << "";
        QTest::newRow("surrounding spaces are trimmed") << "  ada@example.com "
                                                        << "";
        QTest::newRow("domain without a full stop") << "ada@localhost"
                                                    << "invalid_email";
        // Together with the "io" row this fixes the lower limit of the last label: two letters
        // pass, one does not.
        QTest::newRow("one-letter top-level part") << "ada@example.c"
                                                   << "invalid_email";
        QTest::newRow("digits in the top-level part") << "ada@example.c0m"
                                                      << "invalid_email";
        QTest::newRow("no at sign") << "ada.example.com"
                                    << "invalid_email";
        QTest::newRow("two at signs") << "ada@b@example.com"
                                      << "invalid_email";
        QTest::newRow("empty local part") << "@example.com"
                                          << "invalid_email";
        QTest::newRow("leading full stop") << ".ada@example.com"
                                           << "invalid_email";
        QTest::newRow("double full stop") << "ada..king@example.com"
                                          << "invalid_email";
        QTest::newRow("space inside") << "ada king@example.com"
                                      << "invalid_email";
        QTest::newRow("comma in local part") << "ada,king@example.com"
                                             << "invalid_email";
        QTest::newRow("angle bracket") << "<ada>@example.com"
                                       << "invalid_email";
        // Of the two separators only the hyphen is allowed in a domain: "ex-ample.com" passes
        // above, "ex_ample.com" does not.
        QTest::newRow("underscore in domain") << "ada@ex_ample.com"
                                              << "invalid_email";
        // Without brackets this is read as a domain of four labels, and the last one, "1", is
        // neither a letter nor long enough.
        QTest::newRow("IPv4 without brackets is a label") << "ada@192.168.0.1"
                                                          << "invalid_email";
        QTest::newRow("IPv4 group of four digits") << "ada@[1921.168.0.1]"
                                                   << "invalid_email";
        // Trimming takes only the outer spaces, so " x" stays, and a valid address at the start of
        // the text must not be enough.
        QTest::newRow("text after the address") << "ada@example.com x"
                                                << "invalid_email";
    }
    void validate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QCOMPARE(EmailAddress::validate(typed), message);
    }

    // The pattern itself takes the text whole: no trimming, no partial match.
    void matchesWholeTextOnly()
    {
        QVERIFY(EmailAddress::matches(QStringLiteral("ada@example.com")));
        QVERIFY(!EmailAddress::matches(QStringLiteral(" ada@example.com")));
        // In Perl-style patterns a plain $ also matches before a final line break, so this case
        // fails if the pattern is anchored that way.
        QVERIFY(!EmailAddress::matches(QStringLiteral("ada@example.com\n")));
    }
};

QTEST_GUILESS_MAIN(TestEmailAddress)
#include "tst_emailaddress.moc"
