/*
 * Checks how JSON text becomes ContainerModel objects, and tests the pieces this rests on: base64
 * and gzip decoding, the picture spool and the icon table. Many cases start from
 * fixtures::minimalEntry(), change one thing and go through read(), which calls
 * ContainerModel::fromJson, or through parse(), which calls ContainerService::parseCatalogue. A
 * bad single entry shows up as a thrown CatalogueError; a bad document shows up as a non-empty
 * error text beside the entries read before the fault. Table rows are built in the _data methods
 * and consumed by the test of the same name, so column names and types must match on both sides.
 */
#include "CatalogueFixtures.h"
#include "models/ContainerModel.h"
#include "services/ContainerService.h"
#include "utils/Base64.h"
#include "utils/Gzip.h"
#include "utils/IconMap.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

using namespace corvane;
namespace json = boost::json;

using Mutation = std::function<void(json::object &)>;
// Qt Test keeps table cells by meta type, so a std::function must be registered before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(Mutation)

namespace {

// Takes the entry by value, so setting the name touches only the copy. The name is overwritten
// after the test has made its changes, so nothing a row does to "name" reaches fromJson.
ContainerModel read(json::object entry)
{
    entry["name"] = "Entry";
    return ContainerModel::fromJson(entry);
}

// Only CatalogueError counts as "invalid". Another exception type passes through and fails the
// test, so a reader that breaks in a different way is not mistaken for a clean refusal.
bool isValid(const json::object &entry)
{
    try {
        read(entry);
        return true;
    } catch (const CatalogueError &) {
        return false;
    }
}

// Failure is reported through the error text and not by an exception; the returned catalogue can
// still hold entries when the text is set. Callers therefore check both.
ContainerService::Catalogue parse(const std::string &text, QString *error)
{
    return ContainerService::parseCatalogue(text, error);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, which then runs once per row with a fresh set of fetched values.
class TestCatalogueModel : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds a change to a minimal entry and whether the result must still be accepted.
    // The "minimal" row changes nothing and proves the base valid; without it a row expecting
    // false could pass for an unrelated reason.
    void entryValidity_data()
    {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<bool>("valid");
        // The returned function runs later, when its row is executed, so key and value are
        // captured by copy. Copying only the pointer for key is enough because the callers pass
        // string literals, which live for the whole program.
        const auto set = [](const char *key, json::value v) {
            return Mutation([key, v](json::object &o) { o[key] = v; });
        };
        // Removes the key altogether, which is a different case from setting it to null: several
        // fields below accept one form and not the other.
        const auto drop = [](const char *key) {
            return Mutation([key](json::object &o) { o.erase(key); });
        };

        QTest::newRow("minimal") << Mutation([](json::object &) {}) << true;
        // These seven are mandatory lists of strings. Missing, null and a bare string are refused,
        // and so is an array holding a number, so the elements are checked and not just the
        // container. That makes 28 rows.
        for (const char *key : {"arch", "dependencies.mandatory", "dependencies.recommended",
                                "categories", "conflicts", "capabilities", "versions"}) {
            QTest::addRow("%s missing", key) << drop(key) << false;
            QTest::addRow("%s null", key) << set(key, nullptr) << false;
            QTest::addRow("%s a string", key) << set(key, "arm64") << false;
            QTest::addRow("%s with a number", key) << set(key, json::array{1}) << false;
        }
        // Optional texts: null is as good as leaving the key out, but a value of another type
        // still makes the entry invalid.
        for (const char *key : {"summary", "description", "video", "picture", "license"}) {
            QTest::addRow("%s null", key) << set(key, nullptr) << true;
            QTest::addRow("%s a number", key) << set(key, 3) << false;
            QTest::addRow("%s an array", key) << set(key, json::array{"x"}) << false;
        }
        // Optional flags follow the same rule as the optional texts. The string "true" is not
        // converted to a boolean.
        for (const char *key : {"isRunning", "doesExist"}) {
            QTest::addRow("%s true", key) << set(key, true) << true;
            QTest::addRow("%s null", key) << set(key, nullptr) << true;
            QTest::addRow("%s a string", key) << set(key, "true") << false;
        }
        // Valid because read() replaces the 5 with "Entry" before the model sees it.
        QTest::newRow("name not a string in the object is replaced") << set("name", 5) << true;
        QTest::newRow("unknown keys ignored") << set("colour", json::object{{"x", 1}}) << true;
        // An empty list of sections is accepted while null is not, so a null here is not treated
        // as a missing key.
        QTest::newRow("section empty array") << set("section", json::array{}) << true;
        QTest::newRow("section null") << set("section", nullptr) << false;
        QTest::newRow("section an object")
            << set("section", json::object{{"name", "A"}, {"icon", "x"}}) << false;
        QTest::newRow("section element a string") << set("section", json::array{"Tools"}) << false;
        QTest::newRow("section without name")
            << set("section", json::array{json::object{{"icon", "build"}}}) << false;
        QTest::newRow("section without icon")
            << set("section", json::array{json::object{{"name", "Tools"}}}) << false;
        QTest::newRow("section icon a number")
            << set("section", json::array{json::object{{"name", "Tools"}, {"icon", 3}}}) << false;
        // A subsection needs its own icon: with "subsection" present, leaving out "subicon" makes
        // the entry invalid.
        QTest::newRow("subsection without subicon")
            << set("section", json::array{json::object{
                                  {"name", "T"}, {"icon", "build"}, {"subsection", "Net"}}})
            << false;
        // The reverse does not hold. Without a subsection the subicon is not looked at, not even
        // for its type, so the number 7 does no harm.
        QTest::newRow("subicon without subsection ignored")
            << set("section",
                   json::array{json::object{{"name", "T"}, {"icon", "build"}, {"subicon", 7}}})
            << true;
        QTest::newRow("subsection a number")
            << set("section",
                   json::array{json::object{
                       {"name", "T"}, {"icon", "b"}, {"subsection", 1}, {"subicon", "x"}}})
            << false;
        QTest::newRow("arch.specific null") << set("arch.specific", nullptr) << false;
        QTest::newRow("arch.specific an array") << set("arch.specific", json::array{}) << false;
        QTest::newRow("arch.specific empty") << set("arch.specific", json::object{}) << true;
        // The keys of "arch.specific" are architecture names and each value must be a record
        // object; an empty object, as in the row above, just means no records.
        QTest::newRow("record not an object")
            << set("arch.specific", json::object{{"arm64", 5}}) << false;
        // Builds the record and applies the change at once, while the table is being filled; the
        // Mutation it returns already holds the finished object. That is why capturing by
        // reference is fine here: nothing refers to this scope when the row runs.
        const auto withRecord = [&](std::function<void(json::object &)> change) {
            json::object r = fixtures::record(10, true);
            change(r);
            return set("arch.specific", json::object{{"arm64", r}});
        };
        QTest::newRow("record valid") << withRecord([](json::object &) {}) << true;
        // Within a record, "additionalterms", "size" and "versions" are mandatory, while "public"
        // and "sources" may be missing or null. Terms map a title to a text, so a number as the
        // value is refused.
        QTest::newRow("record without additionalterms")
            << withRecord([](json::object &r) { r.erase("additionalterms"); }) << false;
        QTest::newRow("record additionalterms null")
            << withRecord([](json::object &r) { r["additionalterms"] = nullptr; }) << false;
        QTest::newRow("record additionalterms with a number") << withRecord([](json::object &r) {
            r["additionalterms"] = json::object{{"EULA", 1}};
        }) << false;
        QTest::newRow("record size missing")
            << withRecord([](json::object &r) { r.erase("size"); }) << false;
        // A size must be a JSON integer. Neither 1.5 nor the text "10" is rounded or converted.
        QTest::newRow("record size a double")
            << withRecord([](json::object &r) { r["size"] = 1.5; }) << false;
        QTest::newRow("record size a string")
            << withRecord([](json::object &r) { r["size"] = "10"; }) << false;
        // 1 << 63 is 9223372036854775808, one more than the largest signed 64-bit value. JSON can
        // carry it as an unsigned number, so the reader must refuse it and not let it wrap to a
        // negative size.
        QTest::newRow("record size beyond 64 bits signed")
            << withRecord([](json::object &r) { r["size"] = std::uint64_t(1) << 63; }) << false;
        QTest::newRow("record versions missing")
            << withRecord([](json::object &r) { r.erase("versions"); }) << false;
        // Null and missing both leave the value unknown, which fieldsKeepDocumentOrder shows is
        // kept apart from false.
        QTest::newRow("record public null")
            << withRecord([](json::object &r) { r["public"] = nullptr; }) << true;
        QTest::newRow("record public missing")
            << withRecord([](json::object &r) { r.erase("public"); }) << true;
        QTest::newRow("record public a string")
            << withRecord([](json::object &r) { r["public"] = "yes"; }) << false;
        QTest::newRow("record sources null")
            << withRecord([](json::object &r) { r["sources"] = nullptr; }) << true;
        QTest::newRow("record sources a number")
            << withRecord([](json::object &r) { r["sources"] = 1; }) << false;
        // Accepted forms are a plain date and an ISO date-time with Z, with an offset or with
        // milliseconds.
        QTest::newRow("created_at date") << set("created_at", "2020-01-31") << true;
        QTest::newRow("created_at date-time Z")
            << set("created_at", "2020-01-31T10:00:00Z") << true;
        QTest::newRow("created_at offset")
            << set("created_at", "2020-01-31T10:00:00+02:00") << true;
        QTest::newRow("created_at with ms")
            << set("created_at", "2020-01-31T10:00:00.250Z") << true;
        QTest::newRow("created_at not a date") << set("created_at", "last spring") << false;
        QTest::newRow("created_at empty") << set("created_at", "") << false;
        // Well formed, but February has no 31st day: the value must be a real date and not merely
        // match the pattern.
        QTest::newRow("created_at impossible day") << set("created_at", "2020-02-31") << false;
        QTest::newRow("created_at a number") << set("created_at", 20200131) << false;
        // For "created_at" and "supersededby" an explicit null is an error, unlike the optional
        // texts above.
        QTest::newRow("created_at null") << set("created_at", nullptr) << false;
        QTest::newRow("supersededby null") << set("supersededby", nullptr) << false;
        QTest::newRow("supersededby a string") << set("supersededby", "x") << false;
        // Contents that cannot be decoded do not cost the entry its validity; only a picture of
        // the wrong JSON type does, as the rows for "picture" a number and an array show. What is
        // then displayed is checked by picture().
        QTest::newRow("picture not base64") << set("picture", "%%%not base64%%%") << true;
        QTest::newRow("picture base64 but not gzip") << set("picture", "aGVsbG8gd29ybGQ=") << true;
    }

    // The base entry is built anew for each row, so no change leaks into the next one.
    void entryValidity()
    {
        QFETCH(Mutation, mutate);
        QFETCH(bool, valid);
        json::object entry = fixtures::minimalEntry();
        mutate(entry);
        QCOMPARE(isValid(entry), valid);
    }

    // Fixes what a consumer sees when the optional keys are left out: empty optionals and lists,
    // false flags, but isSupported true. A changed default would alter many entries at once
    // without any parse error.
    void defaults()
    {
        const ContainerModel c = read(fixtures::minimalEntry());
        QCOMPARE(c.name, QStringLiteral("Entry"));
        QCOMPARE(c.arch, QStringList{QStringLiteral("arm64")});
        QVERIFY(!c.summary && !c.description && !c.video && !c.license);
        QVERIFY(c.pictureBytes().isEmpty());
        // An entry that names no section still gets one, "Misc", so code may rely on a first
        // section being there. Its subicon is filled in even though its subsection is empty.
        QCOMPARE(c.section.size(), 1);
        QCOMPARE(c.section[0].name, QStringLiteral("Misc"));
        QCOMPARE(c.section[0].icon, IconMap::FromString(u"miscellaneous_services"));
        QVERIFY(c.section[0].subsection.isEmpty());
        QCOMPARE(c.section[0].subicon, IconMap::FromString(u"question_answer"));
        QVERIFY(c.archSpecific.isEmpty());
        QVERIFY(c.supersededBy.isEmpty());
        QVERIFY(!c.isNewRelease);
        QVERIFY(!c.inCart && !c.isInstalled && c.isSupported && !c.beingInstalled);
        QVERIFY(!c.selectedVersion);
        QVERIFY(c.statusMessages.isEmpty());
    }

    // The input orders are deliberately not alphabetical, for example "B" before "A" and "Z terms"
    // before "A terms", so a sorting container anywhere on the way would be noticed.
    void fieldsKeepDocumentOrder()
    {
        json::object e = fixtures::minimalEntry();
        e["arch"] = json::array{"armhf", "arm64", "amd64"};
        e["summary"] = "Sum";
        e["license"] = "MIT";
        e["supersededby"] = json::array{"B", "A"};
        // The second section has a subicon but no subsection. The given "ignored" must be replaced
        // by the question_answer icon and must not be looked up.
        e["section"] = json::array{
            json::object{
                {"name", "Tools"}, {"icon", "build"}, {"subsection", "Net"}, {"subicon", "lan"}},
            json::object{{"name", "Audio"}, {"icon", "speaker"}, {"subicon", "ignored"}}};
        json::object r1 = fixtures::record(1, true);
        r1["additionalterms"] =
            json::object{{"Z terms", "https://z.example/"}, {"A terms", "https://a.example/"}};
        r1["sources"] = "https://src.example/";
        // The three records cover the three states of "public": true, false and, for amd64, not
        // given. The last must come out as an empty optional and not as false.
        e["arch.specific"] =
            json::object{{"armhf", r1},
                         {"arm64", fixtures::record(2, false)},
                         {"amd64", json::object{{"size", 3},
                                                {"versions", json::array{}},
                                                {"additionalterms", json::object{}}}}};
        const ContainerModel c = read(e);
        QCOMPARE(c.arch, (QStringList{"armhf", "arm64", "amd64"}));
        QCOMPARE(*c.summary, QStringLiteral("Sum"));
        QCOMPARE(c.supersededBy, (QStringList{"B", "A"}));
        QCOMPARE(c.section.size(), 2);
        QCOMPARE(c.section[0].subsection, QStringLiteral("Net"));
        QCOMPARE(c.section[0].subicon, IconMap::FromString(u"lan"));
        QCOMPARE(c.section[1].subsection, QString());
        QCOMPARE(c.section[1].subicon, IconMap::FromString(u"question_answer"));
        QCOMPARE(c.archSpecific.size(), 3);
        QCOMPARE(c.archSpecific[0].first, QStringLiteral("armhf"));
        QCOMPARE(c.archSpecific[1].first, QStringLiteral("arm64"));
        QCOMPARE(c.archSpecific[2].first, QStringLiteral("amd64"));
        QCOMPARE(c.archSpecific[0].second.isPublic, std::optional<bool>(true));
        QCOMPARE(c.archSpecific[1].second.isPublic, std::optional<bool>(false));
        QCOMPARE(c.archSpecific[2].second.isPublic, std::optional<bool>());
        QCOMPARE(c.archSpecific[0].second.additionalTerms.size(), 2);
        QCOMPARE(c.archSpecific[0].second.additionalTerms[0].first, QStringLiteral("Z terms"));
        QCOMPARE(*c.archSpecific[0].second.sources, QStringLiteral("https://src.example/"));
        QVERIFY(!c.archSpecific[1].second.sources);
        // Lookup by architecture yields the matching record, or nothing for an unknown name. It is
        // case-sensitive, so "ARM64" does not find "arm64".
        QCOMPARE(c.getArchSpecific(QStringLiteral("arm64"))->size, 2);
        QVERIFY(!c.getArchSpecific(QStringLiteral("riscv64")));
        QVERIFY(!c.getArchSpecific(QStringLiteral("ARM64")));
    }

    // An entry counts as new while it is less than 90 days old. The rows sit around that limit of
    // 7776000 seconds: 89 days and 23 hours is 7772400, one hour short of it. Time passing during
    // the test only makes an entry older, so the row at exactly 90 days cannot tip over.
    void newRelease_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("isNew");
        const qint64 day = 24 * 3600;
        // The cast is needed: a plain 0 would be an int, and the cell must have exactly the type
        // of the qint64 column.
        QTest::newRow("today") << qint64(0) << true;
        QTest::newRow("89 days 23 hours") << 89 * day + 23 * 3600 << true;
        QTest::newRow("90 days") << 90 * day << false;
        QTest::newRow("90 days and an hour") << 90 * day + 3600 << false;
        QTest::newRow("a year") << 365 * day << false;
        // Negative seconds ago means a date to come. It counts as new however far away it is,
        // which shippedCatalogue relies on as well.
        QTest::newRow("in the future") << -400 * day << true;
    }

