// Address detection in catalogue descriptions: which parts become links and
// what they open.
#include "utils/LinkText.h"

#include <QTest>

using namespace corvane;

// Both addColumn and QFETCH look this type up by its meta type, so the runs column needs it
// registered as a whole list.
Q_DECLARE_METATYPE(QList<TextRun>)

namespace {

// A run with an empty link, which is how splitLinks marks text that opens nothing.
TextRun plain(const char *text)
{
    return {QString::fromUtf8(text), {}};
}
// Without a target the link repeats the text, which suits written URLs. The bare e-mail rows pass
// one, because there the link gains a mailto: prefix that the visible text doesn't have.
TextRun address(const char *text, const char *target = nullptr)
{
    return {QString::fromUtf8(text), QString::fromUtf8(target ? target : text)};
}

} // namespace

class TestLinkText : public QObject
{
    Q_OBJECT
private slots:
    void splits_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QList<TextRun>>("runs");

        // Empty input must give an empty list, not a single run with empty text.
        QTest::newRow("empty") << QString() << QList<TextRun>{};
        QTest::newRow("no address")
            << "Just words. And more." << QList<TextRun>{plain("Just words. And more.")};
        // Punctuation closing the sentence is cut from the address but not lost: it becomes a
        // plain run of its own.
        QTest::newRow("trailing full stop")
            << "Open http://x.example/a."
            << QList<TextRun>{plain("Open "), address("http://x.example/a"), plain(".")};
        QTest::newRow("https mid-sentence")
            << "See https://x.example/p?q=1&r=2, then go."
            << QList<TextRun>{plain("See "), address("https://x.example/p?q=1&r=2"),
                              plain(", then go.")};
        QTest::newRow("address at the very end")
            << "Docs: https://docs.x.example"
            << QList<TextRun>{plain("Docs: "), address("https://docs.x.example")};
        QTest::newRow("whole text")
            << "http://a.example" << QList<TextRun>{address("http://a.example")};
        QTest::newRow("upper-case scheme")
            << "HTTPS://A.example" << QList<TextRun>{address("HTTPS://A.example")};
        QTest::newRow("placeholder port path")
            << "open http://192.168.1.5:8080/hmi."
            << QList<TextRun>{plain("open "), address("http://192.168.1.5:8080/hmi"), plain(".")};
        // A closing parenthesis counts as part of an address only when it was opened inside it.
        // Here the opening one stands before "see", so the last character goes back to the text;
        // in A_(b) of the next row both belong to the link.
        QTest::newRow("in parentheses")
            << "(see https://x.example/a)"
            << QList<TextRun>{plain("(see "), address("https://x.example/a"), plain(")")};
        QTest::newRow("balanced parentheses kept")
            << "https://w.example/wiki/A_(b) ok"
            << QList<TextRun>{address("https://w.example/wiki/A_(b)"), plain(" ok")};
        QTest::newRow("paren and full stop")
            << "(https://x.example)."
            << QList<TextRun>{plain("("), address("https://x.example"), plain(").")};
        QTest::newRow("e-mail") << "Write to help@corvane.example."
                                << QList<TextRun>{plain("Write to "),
                                                  address("help@corvane.example",
                                                          "mailto:help@corvane.example"),
                                                  plain(".")};
        QTest::newRow("e-mail with dots and plus")
            << "a.b+c@mail.x.example"
            << QList<TextRun>{address("a.b+c@mail.x.example", "mailto:a.b+c@mail.x.example")};
        // A written scheme is kept as it is: text and link are the same, with no second mailto: in
        // front.
        QTest::newRow("mailto written")
            << "mailto:ops@x.example!"
            << QList<TextRun>{address("mailto:ops@x.example"), plain("!")};
        QTest::newRow("not e-mail: no dot")
            << "user@localhost" << QList<TextRun>{plain("user@localhost")};
        QTest::newRow("not e-mail: numeric top label") << "a@1.2" << QList<TextRun>{plain("a@1.2")};
        QTest::newRow("not e-mail: empty local")
            << "@x.example" << QList<TextRun>{plain("@x.example")};
        // A scheme with nothing usable after it is no address, and the input stays one run instead
        // of breaking at each failed candidate.
        QTest::newRow("bare scheme")
            << "http:// and https://" << QList<TextRun>{plain("http:// and https://")};
        QTest::newRow("scheme inside a word")
            << "xhttp://a.example" << QList<TextRun>{plain("xhttp://a.example")};
        QTest::newRow("other schemes stay text")
            << "javascript:alert(1) file:///etc/passwd ftp://f.example"
            << QList<TextRun>{plain("javascript:alert(1) file:///etc/passwd ftp://f.example")};
        // Markup is treated as ordinary characters. The quote ends the http address, and the
        // javascript: target stays inside a plain run.
        QTest::newRow("markup-looking text")
            << "<a href=\"javascript:x\">y</a><a href=\"http://e.example\">z</a><b>bold</b>"
            << QList<TextRun>{plain("<a href=\"javascript:x\">y</a><a href=\""),
                              address("http://e.example"), plain("\">z</a><b>bold</b>")};
        QTest::newRow("line break ends an address")
            << "http://a.example\nnext"
            << QList<TextRun>{address("http://a.example"), plain("\nnext")};
        QTest::newRow("two addresses")
            << "http://a.example and b@c.example"
            << QList<TextRun>{address("http://a.example"), plain(" and "),
                              address("b@c.example", "mailto:b@c.example")};
        // The angle bracket directly after the scheme leaves no host, so the port behind it isn't
        // linked either.
        QTest::newRow("placeholder left in place")
            << "http://<ip>:3000" << QList<TextRun>{plain("http://<ip>:3000")};
    }

    void splits()
    {
        QFETCH(QString, input);
        QFETCH(QList<TextRun>, runs);
        const QList<TextRun> got = splitLinks(input);
        // Printed before the comparison, because a failing QCOMPARE leaves the function at once.
        if (got != runs) {
            for (const TextRun &r : got)
                qWarning() << "got" << r.text << r.link;
        }
        QCOMPARE(got, runs);
        // The runs joined together must give back the input, with no character dropped or doubled.
        // As got already equals runs here, this also catches a row whose expected list is itself
        // incomplete.
        QString joined;
        for (const TextRun &r : got)
            joined += r.text;
        QCOMPARE(joined, input);
    }
};

// splitLinks is called as a plain function, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestLinkText)

#include "test_link_text.moc"
