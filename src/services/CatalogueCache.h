#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

struct ContainerModel;

// The last catalogue document read whole from `dataUrl`, kept between runs so
// that the next start has something to show before the web answers. One file:
// a header line (the address, when it was fetched, the document's length and
// checksum) and then the document as read, in UTF-8. It is replaced by a rename,
// so a reader (another launcher too) sees the old file or the new one, never a mix.
class CatalogueCache
{
public:
    // The header of a saved file, and where its document lies in the file's bytes.
    struct Saved
    {
        QString address;
        QDateTime fetchedAt; // UTC
        std::string_view document;
    };
    struct Loaded
    {
        QDateTime fetchedAt;
        std::vector<std::unique_ptr<ContainerModel>> entries;
    };

    // $XDG_CACHE_HOME/corvane-launcher/catalogue.json, else
    // ~/.cache/corvane-launcher/catalogue.json; empty without either.
    static QString defaultPath();

    explicit CatalogueCache(QString path = defaultPath()) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // Keeps `document` as the one fetched from `address` at `fetchedAt`. A cache that
    // cannot be written costs one debug line and nothing else.
    bool save(const QString &address, const QDateTime &fetchedAt, std::string_view document) const;
    // The saved catalogue of `address`, every entry read, or nothing. A file that
    // cannot serve (truncated, corrupt, too large, another address, an entry that
    // does not read) is removed, with one debug line: never half a catalogue.
    std::optional<Loaded> load(const QString &address) const;

    // The file's bytes for a document, and back. `decode` gives nothing, and the
    // reason in `why`, for bytes that are not a whole saved document of `address`.
    static QByteArray encode(const QString &address, const QDateTime &fetchedAt,
                             std::string_view document);
    static std::optional<Saved> decode(const QByteArray &file, const QString &address,
                                       QString *why);

private:
    void discard(const QString &why) const;

    QString m_path;
};

} // namespace corvane
