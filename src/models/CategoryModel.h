#pragma once

#include "models/ContainerModel.h"

#include <QList>
#include <QString>

namespace corvane {

// A section node (with its subsection nodes) or a subsection node of the side bar's tree.
struct CategoryItem
{
    QString name;
    IconGlyph categoryIcon;
    int priority = 99;
    QList<CategoryItem> children; // empty for a subsection node

    static CategoryItem FromData(const CategoryData &data);
    static CategoryItem SubItem(const QString &name, const IconGlyph &icon);

    // The first child named like `node`, or null.
    CategoryItem *_get(const CategoryItem &node);
    // Appends the other node's children whose names are not yet here; present ones keep their icon.
    void merge(const CategoryItem &other);
    // Sorts `children` in place by the node order.
    void sortChildren();

    void _setPriority();
};

// The node order: ascending priority, then names by character codes.
bool categoryLess(const CategoryItem &a, const CategoryItem &b);

// The root of the two-level section tree; it only grows.
struct Categories
{
    QList<CategoryItem> children;

    CategoryItem *_get(const CategoryItem &node);
    // Sorts the root list in place and returns it.
    QList<CategoryItem> &sortedChildren();
    // Adds one entry's section reference: a new root node, or merged into the one of that name.
    void add(const CategoryData &reference);
};

} // namespace corvane
