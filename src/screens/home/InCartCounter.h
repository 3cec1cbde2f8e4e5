#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

namespace corvane {

class ContainerProvider;

// The cart badge's number: entries of the whole catalogue whose inCart is set.
// Counted again at each store notification, as the badge redraws.
class InCartCounter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    explicit InCartCounter(QObject *parent = nullptr) : QObject(parent) {}

    QObject *store() const;
    void setStore(QObject *store);
    int count() const { return m_count; }

    Q_INVOKABLE void recount();

signals:
    void storeChanged();
    void countChanged();

private:
    QPointer<ContainerProvider> m_store;
    int m_count = 0;
};

} // namespace corvane
