// Any text into the address detector: it must end, give the text back unchanged
// when the runs are joined, and make links only of what may be opened.
#include "utils/LinkText.h"

#include <cstdint>
#include <cstdlib>

using namespace corvane;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool opensSafely(const QString &link)
{
    return link.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<TextRun> runs = splitLinks(text);
    QString joined;
    bool previousPlain = false;
    for (const TextRun &run : runs) {
        check(!run.text.isEmpty());
        if (run.isLink()) {
            check(opensSafely(run.link));
            // The link text is the address as written.
            check(run.link == run.text || run.link == QLatin1String("mailto:") + run.text);
            check(!run.text.endsWith(u'.'));
            previousPlain = false;
        } else {
            check(!previousPlain); // plain runs are merged
            previousPlain = true;
        }
        joined += run.text;
    }
    check(joined == text);
    return 0;
}
