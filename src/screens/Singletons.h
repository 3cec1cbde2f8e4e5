#pragma once

#include "providers/Cart.h"
#include "providers/Catalogue.h"
#include "providers/ContainerFilterModel.h"
#include "providers/ContainerListModel.h"
#include "providers/ContainerProvider.h"
#include "providers/Device.h"
#include "providers/Discovery.h"
#include "providers/EntryView.h"
#include "providers/InstalledContainersModel.h"
#include "providers/Notices.h"

#include <QQmlPropertyMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace corvane {

class MyApp;

// Which store and root the singletons `Store` and `App` of `engine` stand for.
// Given before the engine first uses them; both stay owned by C++, so several
// engines (as in the screen tests) can share one store. `app` may be null
// where no screen reads `App`.
void provideSingletons(QQmlEngine &engine, ContainerProvider *store, MyApp *app);

// The store lives in the core library, which knows nothing of QML: it is
// declared to the module from here.
struct StoreForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::ContainerProvider)
    QML_NAMED_ELEMENT(Store)
    QML_SINGLETON
public:
    static ContainerProvider *create(QQmlEngine *, QJSEngine *);
};

struct ContainerListModelForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::ContainerListModel)
    QML_NAMED_ELEMENT(ContainerListModel)
    QML_UNCREATABLE("Owned by the store")
};

struct CatalogueForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::Catalogue)
    QML_NAMED_ELEMENT(Catalogue)
    QML_UNCREATABLE("Owned by the store")
};

struct CartForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::Cart)
    QML_NAMED_ELEMENT(Cart)
    QML_UNCREATABLE("Owned by the store")
};

struct DeviceForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::Device)
    QML_NAMED_ELEMENT(Device)
    QML_UNCREATABLE("Owned by the store")
};

struct DiscoveryForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::Discovery)
    QML_NAMED_ELEMENT(Discovery)
    QML_UNCREATABLE("Owned by the store")
};

struct NoticesForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::Notices)
    QML_NAMED_ELEMENT(Notices)
    QML_UNCREATABLE("Owned by the store")
};

struct ContainerFilterModelForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::ContainerFilterModel)
    QML_NAMED_ELEMENT(ContainerFilterModel)
    QML_UNCREATABLE("Owned by the store")
};

struct EntryViewForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::EntryView)
    QML_NAMED_ELEMENT(EntryView)
};

struct InstalledContainersModelForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::InstalledContainersModel)
    QML_NAMED_ELEMENT(InstalledContainersModel)
    QML_UNCREATABLE("Owned by the store")
};

// The launch configuration as read-only values, colours as colours.
class AppConfigMap : public QQmlPropertyMap
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppConfig)
    QML_SINGLETON
public:
    static AppConfigMap *create(QQmlEngine *engine, QJSEngine *);

private:
    explicit AppConfigMap(QObject *parent);
};

} // namespace corvane
