#include "Startup.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

int main(int argc, char *argv[])
{
    if (const auto answered = corvane::handleCommandLine(argc, argv))
        return *answered;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Corvane Launcher"));
    QGuiApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION_TEXT));

    corvane::Launcher launcher;
    if (const int failed = corvane::startLauncher(launcher))
        return failed;
    return app.exec();
}
