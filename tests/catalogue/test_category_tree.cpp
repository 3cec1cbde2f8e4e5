/*
 * Checks how category entries become a tree of sections and subsections, and how that tree is
 * ordered. Test data goes through ref() into CategoryItem::FromData or Categories::add, and
 * names() flattens one level of the result so that a whole order is compared at once. Together the
 * cases pin that names match by exact spelling, that the first icon given to a name stays, and
 * that sorting goes by priority and then by name. The cases build their own trees and share no
 * state.
 */
#include "models/CategoryModel.h"
#include "utils/IconMap.h"

#include <QtTest>

using namespace corvane;

namespace {

// With an empty sub, the subicon argument is ignored and the entry stays as FromManual made it.
CategoryData ref(const QString &name, const QString &icon, const QString &sub = {},
                 const QString &subicon = {})
{
    CategoryData d = CategoryData::FromManual(name, icon);
    if (!sub.isEmpty()) {
        d.subsection = sub;
        d.subicon = IconMap::FromString(subicon);
    }
    return d;
}

QStringList names(const QList<CategoryItem> &items)
{
    QStringList out;
    for (const CategoryItem &i : items)
        out.append(i.name);
    return out;
}

} // namespace

class TestCategoryTree : public QObject
{
    Q_OBJECT

private slots:
    void priorities_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("priority");
        QTest::newRow("Demos") << "Demos" << 1;
        QTest::newRow("New Releases") << "New Releases" << 2;
        // A different case, a trailing blank or an empty name falls to 99, the same as an ordinary
        // name like Tools.
        QTest::newRow("demos") << "demos" << 99;
        QTest::newRow("Demos with a blank") << "Demos " << 99;
        QTest::newRow("new releases") << "new releases" << 99;
        QTest::newRow("Tools") << "Tools" << 99;
        QTest::newRow("empty") << "" << 99;
    }

    void priorities()
    {
        QFETCH(QString, name);
        QFETCH(int, priority);
        // Sections and subsections are built by different functions, which must agree on the
        // priority of a name.
        QCOMPARE(CategoryItem::FromData(ref(name, "build")).priority, priority);
        QCOMPARE(CategoryItem::SubItem(name, IconMap::FromString(u"build")).priority, priority);
    }

    void fromData()
    {
        const CategoryItem plain = CategoryItem::FromData(ref("Tools", "build"));
        QCOMPARE(plain.name, QStringLiteral("Tools"));
        QCOMPARE(plain.categoryIcon, IconMap::FromString(u"build"));
        QVERIFY(plain.children.isEmpty());
        const CategoryItem withSub = CategoryItem::FromData(ref("Tools", "build", "Net", "lan"));
        QCOMPARE(withSub.children.size(), 1);
        QCOMPARE(withSub.children[0].name, QStringLiteral("Net"));
        QCOMPARE(withSub.children[0].categoryIcon, IconMap::FromString(u"lan"));
        QVERIFY(withSub.children[0].children.isEmpty());
    }

    void firstIconWins()
    {
        Categories tree;
        tree.add(ref("Tools", "build"));
        tree.add(ref("Tools", "handyman"));
        QCOMPARE(tree.children.size(), 1);
        QCOMPARE(tree.children[0].categoryIcon, IconMap::FromString(u"build"));

        // Tools exists without children here. Net comes in with lan, the second Net finds it and
        // its wifi is dropped, and Disk is appended behind it.
        tree.add(ref("Tools", "handyman", "Net", "lan"));
        tree.add(ref("Tools", "handyman", "Net", "wifi"));
        tree.add(ref("Tools", "handyman", "Disk", "save"));
        QCOMPARE(names(tree.children[0].children), (QStringList{"Net", "Disk"}));
        QCOMPARE(tree.children[0].children[0].categoryIcon, IconMap::FromString(u"lan"));
        QCOMPARE(tree.children[0].categoryIcon, IconMap::FromString(u"build"));
    }

    void sameSubsectionUnderTwoSections()
    {
        Categories tree;
        tree.add(ref("Audio", "speaker", "Players", "play_arrow"));
        tree.add(ref("Video", "movie", "Players", "smart_display"));
        QCOMPARE(names(tree.children), (QStringList{"Audio", "Video"}));
        // A subsection is matched within its own section, so the two Players keep separate icons.
        QCOMPARE(tree.children[0].children[0].categoryIcon, IconMap::FromString(u"play_arrow"));
        QCOMPARE(tree.children[1].children[0].categoryIcon, IconMap::FromString(u"smart_display"));
    }

    void getAndMerge()
    {
        CategoryItem a = CategoryItem::FromData(ref("Tools", "build", "Net", "lan"));
        CategoryItem b = CategoryItem::FromData(ref("Tools", "handyman", "Net", "wifi"));
        // b now holds Net (wifi) and Disk. Merging into a, which has Net (lan), keeps lan and
        // appends Disk.
        b.children.append(CategoryItem::SubItem("Disk", IconMap::FromString(u"save")));
        a.merge(b);
        QCOMPARE(names(a.children), (QStringList{"Net", "Disk"}));
        QCOMPARE(a.children[0].categoryIcon, IconMap::FromString(u"lan"));
        // _get matches on the name, whatever the icon, and returns the address of the element in
        // the list itself, not of a copy.
        QVERIFY(a._get(CategoryItem::SubItem("Disk", {})) == &a.children[1]);
        QVERIFY(!a._get(CategoryItem::SubItem("disk", {})));
    }

    void sortOrder()
    {
        Categories tree;
        for (const char *n : {"Misc", "Demos", "Audio", "New Releases", "audio", "Zed", "Au"})
            tree.add(ref(n, "build"));
        QList<CategoryItem> &sorted = tree.sortedChildren();
        QCOMPARE(&sorted, &tree.children); // in place
        // Priorities 1 and 2 lead. The rest tie at 99 and sort by name with capitals before small
        // letters, so audio lands after Zed.
        QCOMPARE(names(sorted),
                 (QStringList{"Demos", "New Releases", "Au", "Audio", "Misc", "Zed", "audio"}));
    }

    void subsectionsSort()
    {
        CategoryItem s = CategoryItem::FromData(ref("Tools", "build", "net", "lan"));
        for (const char *n : {"New Releases", "Net", "Demos", "A"})
            s.children.append(CategoryItem::SubItem(n, {}));
        s.sortChildren();
        // net was the first child in, yet ends last by the same rule.
        QCOMPARE(names(s.children), (QStringList{"Demos", "New Releases", "A", "Net", "net"}));
    }

    void emptyTree()
    {
        Categories tree;
        QVERIFY(tree.sortedChildren().isEmpty());
        QVERIFY(!tree._get(CategoryItem::SubItem("Misc", {})));
    }
};

QTEST_GUILESS_MAIN(TestCategoryTree)
#include "test_category_tree.moc"
