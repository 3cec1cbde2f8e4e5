#include "Startup.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

int main(int argc, char *argv[])
{
    corvane::useOneMallocArena();
    if (const auto answered = corvane::handleCommandLine(argc, argv))
        return *answered;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Corvane Launcher"));
    QGuiApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION_TEXT));
    // Wayland matches the window to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane-launcher"));

    corvane::Launcher launcher;
    if (const int failed = corvane::startLauncher(launcher))
        return failed;
    return app.exec();
}
