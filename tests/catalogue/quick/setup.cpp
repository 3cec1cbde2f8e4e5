/*
 * Runs QML tests against a ContainerProvider built on the source tree's assets and a default
 * configuration, handed over through setQmlStore before Qt Quick Test reports its engine.
 */
#include "Singletons.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "utils/Assets.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;

// The update notice against the real store; no network is used.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // Root and configuration are set first, so the store's constructor finds them in place.
        Assets::setRoot(QStringLiteral(CORVANE_SOURCE_DIR "/assets"));
        setAppConfig(Configmodel{});
        m_store = new ContainerProvider(this);
        setQmlStore(m_store);
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

private:
    ContainerProvider *m_store = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(catalogue_screens, Setup)
#include "setup.moc"
