// Qt Quick Test set-up for the cart screen: one store for every case, its
// catalogue built from plain maps and its device state given as the device's
// own messages.
#include "QuickTestSetup.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// Runs the QML cases of the cart screen on top of the shared store set-up. Setup supplies the
// configuration and, once handed a store, wraps it in a CartScreenDriver and exposes that to QML.
// A case then calls setCatalogue and resetDevice to reach a known state, with device state going
// in as messages on the device's topics. The store is shared by the cases, so state that a case
// does not set again carries over.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

class CartScreenDriver : public testing::StoreDriver
{
    Q_OBJECT
public:
    using StoreDriver::StoreDriver;

    // Each entry {name, deps, caps, conflicts, arch, versions, records}, records
    // being {architecture: [versions]} in the given order. Missing keys take
    // the defaults below.
    Q_INVOKABLE void setCatalogue(const QVariantList &entries)
    {
        std::vector<std::unique_ptr<ContainerModel>> models;
        for (const QVariant &item : entries) {
            const QVariantMap map = item.toMap();
            auto entry = std::make_unique<ContainerModel>();
            // Keys that are missing convert to an empty name or empty lists; only arch, versions
            // and records have other defaults.
            entry->name = map.value(QStringLiteral("name")).toString();
            entry->mandatoryDependencies = map.value(QStringLiteral("deps")).toStringList();
            entry->capabilities = map.value(QStringLiteral("caps")).toStringList();
            entry->conflicts = map.value(QStringLiteral("conflicts")).toStringList();
            entry->arch = map.contains(QStringLiteral("arch"))
                              ? map.value(QStringLiteral("arch")).toStringList()
                              : QStringList{QStringLiteral("arm64")};
            // An entry given as just a name gets 2.0 and 1.0, in that order, while an explicit
            // empty list stays empty because only the presence of the key is tested.
            entry->versions = map.contains(QStringLiteral("versions"))
                                  ? map.value(QStringLiteral("versions")).toStringList()
                                  : QStringList{QStringLiteral("2.0"), QStringLiteral("1.0")};
            // This has to follow the versions, since the default arm64 record takes them over.
            const QVariantList records =
                map.contains(QStringLiteral("records"))
                    ? map.value(QStringLiteral("records")).toList()
                    : QVariantList{QVariantList{QStringLiteral("arm64"), entry->versions}};
            for (const QVariant &record : records) {
                // Element 0 is the architecture and element 1 its versions; value() turns a
                // missing element into an empty one.
                const QVariantList pair = record.toList();
                ContainerModelArchSpecific specific;
                specific.versions = pair.value(1).toStringList();
                entry->archSpecific.append({pair.value(0).toString(), specific});
            }
            models.push_back(std::move(entry));
        }
        // Clearing comes before the load, while the entries in the cart are still those of the old
        // catalogue.
        store()->cart().clearCart();
        store()->catalogue().setCatalogue(std::move(models));
    }

    // A connected, authenticated arm64 device with nothing installed.
    Q_INVOKABLE void resetDevice()
    {
        message(QStringLiteral("/corvane/_arch"), QStringLiteral("arm64"));
        message(QStringLiteral("/corvane/_version"), QString());
        message(QStringLiteral("/corvane/_installed"), QStringLiteral("[]"));
        // The three lists travel as JSON arrays, so [] replaces whatever an earlier case had put
        // there.
        message(QStringLiteral("/corvane/_processing"), QStringLiteral("[]"));
        message(QStringLiteral("/corvane/_capabilities"), QStringLiteral("[]"));
        message(QStringLiteral("/corvane/_authenticate"),
                QStringLiteral(R"({"authenticated": true})"));
    }

    Q_INVOKABLE QString selectedVersionOf(const QString &name) const
    {
        const ContainerModel *entry = store()->catalogue().containerByName(name);
        return entry && entry->selectedVersion ? *entry->selectedVersion : QStringLiteral("<none>");
    }
};

class Setup : public testing::BareStoreSetup
{
    Q_OBJECT
protected:
    Configmodel configuration() const override { return testing::shippedConfig(); }
    // The store is only borrowed here; the driver built on it belongs to this class.
    void storeReady(ContainerProvider *store) override
    {
        m_driver = std::make_unique<CartScreenDriver>(store);
        m_driver->expose();
    }

private:
    std::unique_ptr<CartScreenDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(cart_screen, Setup)

#include "screen_setup.moc"
