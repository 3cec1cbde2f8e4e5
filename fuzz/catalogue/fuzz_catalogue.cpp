// A whole catalogue document: every input is read or refused with a reason,
// and what is read holds together.
#include "models/ContainerModel.h"
#include "services/ContainerService.h"

#include <cstdlib>
#include <string_view>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const auto entries = ContainerService::parseCatalogue(
        std::string_view(reinterpret_cast<const char *>(data), size), &error);
    for (const auto &entry : entries) {
        // Only entries of an object document are read, each named by its key.
        if (!entry || entry->name.isNull())
            std::abort();
    }
    return 0;
}
