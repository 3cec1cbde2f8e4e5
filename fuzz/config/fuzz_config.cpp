// Any text as config.yaml: a configuration or a ConfigError, nothing else.
#include "models/ConfigModel.h"

#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const Configmodel config = readConfigText(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
        // The fixed addresses have no key and never change.
        if (config.documentationUrl != Configmodel().documentationUrl)
            std::abort();
    } catch (const ConfigError &) {
    }
    return 0;
}
