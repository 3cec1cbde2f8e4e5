// A burst of device messages through a real broker into the launcher's window:
// 1,000 `_installed` messages of 50 names, then one `_online`, published by a
// child process as fast as the broker takes them. Timed from the first
// publication until the window has drawn a frame after the `_online` change.
// Prints "burst_ms N" per round. Run offscreen in a private network namespace:
//   unshare -n -- env QT_QPA_PLATFORM=offscreen build/dev/bin/bench_device_burst [ROUNDS]
#include "BenchWindow.h"
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "PanelCatalogue.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <iostream>
#include <string>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int burstSize = 1000;

// The device: connects, says "ready", and on a line from the parent publishes the burst.
int publishBursts(int port)
{
    MqttTestClient device;
    if (!device.connect(port))
        return 1;
    QStringList installed;
    for (int i = 0; i < installedCount; ++i)
        installed.append(entryName(i * 37));
    std::puts("ready");
    std::fflush(stdout);
    bool online = false;
    for (std::string line; std::getline(std::cin, line);) {
        for (int i = 0; i < burstSize; ++i) {
            installed.move(0, installedCount - 1);
            device.publish("/corvane/_installed", textArray(installed).toUtf8(), false);
        }
        online = !online;
        device.publish("/corvane/_online", online ? R"({"online":true})" : R"({"online":false})",
                       false);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--publish")
        return publishBursts(std::atoi(argv[2]));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication qapp(argc, argv);
    durations::probeDelay = std::chrono::hours(1);
    MosquittoBroker broker;
    if (!broker.start())
        return 1;
    BenchWindow fixture;
    if (!fixture.start(catalogue(), false))
        return 1;
    ContainerProvider *store = fixture.app->containerProvider();
    ContainerService &link = store->containerService();
    link.setBrokerPort(broker.port());
    link.connect();
    waitUntil([&] { return store->device().connected(); });
    store->device().onMessage("/corvane/_arch", "arm64");

    QProcess device;
    device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    device.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--publish"), QString::number(broker.port())});
    if (!device.waitForReadyRead(10000) || !device.readLine().startsWith("ready"))
        return 1;

    for (int round = 0; round < rounds; ++round) {
        const bool online = !store->device().online();
        QElapsedTimer clock;
        clock.start();
        device.write("go\n");
        waitUntil([&] { return store->device().online() == online; }, 60000);
        waitForFrame(fixture.window);
        if (store->device().online() != online)
            return 1;
        std::printf("burst_ms %lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
    }
    device.closeWriteChannel();
    device.waitForFinished(10000);
    link.disconnect();
    return 0;
}
