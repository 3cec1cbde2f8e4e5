// Qt Quick Test set-up for the cart screen: one store for every case, its
// catalogue built from plain maps and its device state given as the device's
// own messages.
#include "Singletons.h"
#include "home/ContainerImageProvider.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"
#include "utils/IconMap.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// Runs the QML cases of the cart screen on a store without a real device or a downloaded
// catalogue. Setup creates the store and a CartScreenEnv around it before an engine exists, then
// gives the engine its import path and image provider. A case calls CartEnv from QML to load
// entries and to feed device messages through onMessage. Since the store is shared by the cases,
// what one case leaves behind is there for the next unless it is set again.
Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

// Borrows the store from Setup, which has to keep it alive for as long as QML can call in here.
class CartScreenEnv : public QObject
{
    Q_OBJECT
public:
    explicit CartScreenEnv(ContainerProvider *store) : m_store(store) {}

    // Each entry {name, deps, caps, conflicts, arch, versions, records}, records
    // being {architecture: [versions]} in the given order. Missing keys take
    // the defaults below.
    Q_INVOKABLE void setCatalogue(const QVariantList &entries)
    {
        std::vector<std::unique_ptr<ContainerModel>> models;
        for (const QVariant &item : entries) {
            const QVariantMap map = item.toMap();
            auto entry = std::make_unique<ContainerModel>();
            // A missing key yields an invalid QVariant, which converts to an empty name or an
            // empty list, so these four need no default of their own.
            entry->name = map.value(QStringLiteral("name")).toString();
            entry->mandatoryDependencies = map.value(QStringLiteral("deps")).toStringList();
            entry->capabilities = map.value(QStringLiteral("caps")).toStringList();
            entry->conflicts = map.value(QStringLiteral("conflicts")).toStringList();
            // The test is for the key and not for content: an empty list given by the case stays
            // empty and does not turn into arm64.
            entry->arch = map.contains(QStringLiteral("arch"))
                              ? map.value(QStringLiteral("arch")).toStringList()
                              : QStringList{QStringLiteral("arm64")};
            entry->versions = map.contains(QStringLiteral("versions"))
                                  ? map.value(QStringLiteral("versions")).toStringList()
                                  : QStringList{QStringLiteral("2.0"), QStringLiteral("1.0")};
            // The default record reuses entry->versions, so the versions have to be settled before
            // this point.
            const QVariantList records =
                map.contains(QStringLiteral("records"))
                    ? map.value(QStringLiteral("records")).toList()
                    : QVariantList{QVariantList{QStringLiteral("arm64"), entry->versions}};
            for (const QVariant &record : records) {
                // A record is read as a two-element list, architecture first and versions second.
                // value() gives an empty result for a missing element, where at() would assert.
                const QVariantList pair = record.toList();
                ContainerModelArchSpecific specific;
                specific.versions = pair.value(1).toStringList();
                entry->archSpecific.append({pair.value(0).toString(), specific});
            }
            models.push_back(std::move(entry));
        }
        // The cart is emptied while the old entries still exist; the new entries are then moved
        // into the store.
        m_store->clearCart();
        m_store->setCatalogue(std::move(models));
    }

    // A message as the device connection hands it to the store.
    Q_INVOKABLE void device(const QString &topic, const QString &message)
    {
        m_store->onMessage(topic, message);
    }

    // A connected, authenticated arm64 device with nothing installed.
    Q_INVOKABLE void resetDevice()
    {
        device(QStringLiteral("/corvane/_arch"), QStringLiteral("arm64"));
        // Architecture and version are plain text, so an empty string stands for no version, while
        // the lists are JSON and need [] to be empty.
        device(QStringLiteral("/corvane/_version"), QString());
        device(QStringLiteral("/corvane/_installed"), QStringLiteral("[]"));
        device(QStringLiteral("/corvane/_processing"), QStringLiteral("[]"));
        device(QStringLiteral("/corvane/_capabilities"), QStringLiteral("[]"));
        device(QStringLiteral("/corvane/_authenticate"),
               QStringLiteral(R"({"authenticated": true})"));
    }

    Q_INVOKABLE QString selectedVersionOf(const QString &name) const
    {
        const ContainerModel *entry = m_store->containerByName(name);
        return entry && entry->selectedVersion ? *entry->selectedVersion : QStringLiteral("<none>");
    }

    Q_INVOKABLE QString shotPath(const QString &name) const
    {
        return QStringLiteral(CORVANE_BINARY_DIR "/") + name + QStringLiteral(".png");
    }

private:
    ContainerProvider *m_store;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        registerIconFonts();
        setAppConfig(loadConfigFile(Assets::path(QStringLiteral("assets/config.yaml"))));
        m_store = std::make_unique<ContainerProvider>();
        m_env = std::make_unique<CartScreenEnv>(m_store.get());
        setQmlStore(m_store.get());
        qmlRegisterSingletonInstance("CorvaneTest", 1, 0, "CartEnv", m_env.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The engine takes ownership of an image provider, so nothing here deletes it.
        engine->addImageProvider(QStringLiteral("container"),
                                 new ContainerImageProvider(m_store.get()));
    }
    void cleanupTestCase()
    {
        // The env points to the store and so goes first.
        m_env.reset();
        m_store.reset();
    }

private:
    std::unique_ptr<ContainerProvider> m_store;
    std::unique_ptr<CartScreenEnv> m_env;
};

QUICK_TEST_MAIN_WITH_SETUP(cart_screen, Setup)

#include "setup.moc"
