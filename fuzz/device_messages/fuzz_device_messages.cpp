// A run of device messages into one store, as the connection hands them over:
// each record is a topic byte, a two-byte length (low byte first) and that
// many payload bytes, decoded one character per byte. The store lives across
// inputs, so sequences of messages meet the state earlier ones left.
#include "models/ConfigModel.h"
#include "providers/ContainerProvider.h"
#include "services/ContainerService.h"
#include "utils/Limits.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace corvane;

namespace {

ContainerProvider *g_store = nullptr;
QStringList g_topics;

// Two entries, one with a dependency, so the status pass has work to do.
constexpr std::string_view kCatalogue = R"({
  "demo": {"arch": ["arm64", "amd64"], "versions": ["1.0", "latest"], "categories": [],
           "dependencies.mandatory": ["base"], "dependencies.recommended": [],
           "conflicts": ["other"], "capabilities": ["gpu"], "license": "MIT"},
  "base": {"arch": ["arm64"], "versions": ["2"], "categories": [],
           "dependencies.mandatory": [], "dependencies.recommended": [],
           "conflicts": [], "capabilities": []}
})";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // The store's debug lines would drown the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
        if (type == QtFatalMsg)
            std::abort();
    });
    setAppConfig(Configmodel{});
    g_store = new ContainerProvider;
    QString error;
    g_store->catalogue().setCatalogue(ContainerService::parseCatalogue(kCatalogue, &error));
    check(error.isEmpty());
    g_store->notices().noticeHostReady();
    g_topics = ContainerService::deviceTopics();
    g_topics << QStringLiteral("null") << QStringLiteral("/corvane/_installed/extra")
             << QStringLiteral("/corvane/_unknown") << QStringLiteral("elsewhere");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::size_t at = 0;
    while (at + 3 <= size) {
        const QString &topic = g_topics.at(data[at] % g_topics.size());
        const std::size_t length =
            std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        const QString message =
            QString::fromLatin1(reinterpret_cast<const char *>(data + at + 3), qsizetype(length));
        at += 3 + length;
        g_store->device().onMessage(topic, message);
        check(g_store->device().deviceArch().size() <= limits::deviceShortText);
        check(g_store->device().deviceVersion().size() <= limits::deviceShortText);
        check(g_store->device().deviceArchitectures().size() <= 1);
    }
    return 0;
}
