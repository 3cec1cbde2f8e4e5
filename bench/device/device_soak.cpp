// device_soak [--seconds N] [--rate MSGS_PER_S]
// Publishes device state messages at a steady rate for N seconds into a
// launcher store through a real mosquitto (the publisher is a child process,
// so the figures are the store's own), and prints once a second the
// resident memory, the messages handled, and the worst delay of a 10 ms
// event-loop tick. At the end it checks the store still answers: a command
// published by it arrives at the broker.
#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <thread>

using namespace corvane;

static long rssKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The device side: publishes at the rate and prints the running count.
static int publish(int port, int seconds, int rate)
{
    MqttTestClient device;
    if (!device.connect(port))
        return 1;
    // Rotating through the state topics, one malformed payload in twenty.
    const std::pair<const char *, QByteArray> samples[] = {
        {"/corvane/_installed", R"(["base","demo","web"])"},
        {"/corvane/_running", R"(["base"])"},
        {"/corvane/_processing", R"(["web:latest","tool:1.0"])"},
        {"/corvane/_ip", R"({"eth0":"192.168.1.5","wlan0":"10.0.0.3"})"},
        {"/corvane/_online", R"({"online":true})"},
        {"/corvane/_authenticate", R"({"authenticated":true})"},
        {"/corvane/_version", "3.0.0"},
        {"/corvane/_screens_settings", R"({"demo":"HDMI-1"})"},
        {"/corvane/_replication", "idle"},
        {"/corvane/_capabilities", R"(["gpu","display"])"},
        {"/corvane/_locked", R"(["base"])"},
        {"/corvane/_installed", R"(["base",)"},
        {"/corvane/_running", R"(["base","web"])"},
        {"/corvane/_processing", "[]"},
        {"/corvane/_online", R"({"online":false})"},
        {"/corvane/_screens_available", R"(["HDMI-1","DSI-1"])"},
        {"/corvane/_replication_enabled", "true"},
        {"/corvane/_replication_source", "/dev/mmcblk1"},
        {"/corvane/_errors", "[]"},
        {"/corvane/_authenticate", R"({"authenticated":false})"},
    };
    const int sampleCount = int(std::size(samples));

    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    qint64 n = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000 / rate));
        const auto &[topic, payload] = samples[n % sampleCount];
        device.publish(topic, payload, false, 1);
        if (++n % 100 == 0) {
            std::printf("%lld\n", n);
            std::fflush(stdout);
        }
    }
    std::printf("%lld\n", n);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // let the last ones go out
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--publish") == 0)
        return publish(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    int seconds = 60;
    int rate = 1000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--seconds")
            seconds = args[++i].toInt();
        else if (args[i] == "--rate")
            rate = args[++i].toInt();
    }
    setAppConfig(Configmodel{});

    MosquittoBroker broker;
    if (!broker.start()) {
        std::fprintf(stderr, "cannot start mosquitto\n");
        return 1;
    }
    ContainerProvider store;
    store.containerService().setBrokerPort(broker.port());
    qint64 handled = 0;
    QObject::connect(&store, &ContainerProvider::notified, [&] { ++handled; });
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) {}); // quiet debug lines
    store.containerService().connect();
    QElapsedTimer wait;
    wait.start();
    while (!store.device().connected() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!store.device().connected()) {
        std::fprintf(stderr, "store did not connect\n");
        return 1;
    }

    MqttTestClient device; // sees the launcher's command at the end
    device.connect(broker.port());
    device.subscribe("/corvane/install", 2);

    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    publisher.start(QCoreApplication::applicationFilePath(),
                    {"--publish", QString::number(broker.port()), QString::number(seconds),
                     QString::number(rate)});
    publisher.waitForStarted();
    qint64 sentTotal = 0;
    QObject::connect(&publisher, &QProcess::readyReadStandardOutput, [&] {
        while (publisher.canReadLine())
            sentTotal = publisher.readLine().trimmed().toLongLong();
    });
    const auto done = [&] { return publisher.state() == QProcess::NotRunning; };

    // Event-loop responsiveness: the worst lateness of a 10 ms tick, per second.
    QElapsedTimer tickClock;
    tickClock.start();
    qint64 lastTick = 0, worstLate = 0, worstOverall = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = tickClock.elapsed();
        worstLate = qMax(worstLate, now - lastTick - 10);
        lastTick = now;
    });
    tick.start(10);

    const long rssStart = rssKiB();
    long rssMax = rssStart;
    std::printf("second,sent,handled,rss_kib,worst_tick_delay_ms\n");
    int second = 0;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const long rss = rssKiB();
        rssMax = std::max(rssMax, rss);
        worstOverall = qMax(worstOverall, worstLate);
        std::printf("%d,%lld,%lld,%ld,%lld\n", ++second, sentTotal, handled, rss, worstLate);
        std::fflush(stdout);
        worstLate = 0;
        if (done())
            app.quit();
    });
    report.start(1000);
    app.exec();

    // Let the backlog drain, then check the store still answers.
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    store.device().installContainers({"soak:latest"});
    QElapsedTimer answer;
    answer.start();
    bool answered = false;
    while (!answered && answer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const auto &r : device.received())
            answered = answered || r.payload == R"(["soak:latest"])";
    }
    const long rssEnd = rssKiB();
    // Freed heap the allocator kept resident: given back, what stays is what is live.
    malloc_trim(0);
    const long rssTrimmed = rssKiB();
    std::printf("summary: sent=%lld handled=%lld rss_start_kib=%ld rss_end_kib=%ld rss_max_kib=%ld "
                "rss_after_trim_kib=%ld "
                "worst_tick_delay_ms=%lld connected=%s command_answered=%s (%lld ms)\n",
                sentTotal, handled, rssStart, rssEnd, rssMax, rssTrimmed, worstOverall,
                store.device().connected() ? "yes" : "no", answered ? "yes" : "no",
                answer.elapsed());
    return answered ? 0 : 1;
}