    // Being new also changes the lists: a category and a section are appended after the entry's
    // own, so positions in the document's part stay as they were. One category and one section are
    // given here to make the additions visible as the second element.
    void newRelease()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, isNew);
        json::object e = fixtures::minimalEntry();
        e["categories"] = json::array{"tools"};
        e["section"] = json::array{json::object{{"name", "Tools"}, {"icon", "build"}}};
        e["created_at"] = fixtures::localTimeAgo(secondsAgo);
        const ContainerModel c = read(e);
        QCOMPARE(c.isNewRelease, isNew);
        if (isNew) {
            QCOMPARE(c.categories, (QStringList{"tools", "new releases"}));
            QCOMPARE(c.section.size(), 2);
            QCOMPARE(c.section.last().name, QStringLiteral("New Releases"));
            QCOMPARE(c.section.last().icon, IconMap::FromString(u"new_releases"));
        } else {
            QCOMPARE(c.categories, QStringList{"tools"});
            QCOMPARE(c.section.size(), 1);
        }
    }

    // Covers the two other ways to write the date: a UTC date-time ending in Z and a date without
    // a time. At 10 and 200 days both are far enough from the 90-day limit that the local time
    // zone cannot change the answer.
    void newReleaseUtcDate()
    {
        json::object e = fixtures::minimalEntry();
        e["created_at"] =
            QDateTime::currentDateTimeUtc().addDays(-10).toString(Qt::ISODate).toStdString();
        QVERIFY(read(e).isNewRelease);
        e["created_at"] = QDate::currentDate().addDays(-200).toString(Qt::ISODate).toStdString();
        QVERIFY(!read(e).isNewRelease);
    }

    // Expected bytes are empty wherever base64, gzip or the size limit fails. There is no partial
    // result: a picture is either whole or not there.
    void picture_data()
    {
        QTest::addColumn<QByteArray>("pictureText");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray png = fixtures::pngBytes();
        QTest::newRow("gzip png") << QByteArray::fromStdString(fixtures::pictureText(png)) << png;
        QTest::newRow("empty text") << QByteArray() << QByteArray();
        QTest::newRow("not base64") << QByteArray("@@@@") << QByteArray();
        // The base64 step succeeds here and the gzip step fails, so plain image bytes are not
        // accepted in place of compressed ones.
        QTest::newRow("base64 of plain png") << png.toBase64() << QByteArray();
        // A gzip member ends with eight bytes of checksum and length. Cutting six leaves the
        // compressed data whole but its trailer incomplete, so a decoder that stops once the data
        // is out would wrongly return the picture.
        QTest::newRow("gzip cut short") << corvane::gzip(png).chopped(6).toBase64() << QByteArray();
        // The gzip format allows several members in a row, and their contents are joined: "ab" and
        // "cd" give "abcd".
        QTest::newRow("two gzip members")
            << (corvane::gzip("ab") + corvane::gzip("cd")).toBase64() << QByteArray("abcd");
        // Once the first member is done, what follows must be another member. Otherwise the "ab"
        // already decoded is dropped too.
        QTest::newRow("gzip then garbage")
            << (corvane::gzip("ab") + "junk").toBase64() << QByteArray();
        // 17 MiB of zeros squeezes into a few KiB: refused, the entry stays.
        QTest::newRow("beyond 16 MiB")
            << corvane::gzip(QByteArray(17 * 1024 * 1024, '\0')).toBase64() << QByteArray();
        // The limit is inclusive: 16777216 bytes of output still pass. It applies to the unpacked
        // size, since the packed text is tiny in both of the large rows.
        const QByteArray exactly(16 * 1024 * 1024, 'x');
        QTest::newRow("exactly 16 MiB") << corvane::gzip(exactly).toBase64() << exactly;
    }

    // Goes through read(), so besides the bytes this also proves that a broken picture throws no
    // CatalogueError.
    void picture()
    {
        QFETCH(QByteArray, pictureText);
        QFETCH(QByteArray, expected);
        json::object e = fixtures::minimalEntry();
        e["picture"] = std::string_view(pictureText.constData(), std::size_t(pictureText.size()));
        const ContainerModel c = read(e);
        QCOMPARE(c.pictureBytes(), expected);
    }

    // The fast decoder agrees with Qt's on every length and on any byte,
    // good or bad, at any place of a text long enough for its block path.
    void base64AgreesWithQt()
    {
        // Qt skips bad characters by default. The abort option makes it report them, so that
        // "refused" becomes nullopt here just as it does for the decoder under test.
        const auto qtDecoded = [](const QByteArray &text) -> std::optional<QByteArray> {
            auto result =
                QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
            return result ? std::optional(*result) : std::nullopt;
        };
        const auto decoded = [](const QByteArray &text) {
            return corvane::fromBase64(
                std::string_view(text.constData(), std::size_t(text.size())));
        };
        // The i / 7 term keeps the pattern from simply repeating after 256 bytes, so a block
        // copied to the wrong place would show up in the comparison.
        QByteArray bytes;
        for (int i = 0; i < 400; ++i)
            bytes.append(char((i * 73 + i / 7) & 0xff));
        // Running through every length from 0 to 400 covers all three padding cases as well as
        // each remainder a block-wise decoder may leave for its tail.
        for (int length = 0; length <= bytes.size(); ++length) {
            const QByteArray text = bytes.left(length).toBase64();
            QCOMPARE(decoded(text), std::optional(bytes.left(length)));
        }
        // 120 is divisible by 3, so the text is 160 characters without padding. Putting each of
        // the 256 byte values at each place gives 40960 texts, among them "=" in the middle and
        // bytes above 127.
        const QByteArray good = bytes.left(120).toBase64();
        for (int at = 0; at < good.size(); ++at) {
            for (int value = 0; value < 256; ++value) {
                QByteArray text = good;
                text[at] = char(value);
                if (decoded(text) != qtDecoded(text))
                    QFAIL(qPrintable(QStringLiteral("byte %1 at %2").arg(value).arg(at)));
            }
        }
    }

    void descriptionLineBreaks()
    {
        // In the document: four backslashes and n -> after JSON: two backslashes and n.
        const std::string doc =
            R"({"A": {"arch": ["arm64"], "dependencies.mandatory": [], "dependencies.recommended": [],
            "categories": [], "conflicts": [], "capabilities": [], "versions": [],
            "description": "one\\\\ntwo\\nthree\\\\\\\\nfour"}})";
        // Two backslashes and n, after JSON, become a line break, while a single backslash and n
        // stay as written. With four backslashes only the last two are used up: "three" is
        // followed by two backslashes and then the break.
        QString error;
        const auto entries = parse(doc, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(*entries[0]->description, QStringLiteral("one\ntwo\\nthree\\\\\nfour"));
    }

    // Pictures read in place or through the tree give the same bytes, whatever the JSON looks like.
    void picturesInDocuments()
    {
        const QByteArray png = fixtures::pngBytes();
        const std::string pic = fixtures::pictureText(png);
        std::string escaped; // the same text with every "/" written as "\/"
        // JSON allows "/" to be written with a backslash before it. The value is the same but the
        // raw bytes differ, so this text cannot simply be taken as it stands in the document.
        for (char c : pic)
            escaped += c == '/' ? std::string("\\/") : std::string(1, c);
        // Makes sure the picture text contains a "/" at all; without one the escaped case would be
        // the plain case again.
        QVERIFY(escaped.size() > pic.size());
        json::object e = fixtures::minimalEntry();
        const std::string base = fixtures::text(e);
        // Cuts the closing brace off the serialized entry, adds the members and closes it again.
        // Working on text is necessary because a json::object could hold neither a repeated key
        // nor a chosen way of escaping.
        const auto with = [&](const std::string &members) {
            return base.substr(0, base.size() - 1) + "," + members + "}";
        };
        // Each entry places the picture differently. In "nested" the key sits inside a section, so
        // it must not be taken for the entry's own picture.
        const std::string doc =
            "{"
            "\"plain\": " +
            with("\"picture\": \"" + pic + "\"") +
            ","
            "\"escaped\": " +
            with("\"picture\": \"" + escaped + "\"") +
            ","
            "\"twice\": " +
            with("\"picture\": \"@@@\", \"picture\": \"" + pic + "\"") +
            ","
            "\"none\": " +
            with("\"picture\": null") +
            ","
            "\"nested\": " +
            with("\"section\": [{\"name\": \"S\", \"icon\": \"star\", \"picture\": \"" + pic +
                 "\"}]") +
            ","
            "\"last\": " +
            with("\"picture\": \"" + pic + "\"") + "}";
        QString error;
        const auto entries = parse(doc, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Also shows that the entry with two "picture" members is accepted and does not stop the
        // reading.
        QCOMPARE(entries.size(), std::size_t(6));
        QCOMPARE(entries[0]->pictureBytes(), png);
        QCOMPARE(entries[1]->pictureBytes(), png);
        QCOMPARE(entries[3]->pictureBytes(), QByteArray());
        QCOMPARE(entries[4]->pictureBytes(), QByteArray());
        QCOMPARE(entries[5]->pictureBytes(), png);

        // A repeated member name: the document is read the plain way.
        const std::string repeated = "{\"A\": " + with("\"picture\": \"" + pic + "\"") +
                                     ", \"A\": " + with("\"picture\": \"" + pic + "\"") +
                                     ", \"B\": " + with("\"picture\": \"" + pic + "\"") + "}";
        const auto again = parse(repeated, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Three members but two distinct names: the repeated "A" yields one entry.
        QCOMPARE(again.size(), std::size_t(2));
        QCOMPARE(again[0]->pictureBytes(), png);
        QCOMPARE(again[1]->pictureBytes(), png);

        // A large document, read in two halves: every entry keeps its own picture.
        const QByteArray other = png + QByteArray("other");
        // Two different pictures are mixed, the other one at every third entry, so that a picture
        // attached to a neighbour or to the wrong half is noticed.
        const std::string otherPic = fixtures::pictureText(other);
        std::string large = "{";
        for (int i = 0; i < 600; ++i) {
            large += (i ? ",\"E" : "\"E") + std::to_string(1000 + i) +
                     "\": " + with("\"picture\": \"" + (i % 3 ? pic : otherPic) + "\"");
        }
        const auto halves = parse(large + "}", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(halves.size(), std::size_t(600));
        for (std::size_t i = 0; i < halves.size(); ++i)
            QCOMPARE(halves[i]->pictureBytes(), i % 3 ? png : other);

        // A picture that is an object makes the entry invalid, as any wrong type.
        parse("{\"A\": " + with("\"picture\": {\"x\": \"" + pic + "\"}") + "}", &error);
        // The picture text inside the object is perfectly good; it is the type of the member that
        // decides.
        QVERIFY(!error.isEmpty());
    }

    // A catalogue's pictures live in its spool file and come back byte for
    // byte, also while other threads read and the loader still appends.
    void pictureSpool()
    {
        // The spool is shared: each stored picture is given the same pointer, and reads go through
        // the picture and not through the spool directly.
        const auto spool = std::make_shared<PictureSpool>();
        std::vector<QByteArray> originals;
        std::vector<StoredPicture> stored;
        qint64 total = 0;
        for (int i = 0; i < 64; ++i) {
            // Sizes run irregularly between 1 and 20000 bytes, for example 1 for i = 0 and 938 for
            // i = 21, and are never zero. The contents depend on i as well as on the position, so
            // a read at a wrong offset gives other bytes.
            QByteArray bytes(1 + (i * 997) % 20000, Qt::Uninitialized);
            for (qsizetype b = 0; b < bytes.size(); ++b)
                bytes[b] = char((b * 31 + i) & 0xff);
            originals.push_back(bytes);
            stored.emplace_back(bytes, spool);
            total += bytes.size();
        }
        // The spool grows by exactly the bytes handed in, with no header or padding. The last
        // checks on its size depend on this.
        QCOMPARE(spool->size(), total);

        // Reader threads only count mismatches; the test macros are used on the main thread after
        // the join.
        std::atomic<int> wrong{0};
        std::atomic<bool> appending{true};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t) {
            // The loop variable changes while threads are running, so t is captured by value. Each
            // reader starts at its own t and steps by 4, which splits the 64 pictures into four
            // separate groups of 16.
            readers.emplace_back([&, t] {
                // A do-while makes every reader finish at least one full pass, even if the
                // appending is over before the thread gets going.
                do {
                    for (std::size_t i = std::size_t(t); i < stored.size(); i += 4) {
                        if (stored[i].bytes() != originals[i])
                            ++wrong;
                    }
                } while (appending);
            });
        }
        // These pictures are temporaries, gone at the end of each statement, but their bytes stay
        // in the spool: appending never reuses space.
        for (int i = 0; i < 200; ++i)
            StoredPicture(QByteArray(4096, char(i)), spool);
        // Must come before the joins, since the readers loop until this flag drops.
        appending = false;
        for (std::thread &reader : readers)
            reader.join();
        QCOMPARE(wrong.load(), 0);

        // Reads everything once more after the appends, to show that later writes did not disturb
        // earlier places.
        for (std::size_t i = 0; i < stored.size(); ++i) {
            QCOMPARE(stored[i].bytes(), originals[i]);
            QCOMPARE(stored[i].size(), originals[i].size());
            QVERIFY(stored[i] == stored[i]);
        }
        QVERIFY(!(stored[0] == stored[1]));
        // The same bytes in another catalogue's spool are another picture.
        const StoredPicture elsewhere(originals[0], std::make_shared<PictureSpool>());
        // The spool was handed over as a temporary, so this read works only because the picture
        // itself keeps its spool alive.
        QCOMPARE(elsewhere.bytes(), originals[0]);
        // Equality therefore does not compare contents: equal bytes in different spools are
        // unequal.
        QVERIFY(!(elsewhere == stored[0]));
        // No bytes: nothing written, nothing to show.
        const StoredPicture none(QByteArray(), spool);
        QVERIFY(none.isEmpty());
        QCOMPARE(none.bytes(), QByteArray());
        // The 200 appended blocks add 819200 bytes, and the empty picture adds none.
        QCOMPARE(spool->size(), total + 200 * 4096);
        // Without a spool (an entry read on its own) the bytes stay with it.
        const StoredPicture kept(originals[5], nullptr);
        // A null spool is a valid argument.
        QCOMPARE(kept.bytes(), originals[5]);
        QVERIFY(!kept.isEmpty());
        // A place outside what was written reads nothing.
        QCOMPARE(spool->read(spool->size() - 10, 20), QByteArray());
        // The range before this one starts inside the spool but runs ten bytes past its end, and
        // yields nothing instead of a shortened result. A negative offset is handled the same way.
        QCOMPARE(spool->read(-1, 5), QByteArray());
    }

    // Sizes are divided by 1024 * 1024 and rounded to whole numbers, though the label says MB. The
    // result is one number or a range from the smallest to the largest, taken only over the
    // architectures asked for.
    void sizeForArch_data()
    {
        QTest::addColumn<QList<qint64>>("sizes"); // for armhf, arm64, amd64
        QTest::addColumn<QStringList>("architectures");
        QTest::addColumn<QString>("expected");
        const qint64 mib = 1024 * 1024;
        // The 99 MiB record belongs to amd64, which is not in the list, so it must not widen the
        // range.
        QTest::newRow("10 and 12 MiB") << QList<qint64>{10 * mib, 12 * mib, 99 * mib}
                                       << QStringList{"armhf", "arm64"} << "10 - 12 MB";
        QTest::newRow("1.5 MiB rounds up")
            << QList<qint64>{mib + mib / 2, 0, 0} << QStringList{"armhf"} << "2 MB";
        // 2621439 bytes is one byte short of 2.5 MiB, the point where rounding would turn upwards.
        QTest::newRow("2.49 MiB rounds down")
            << QList<qint64>{2 * mib + mib / 2 - 1, 0, 0} << QStringList{"armhf"} << "2 MB";
        // The two sizes differ by 100 bytes but both round to 10. The comparison happens after
        // rounding, so no "10 - 10 MB" appears.
        QTest::newRow("equal after rounding") << QList<qint64>{10 * mib, 10 * mib + 100, 0}
                                              << QStringList{"armhf", "arm64"} << "10 MB";
        QTest::newRow("no match") << QList<qint64>{mib, mib, mib} << QStringList{"riscv64"} << "";
        QTest::newRow("empty list") << QList<qint64>{mib, mib, mib} << QStringList{} << "";
        // A matching record of size zero still gives a text; only the absence of a match gives an
        // empty one.
        QTest::newRow("zero bytes") << QList<qint64>{0, 0, 0} << QStringList{"amd64"} << "0 MB";
        QTest::newRow("order of the list does not matter")
            << QList<qint64>{30 * mib, 5 * mib, 7 * mib} << QStringList{"amd64", "armhf", "arm64"}
            << "5 - 30 MB";
    }

    // The list positions are fixed: 0 is armhf, 1 is arm64 and 2 is amd64, in step with the rows
    // above.
    void sizeForArch()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, architectures);
        QFETCH(QString, expected);
        json::object e = fixtures::minimalEntry();
        e["arch.specific"] = json::object{{"armhf", fixtures::record(sizes[0], true)},
                                          {"arm64", fixtures::record(sizes[1], true)},
                                          {"amd64", fixtures::record(sizes[2], true)}};
        QCOMPARE(read(e).sizeForArch(architectures), expected);
    }

    // Checks both the answer and the walk. The sizes 1 and 2 serve as labels, so the visited list
    // tells which records the predicate saw and in what order.
    void trueForAnyArch()
    {
        json::object e = fixtures::minimalEntry();
        e["arch.specific"] = json::object{{"armhf", fixtures::record(1, false)},
                                          {"arm64", fixtures::record(2, true)}};
        const ContainerModel c = read(e);
        QStringList visited;
        const auto isPublic = [&](const ContainerModelArchSpecific &r) {
            visited.append(QString::number(r.size));
            // Comparing the optional with true makes an unknown value count as not public.
            return r.isPublic == true;
        };
        QVERIFY(c.trueForAnyArch({"arm64", "armhf"}, isPublic));
        QCOMPARE(visited, (QStringList{"1", "2"})); // record order, not list order
        visited.clear();
        QVERIFY(!c.trueForAnyArch({"armhf"}, isPublic));
        // An empty list matches no record, so the result is false whatever the predicate says.
        QVERIFY(!c.trueForAnyArch({}, isPublic));
        visited.clear();
        QVERIFY(c.trueForAnyArch({"armhf", "arm64"}, [&](const ContainerModelArchSpecific &r) {
            visited.append(QString::number(r.size));
            return true;
        }));
        QCOMPARE(visited, QStringList{"1"}); // the first success ends the walk
    }

    // Each "<ip>" is replaced, not just the first. Without an address the placeholder stays
    // visible, and an entry without a description gives an empty string and not an error.
    void dynamicDescription()
    {
        json::object e = fixtures::minimalEntry();
        e["description"] = "Open http://<ip>:8080 or https://<ip>/";
        const ContainerModel c = read(e);
        QCOMPARE(c.dynamicDescription(QStringLiteral("10.0.0.7")),
                 QStringLiteral("Open http://10.0.0.7:8080 or https://10.0.0.7/"));
        QCOMPARE(c.dynamicDescription(std::nullopt),
                 QStringLiteral("Open http://<ip>:8080 or https://<ip>/"));
        QCOMPARE(read(fixtures::minimalEntry()).dynamicDescription(QStringLiteral("1.2.3.4")),
                 QString());
    }

    // Reading a document: stops at the first invalid entry, keeps the ones before.
    void document_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("error");
        const std::string ok = fixtures::text(fixtures::minimalEntry());
        // Joins ready-made JSON values under the given keys, so values can be things no valid
        // entry would be. The size test puts a comma before every member but the first, as the
        // text then holds more than the opening brace.
        const auto doc = [&](std::initializer_list<std::pair<const char *, std::string>> members) {
            std::string s = "{";
            for (const auto &[k, v] : members)
                s += (s.size() > 1 ? "," : "") + std::string("\"") + k + "\":" + v;
            return QByteArray::fromStdString(s + "}");
        };
        // "versions" is mandatory, so this entry parses as JSON but is refused as an entry.
        json::object bad = fixtures::minimalEntry();
        bad.erase("versions");
        QTest::newRow("three valid")
            << doc({{"C", ok}, {"A", ok}, {"B", ok}}) << QStringList{"C", "A", "B"} << false;
        // "D" is valid but comes after the bad entry, so it must be missing from the result while
        // "A" and "B" are kept.
        QTest::newRow("third invalid")
            << doc({{"A", ok}, {"B", ok}, {"X", fixtures::text(bad)}, {"D", ok}})
            << QStringList{"A", "B"} << true;
        QTest::newRow("first invalid")
            << doc({{"X", fixtures::text(bad)}, {"A", ok}}) << QStringList{} << true;
        QTest::newRow("member not an object")
            << doc({{"A", ok}, {"X", "[1,2]"}, {"B", ok}}) << QStringList{"A"} << true;
        QTest::newRow("member null") << doc({{"A", ok}, {"X", "null"}}) << QStringList{"A"} << true;
        // No entries is not an error in itself; compare the rows below, where the result is just
        // as empty but the text is no JSON object.
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{} << false;
        QTest::newRow("top-level array")
            << QByteArray("[" + QByteArray::fromStdString(ok) + "]") << QStringList{} << true;
        QTest::newRow("top-level string") << QByteArray("\"x\"") << QStringList{} << true;
        QTest::newRow("top-level null") << QByteArray("null") << QStringList{} << true;
        QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{} << true;
        QTest::newRow("empty text") << QByteArray() << QStringList{} << true;
        // The three characters take both closing braces and the last character before them, so
        // even "A" is incomplete.
        QTest::newRow("cut short") << doc({{"A", ok}}).chopped(3) << QStringList{} << true;
        // The byte 0xff cannot occur in UTF-8, and a key is checked for this just like a value
        // would be.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"A\xff\": {}}") << QStringList{} << true;
        // Large documents are read in two halves: order, the stop and the
        // entries kept hold wherever the bad entry lies.
        const auto large = [&](int badAt, const std::string &badText) {
            // Builds 600 members and, alongside, the names expected to survive. With badAt 450
            // these are E1000 to E1449; with -1 no index matches and all 600 are kept.
            std::string s = "{";
            QStringList kept;
            bool stopped = false;
            for (int i = 0; i < 600; ++i) {
                const std::string key = "E" + std::to_string(1000 + i);
                s += (i ? ",\"" : "\"") + key + "\":" + (i == badAt ? badText : ok);
                // Set before the name is appended, so the bad entry itself is left out as well as
                // all that follow it.
                stopped = stopped || i == badAt;
                if (!stopped)
                    kept.append(QString::fromStdString(key));
            }
            return std::pair{QByteArray::fromStdString(s + "}"), kept};
        };
        // The tuples must all deduce to the same type to form one list, hence std::string even
        // where there is no bad text. Index 599 is the very last member, so there everything else
        // has to be kept.
        for (const auto &[row, badAt, badText] :
             {std::tuple{"large, valid", -1, std::string()},
              std::tuple{"large, invalid in the first half", 10, fixtures::text(bad)},
              std::tuple{"large, invalid in the second half", 450, fixtures::text(bad)},
              std::tuple{"large, not an object in the second half", 599, std::string("7")}}) {
            const auto [document, kept] = large(badAt, badText);
            QTest::newRow(row) << document << kept << (badAt >= 0);
        }
        // The member's key is the entry's name; a "name" inside the object loses against it.
        // read() copies this by setting the name itself.
        QTest::newRow("own name replaced by the key")
            << doc({{"Key", fixtures::text([] {
                         auto e = fixtures::minimalEntry();
                         e["name"] = "Other";
                         return e;
                     }())}})
            << QStringList{"Key"} << false;
    }

    // Names are compared even when an error is expected, because the entries before the bad one
    // must be returned together with the message.
    void document()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, names);
        QFETCH(bool, error);
        QString message;
        const auto entries = parse(document.toStdString(), &message);
        // This local hides the helper read() for the rest of the function.
        QStringList read;
        for (const auto &e : entries)
            read.append(e->name);
        QCOMPARE(read, names);
        // Only the presence of a message is checked, so its wording can change freely.
        QCOMPARE(!message.isEmpty(), error);
    }

    // Random damage to a valid document never crashes the reader.
    void damagedDocumentsNeverCrash()
    {
        QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/assets/data.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        // A fixed seed makes the damage identical in each run, so a failing round can be repeated.
        // The generator relies on unsigned 32-bit arithmetic wrapping around.
        quint32 seed = 12345;
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int round = 0; round < 300; ++round) {
            // Starts from the intact text in every round, so damage does not pile up: at most four
            // bytes differ from the original.
            QByteArray damaged = original;
            for (int k = 0; k < 4; ++k)
                damaged[qsizetype(next() % quint32(damaged.size()))] = char(next() % 128);
            // The message is not checked, since a changed byte may leave the document valid. What
            // matters is that parse returns; an exception escaping from it would fail the test
            // too.
            QString message;
            parse(damaged.toStdString(), &message);
        }
    }

    // The shipped catalogue reads from its first to its last entry, and uses what it shows off.
    void shippedCatalogue()
    {
        QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/assets/data.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string text = file.readAll().toStdString();
        QString error;
        const auto entries = parse(text, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A second, independent reading of the same text. Equal counts show that parse did not
        // stop early, and the raw tree is used again below for the icon names.
        const json::object raw = json::parse(text).as_object();
        QCOMPARE(entries.size(), raw.size());
        QVERIFY(entries.size() >= 28);

        // All names are gathered first, because a dependency may point to an entry further down.
        QSet<QString> names;
        for (const auto &e : entries)
            names.insert(e->name);
        QSet<QString> licenses;
        QSet<QString> architectures;
        int superseded = 0, videos = 0, terms = 0, privateRecords = 0, publicRecords = 0,
            withIp = 0, misc = 0;
        for (const auto &e : entries) {
            // A picture that failed to decode is empty and has no PNG signature, so this catches
            // it as well as a wrong format.
            QVERIFY2(e->pictureBytes().startsWith("\x89PNG"), qPrintable(e->name));
            QVERIFY2(e->pictureBytes().size() < 16 * 1024, qPrintable(e->name));
            for (const QString &dep :
                 e->mandatoryDependencies + e->recommendedDependencies + e->supersededBy)
                QVERIFY2(names.contains(dep), qPrintable(e->name + " -> " + dep));
            QVERIFY2(e->summary && e->description, qPrintable(e->name));
            // A single backslash and n survive parsing as visible text, as descriptionLineBreaks
            // shows; the shipped texts must use the doubled form.
            QVERIFY(!e->description->contains(QStringLiteral("\\n")));
            QVERIFY(!e->archSpecific.isEmpty());
            if (e->license)
                licenses.insert(*e->license);
            // Every architecture an entry lists needs its own record, otherwise looking up its
            // size or terms would find nothing.
            for (const QString &a : e->arch) {
                architectures.insert(a);
                QVERIFY2(e->getArchSpecific(a), qPrintable(e->name + " " + a));
            }
            // Adds a bool as 0 or 1. The tallies show that the shipped data really exercises each
            // feature.
            superseded += !e->supersededBy.isEmpty();
            videos += bool(e->video);
            withIp += e->description->contains(QStringLiteral("<ip>"));
            misc += e->section.constFirst().name == QStringLiteral("Misc");
            for (const auto &[arch, record] : e->archSpecific) {
                terms += !record.additionalTerms.isEmpty();
                // Written as two comparisons because the value is optional: a record that does not
                // say is counted in neither tally.
                privateRecords += record.isPublic == false;
                publicRecords += record.isPublic == true;
                for (const auto &[title, address] : record.additionalTerms)
                    QVERIFY(address.startsWith(QStringLiteral("https://")) &&
                            address.contains(QStringLiteral(".example/")));
            }
        }
        // An exact comparison: an architecture beyond these three, such as a misspelt one, fails
        // here.
        QCOMPARE(architectures, (QSet<QString>{"arm64", "armhf", "amd64"}));
        QVERIFY(licenses.size() >= 5);
        QVERIFY(superseded >= 1 && videos >= 1 && terms >= 1 && withIp >= 1 && misc >= 1);
        QVERIFY(privateRecords >= 3 && publicRecords >= 3);
        // One entry is dated in 2030, so the demo keeps a new release for years.
        QVERIFY(std::any_of(entries.cbegin(), entries.cend(),
                            [](const auto &e) { return e->isNewRelease; }));

        // Every icon the catalogue names is in the table (none falls back).
        for (const auto &member : raw) {
            // Uses the raw tree because the model holds resolved glyphs: an unknown name has
            // already become the fallback there and could no longer be told apart.
            const json::object &entry = member.value().as_object();
            if (!entry.contains("section"))
                continue;
            for (const json::value &ref : entry.at("section").as_array()) {
                for (const char *key : {"icon", "subicon"}) {
                    // "subicon" may be absent, so a missing key is passed over and only names that
                    // are given are looked up.
                    if (const auto *icon = ref.as_object().if_contains(key)) {
                        const QString name = QString::fromStdString(std::string(icon->as_string()));
                        QVERIFY2(IconMap::contains(name), qPrintable(name));
                    }
                }
            }
        }
    }

    void iconMap()
    {
        QVERIFY(IconMap::size() > 8000);
        // Samples plain names and names with a style ending, including icons that other parts of
        // this test compare against.
        for (const char16_t *name :
             {u"abc", u"abc_outlined", u"abc_rounded", u"abc_sharp", u"ac_unit",
              u"ac_unit_outlined", u"new_releases", u"new_releases_rounded",
              u"miscellaneous_services", u"question_answer", u"shopping_cart", u"hourglass_bottom",
              u"save", u"help_center"})
            QVERIFY2(IconMap::contains(name), qPrintable(QString::fromUtf16(name)));
        // The ending of the name selects the style, and a name without an ending is Regular.
        QCOMPARE(IconMap::FromString(u"abc").style, IconStyle::Regular);
        QCOMPARE(IconMap::FromString(u"abc_outlined").style, IconStyle::Outlined);
        QCOMPARE(IconMap::FromString(u"abc_rounded").style, IconStyle::Rounded);
        QCOMPARE(IconMap::FromString(u"abc_sharp").style, IconStyle::Sharp);
        QCOMPARE(IconMap::FromString(u"question_answer").codepoint, char32_t(0xe8af));
        // Whatever cannot be found gives this one glyph, never an error. A typo therefore goes
        // unnoticed unless contains() is asked, as shippedCatalogue does.
        const IconGlyph fallback = IconMap::FromString(u"question_answer_outlined");
        QCOMPARE(fallback.style, IconStyle::Outlined);
        QCOMPARE(IconMap::FromString(u"no_such_icon"), fallback);
        QCOMPARE(IconMap::FromString(u"ABC"), fallback); // case-sensitive
        QCOMPARE(IconMap::FromString(u""), fallback);
        // An unfinished or unknown ending leads to the fallback; it is not cut off to find "abc".
        QCOMPARE(IconMap::FromString(u"abc_"), fallback);
        QCOMPARE(IconMap::FromString(u"abc_bold"), fallback);
        // A base name that ends like a style keeps its own glyph.
        QCOMPARE(IconMap::FromString(u"insert_chart_outlined").style, IconStyle::Regular);
        // The style also decides the font family, so a codepoint must be drawn with the family of
        // its own glyph.
        QCOMPARE(IconMap::FromString(u"abc").fontFamily(),
                 QStringLiteral("Corvane Material Icons"));
        QCOMPARE(IconMap::FromString(u"abc_sharp").fontFamily(),
                 QStringLiteral("Corvane Material Icons Sharp"));
    }
};

// Runs the tests with a core application and no GUI, so they need no display. The moc output is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestCatalogueModel)
#include "test_catalogue_model.moc"
