#pragma once

#include "models/PictureSpool.h"
#include "utils/IconMap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace boost::json {
class object;
}

namespace corvane {

// An entry, record or section reference of the catalogue that cannot be read.
class CatalogueError : public std::runtime_error
{
public:
    explicit CatalogueError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Exact text membership; cheaper than QStringList::contains, which goes through a
// case-sensitivity aware comparison. The filter chain runs it for every entry.
inline bool containsExact(const QStringList &list, const QString &text)
{
    for (const QString &item : list) {
        if (item.size() == text.size() && item == text)
            return true;
    }
    return false;
}

// Texts and text lists that repeat across a catalogue (architectures, versions,
// licences, section names, whole version lists) are kept once and shared by
// every entry that has them; one pool lives for one load.
class StringPool
{
public:
    QString text(std::string_view utf8);
    QStringList list(const QStringList &list);

private:
    QHash<QByteArray, QString> m_texts;
    QSet<QStringList> m_lists;
};

// The picture of an entry from its catalogue text: Base64, then gzip. Empty when
// either step fails (the screens then show the configured placeholder).
QByteArray decodePicture(const QByteArray &pictureText);
// The second step alone, for the bytes an entry keeps.
QByteArray inflatePicture(const QByteArray &pictureGzip);

// A section reference of a catalogue entry.
struct CategoryData
{
    QString name;
    IconGlyph icon;
    QString subsection; // empty: no subsection
    IconGlyph subicon;

    static CategoryData FromManual(const QString &name, const QString &iconName);
    static CategoryData FromDynamic(const boost::json::object &section,
                                    StringPool *pool = nullptr); // throws on a bad reference
};

// One member of "arch.specific".
struct ContainerModelArchSpecific
{
    std::optional<bool> isPublic;
    qint64 size = 0;
    QStringList versions;
    QList<std::pair<QString, QString>> additionalTerms; // title -> address, document order
    std::optional<QString> sources;

    static ContainerModelArchSpecific fromJson(const boost::json::object &record,
                                               StringPool *pool = nullptr); // throws
};

// One catalogue entry. Owned by the store's `containers`; every other list
// holds pointers to the same entries.
struct ContainerModel
{
    QString name;
    QStringList arch;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> video;
    QStringList mandatoryDependencies;
    QStringList recommendedDependencies;
    QStringList categories;
    QStringList conflicts;
    QList<CategoryData> section;
    std::optional<QString> license;
    QStringList capabilities;
    QStringList versions;
    QList<std::pair<QString, ContainerModelArchSpecific>> archSpecific; // document order
    QStringList supersededBy;

    // The picture as gzip bytes (the catalogue's Base64 undone at load, a quarter
    // smaller than the text), in the catalogue's spool file. It is read back,
    // inflated and decoded only when a screen shows it: most pictures of a large
    // catalogue are never seen.
    StoredPicture storedPicture;
    bool isNewRelease = false;

    // Status, ruled by the cart and status pass.
    bool inCart = false;
    bool isInstalled = false;
    std::optional<QString> selectedVersion;
    bool isSupported = true;
    QStringList statusMessages; // insertion-ordered, no repeats
    bool beingInstalled = false;
    // A status field changed and the list models have not told their views yet.
    bool statusChanged = false;

    static ContainerModel fromJson(const boost::json::object &entry); // throws on an invalid entry
    // The same, with the "picture" text held outside the object (the object holds an
    // empty string in its place); a null view means the object's own text. The
    // picture goes into the spool when one is given, else it stays in the entry.
    static ContainerModel fromJson(const boost::json::object &entry, std::string_view pictureText,
                                   StringPool *pool = nullptr,
                                   const std::shared_ptr<PictureSpool> &spool = nullptr);

    // The image file bytes of the picture; empty when there is none or it does not decode.
    QByteArray pictureBytes() const { return inflatePicture(storedPicture.bytes()); }
    bool hasPicture() const { return !storedPicture.isEmpty(); }

    const ContainerModelArchSpecific *getArchSpecific(const QString &architecture) const;
    template <typename Test> bool trueForAnyArch(const QStringList &architectures, Test test) const
    {
        for (const auto &[architecture, record] : archSpecific) {
            if (containsExact(architectures, architecture) && test(record))
                return true;
        }
        return false;
    }
    QString sizeForArch(const QStringList &architectures) const;
    QString dynamicDescription(const std::optional<QString> &address) const;
    void addStatusMessage(const QString &message)
    {
        if (!statusMessages.contains(message))
            statusMessages.append(message);
    }
};

} // namespace corvane
