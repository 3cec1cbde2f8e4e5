#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

namespace corvane {

class ContainerProvider;

// The section menu's entries, read from the store's category tree at every
// notification: sections in menu order, each with its sorted subsections.
// `sections` changes only when the entries do, so the menu keeps its state.
class CategoryMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged FINAL)
public:
    explicit CategoryMenu(QObject *parent = nullptr) : QObject(parent) {}

    QObject *store() const;
    void setStore(QObject *store);
    QVariantList sections() const { return m_sections; }

    Q_INVOKABLE void rebuild();

signals:
    void storeChanged();
    void sectionsChanged();

private:
    QPointer<ContainerProvider> m_store;
    QVariantList m_sections;
};

} // namespace corvane
