// A whole catalogue document, as downloaded and as kept in the cache between
// runs: every input is read or refused with a reason, and what is read holds together.
#include "models/ContainerModel.h"
#include "services/CatalogueCache.h"
#include "services/ContainerService.h"

#include <QDateTime>

#include <cstdlib>
#include <string_view>

using namespace corvane;

namespace {

const QString kAddress = QStringLiteral("https://catalogue.corvane.example/containers/data.json");

void readDocument(std::string_view text)
{
    QString error;
    const auto entries = ContainerService::parseCatalogue(text, &error);
    for (const auto &entry : entries) {
        // Only entries of an object document are read, each named by its key.
        if (!entry || entry->name.isNull())
            std::abort();
    }
}

// A saved file is used only whole: its document lies inside the file, after the header.
void readSaved(const QByteArray &file)
{
    QString why;
    const auto saved = CatalogueCache::decode(file, kAddress, &why);
    if (!saved) {
        if (why.isEmpty())
            std::abort();
        return;
    }
    const char *begin = file.constData();
    if (saved->document.data() < begin ||
        saved->document.data() + saved->document.size() != begin + file.size() ||
        !saved->fetchedAt.isValid() || saved->address != kAddress)
        std::abort();
    readDocument(saved->document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    readDocument(input);
    // The input as a saved file, and as the document of a sound one (the reading
    // then gets past the header's checksum).
    readSaved(QByteArray(input.data(), qsizetype(input.size())));
    readSaved(CatalogueCache::encode(kAddress, QDateTime::fromSecsSinceEpoch(0, Qt::UTC), input));
    return 0;
}
