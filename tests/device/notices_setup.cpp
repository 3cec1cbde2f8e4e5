// Qt Quick Test set-up for the device notices: a real store behind the Store
// singleton, short durations, and a small driver that feeds it device messages.
#include "MyApp.h"
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Assets.h"
#include "utils/Durations.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace std::chrono_literals;

class DeviceDriver : public QObject
{
    Q_OBJECT
public:
    explicit DeviceDriver(corvane::ContainerProvider *store) : m_store(store) {}
    Q_INVOKABLE void message(const QString &topic, const QString &text)
    {
        m_store->onMessage(topic, text);
    }
    Q_INVOKABLE QString outputDir() const { return QStringLiteral(CORVANE_BINARY_DIR); }

private:
    corvane::ContainerProvider *m_store;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        corvane::Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        corvane::setAppConfig(corvane::Configmodel{});
        corvane::durations::errorDialogAutoClose = 600ms;
        corvane::durations::sideNavNotice = 600ms;
        corvane::durations::errorBarVisible = 600ms;
        m_store = std::make_unique<corvane::ContainerProvider>();
        m_driver = std::make_unique<DeviceDriver>(m_store.get());
        // Asked for before any window exists: shown once the notice host is up.
        m_store->onMessage(QStringLiteral("/corvane/_errors"),
                           QStringLiteral("[\"disk full\",\"disk full\"]"));
        m_store->onMessage(QStringLiteral("null"), QStringLiteral("0"));
        corvane::setQmlStore(m_store.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("DeviceTest", 1, 0, "Driver", m_driver.get());
    }
    void cleanupTestCase() { corvane::ContainerService::instance().reset(); }

private:
    std::unique_ptr<corvane::ContainerProvider> m_store;
    std::unique_ptr<DeviceDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(device_notices, Setup)
#include "notices_setup.moc"
