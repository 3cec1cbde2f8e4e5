/*
 * Builds a two-level tree of sections and subsections out of single section references.
 * Categories::add turns each reference into a node with at most one child, then appends it to the
 * root or merges it into the root node of the same name. Adding does not sort, so sortedChildren
 * and sortChildren have to be called after the last addition.
 */
#include "models/CategoryModel.h"

#include <algorithm>

namespace corvane {

CategoryItem CategoryItem::FromData(const CategoryData &data)
{
    CategoryItem item;
    item.name = data.name;
    item.categoryIcon = data.icon;
    if (!data.subsection.isEmpty())
        item.children.append(SubItem(data.subsection, data.subicon));
    // The priority is derived from the name, so the name must be set first.
    item._setPriority();
    return item;
}

CategoryItem CategoryItem::SubItem(const QString &name, const IconGlyph &icon)
{
    CategoryItem item;
    item.name = name;
    item.categoryIcon = icon;
    item._setPriority();
    return item;
}

void CategoryItem::_setPriority()
{
    if (name == QLatin1StringView("Demos"))
        priority = 1;
    else if (name == QLatin1StringView("New Releases"))
        priority = 2;
    else
        priority = 99;
}

CategoryItem *CategoryItem::_get(const CategoryItem &node)
{
    for (CategoryItem &child : children) {
        // This points into the list, so it is good only until the list next changes.
        if (child.name == node.name)
            return &child;
    }
    return nullptr;
}

void CategoryItem::merge(const CategoryItem &other)
{
    for (const CategoryItem &child : other.children) {
        if (!_get(child))
            children.append(child);
    }
}

void CategoryItem::sortChildren()
{
    std::stable_sort(children.begin(), children.end(), categoryLess);
}

bool categoryLess(const CategoryItem &a, const CategoryItem &b)
{
    // Demos (1) and New Releases (2) therefore precede every other section (99), whatever their
    // names.
    if (a.priority != b.priority)
        return a.priority < b.priority;
    // QString's operator< compares UTF-16 code units: upper case before lower case.
    return a.name < b.name;
}

CategoryItem *Categories::_get(const CategoryItem &node)
{
    for (CategoryItem &child : children) {
        if (child.name == node.name)
            return &child;
    }
    return nullptr;
}

QList<CategoryItem> &Categories::sortedChildren()
{
    std::stable_sort(children.begin(), children.end(), categoryLess);
    return children;
}

void Categories::add(const CategoryData &reference)
{
    const CategoryItem node = CategoryItem::FromData(reference);
    // A repeated section keeps its first icon and gains only new subsections.
    if (CategoryItem *existing = _get(node))
        existing->merge(node);
    else
        children.append(node);
}

} // namespace corvane
