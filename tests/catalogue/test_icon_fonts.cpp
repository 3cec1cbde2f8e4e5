/*
 * Registers the shipped icon fonts with Qt, then follows icon names through IconMap to a font
 * family and codepoint and on to the font that Qt really picks. The cases rely on the registration
 * done once in initTestCase().
 */
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QtTest>

using namespace corvane;

// The shipped fonts load into Qt and draw the glyphs the table names.
class TestIconFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        QVERIFY(registerIconFonts());
    }

    void families()
    {
        // The suffix of a name selects the family; without one the plain family is used.
        QCOMPARE(IconMap::FromString(u"abc").fontFamily(),
                 QStringLiteral("Corvane Material Icons"));
        QCOMPARE(IconMap::FromString(u"abc_outlined").fontFamily(),
                 QStringLiteral("Corvane Material Icons Outlined"));
        QCOMPARE(IconMap::FromString(u"abc_rounded").fontFamily(),
                 QStringLiteral("Corvane Material Icons Round"));
        QCOMPARE(IconMap::FromString(u"abc_sharp").fontFamily(),
                 QStringLiteral("Corvane Material Icons Sharp"));
    }

    void glyphsExist_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n :
             {"new_releases", "new_releases_rounded", "question_answer_outlined", "shopping_cart",
              "hourglass_bottom_sharp", "save_outlined", "miscellaneous_services", "lan_rounded",
              "precision_manufacturing_sharp"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void glyphsExist()
    {
        QFETCH(QString, name);
        // Checked first so that a name absent from the table fails here, not later as a missing
        // glyph.
        QVERIFY(IconMap::contains(name));
        const IconGlyph glyph = IconMap::FromString(name);
        QFont font(glyph.fontFamily());
        font.setPixelSize(48);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        // Qt substitutes another font for an unknown family, and that one would be valid too;
        // comparing the names catches it.
        QCOMPARE(raw.familyName(), glyph.fontFamily());
        QVERIFY(raw.supportsCharacter(glyph.codepoint));
    }
};

QTEST_MAIN(TestIconFonts)
#include "test_icon_fonts.moc"
