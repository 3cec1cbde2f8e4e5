#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

// The palette reaches QML from the configuration, not from literals.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        Configmodel config;
        config.tertiaryYellow = 0xFF123456;
        setAppConfig(config);
        m_store = std::make_unique<ContainerProvider>();
        setQmlStore(m_store.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void cleanupTestCase() { m_store.reset(); }

private:
    std::unique_ptr<ContainerProvider> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(theme, Setup)
#include "setup.moc"
