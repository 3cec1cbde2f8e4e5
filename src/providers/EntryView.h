#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace corvane {

class ContainerProvider;

// One catalogue entry as a screen shows it, by exact name: what a card and the
// cart control show, and the detail screen's texts. The properties follow the
// store and change only when their value does.
class EntryView : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryView)
    Q_PROPERTY(
        corvane::ContainerProvider *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(QString entryName READ entryName WRITE setEntryName NOTIFY entryNameChanged FINAL)
    Q_PROPERTY(bool known READ known NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString picture READ picture NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool inCart READ inCart NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool beingInstalled READ beingInstalled NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool installed READ installed NOTIFY cardChanged FINAL)
    // The detail screen's entry as read when the name was set: its lists feed
    // strips that must not be rebuilt.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged FINAL)
    // The same, read again when a device field it shows changes (size, sources,
    // the address in the description).
    Q_PROPERTY(QVariantMap live READ live NOTIFY liveChanged FINAL)

public:
    explicit EntryView(QObject *parent = nullptr);

    ContainerProvider *store() const { return m_store; }
    void setStore(ContainerProvider *store);
    QString entryName() const { return m_entryName; }
    void setEntryName(const QString &name);

    bool known() const { return m_card.value(QStringLiteral("known")).toBool(); }
    QString name() const { return m_card.value(QStringLiteral("name")).toString(); }
    QString summary() const { return m_card.value(QStringLiteral("summary")).toString(); }
    QString picture() const { return m_card.value(QStringLiteral("picture")).toString(); }
    bool inCart() const { return m_card.value(QStringLiteral("inCart")).toBool(); }
    bool beingInstalled() const { return m_card.value(QStringLiteral("beingInstalled")).toBool(); }
    bool installed() const { return m_card.value(QStringLiteral("installed")).toBool(); }
    QVariantMap detail() const { return m_detail; }
    QVariantMap live() const { return m_live; }

signals:
    void storeChanged();
    void entryNameChanged();
    void cardChanged();
    void detailChanged();
    void liveChanged();

private:
    void readCard();
    void readLive();
    void readAll();

    QPointer<ContainerProvider> m_store;
    QString m_entryName;
    QVariantMap m_card;
    QVariantMap m_detail;
    QVariantMap m_live;
};

} // namespace corvane
