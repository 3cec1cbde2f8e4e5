// What the detail screen reads of one entry.
#include "providers/ContainerProvider.h"
#include "utils/LinkText.h"

#include <QUrl>

namespace corvane {

namespace {

// The name is percent-encoded so that it stays one path segment of the address: "a/b c" becomes
// "a%2Fb%20c". The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing. An
// entry without a picture gives an empty text.
QString pictureAddress(const ContainerModel &entry)
{
    if (!entry.hasPicture())
        return {};
    return QStringLiteral("image://container/") +
           QString::fromLatin1(QUrl::toPercentEncoding(entry.name));
}

// An empty link marks a plain word. The gap starts as false and is turned on by markGap in
// paragraph() once a blank is met after the token.
QVariantMap token(const QString &text, const QString &link)
{
    return {{QStringLiteral("text"), text},
            {QStringLiteral("link"), link},
            {QStringLiteral("gap"), false}};
}

// One paragraph of the description. Without links it stays one wrapped text;
// with links it becomes words and links that the screen flows like text, each
// word marked when a blank follows it.
QVariantMap paragraph(QStringView text)
{
    const QList<TextRun> runs = splitLinks(text);
    // A paragraph that is one single link has just one run too, but it must still take the token
    // path below, or the link would be shown as dead text.
    const bool plain = runs.size() <= 1 && (runs.isEmpty() || !runs.front().isLink());
    if (plain)
        return {{QStringLiteral("text"), text.toString()},
                {QStringLiteral("tokens"), QVariantList()}};

    QVariantList tokens;
    // toMap() returns a copy, so the changed map has to be written back into the list. A blank
    // before the first token has nothing to mark and is dropped.
    const auto markGap = [&tokens] {
        if (!tokens.isEmpty()) {
            QVariantMap last = tokens.constLast().toMap();
            last[QStringLiteral("gap")] = true;
            tokens.last() = last;
        }
    };
    for (const TextRun &run : runs) {
        if (run.isLink()) {
            tokens.append(token(run.text, run.link));
            continue;
        }
        qsizetype i = 0;
        const qsizetype n = run.text.size();
        while (i < n) {
            if (run.text[i].isSpace()) {
                while (i < n && run.text[i].isSpace())
                    ++i;
                // The blank may belong to a later run than the token it marks. The runs "see ", a
                // link and ", then" give four tokens: "see" with a gap, the link without one, ","
                // with a gap and "then" without one, so the comma stays attached to the link.
                markGap();
                continue;
            }
            const qsizetype start = i;
            while (i < n && !run.text[i].isSpace())
                ++i;
            tokens.append(token(run.text.sliced(start, i - start), QString()));
        }
    }
    return {{QStringLiteral("text"), text.toString()}, {QStringLiteral("tokens"), tokens}};
}

} // namespace

// An unknown name gives an empty map, without any of the keys below.
QVariantMap ContainerProvider::detailOf(const QString &name) const
{
    const ContainerModel *entry = m_catalogue.containerByName(name);
    if (!entry)
        return {};

    const QStringList &deviceArchitectures = m_device.deviceArchitectures();
    // While the device's architecture list is empty, the size is worked out for the architectures
    // of the displayed list instead.
    const QStringList sizeArchitectures = deviceArchitectures.isEmpty()
                                              ? m_catalogue.displayed().architectures()
                                              : deviceArchitectures;
    // This may be null when the entry has no record for the chosen architecture; the sources then
    // become an empty text.
    const ContainerModelArchSpecific *record =
        entry->getArchSpecific(m_cart.getSafeArchitecture(*entry));
    QVariantList paragraphs;
    const QString description = entry->dynamicDescription(m_device.deviceIp());
    // Splitting an empty text would still yield one empty part, so without this test an entry with
    // no description would get one blank paragraph. Empty lines inside a description are kept as
    // paragraphs of their own.
    if (!description.isEmpty()) {
        for (QStringView line : QStringView(description).split(u'\n'))
            paragraphs.append(paragraph(line));
    }

    return {
        {QStringLiteral("name"), entry->name},
        {QStringLiteral("summary"), entry->summary.value_or(QString())},
        {QStringLiteral("video"), entry->video.value_or(QString())},
        {QStringLiteral("picture"), pictureAddress(*entry)},
        {QStringLiteral("categories"), entry->categories},
        {QStringLiteral("supersededBy"), entry->supersededBy},
        {QStringLiteral("recommended"), entry->recommendedDependencies},
        {QStringLiteral("size"), entry->sizeForArch(sizeArchitectures)},
        {QStringLiteral("sources"), record ? record->sources.value_or(QString()) : QString()},
        {QStringLiteral("description"), paragraphs},
    };
}

// An unknown name still gives a map, but with just "known" as false and the name handed back, so
// "known" has to be read before the other keys. "installed" is looked up in the device's own list,
// not taken from a flag of the entry.
QVariantMap ContainerProvider::cardOf(const QString &name) const
{
    const ContainerModel *entry = m_catalogue.containerByName(name);
    if (!entry)
        return {{QStringLiteral("known"), false}, {QStringLiteral("name"), name}};
    return {
        {QStringLiteral("known"), true},
        {QStringLiteral("name"), entry->name},
        {QStringLiteral("summary"), entry->summary.value_or(QString())},
        {QStringLiteral("picture"), pictureAddress(*entry)},
        {QStringLiteral("inCart"), entry->inCart},
        {QStringLiteral("beingInstalled"), entry->beingInstalled},
        {QStringLiteral("installed"), containsExact(m_device.installedContainers(), entry->name)},
    };
}

} // namespace corvane
