/*
 * Builds JSON input for the device benchmarks and keeps no state of its own. The catalogue text is
 * what a window is started with, and its keys come from entryName(), so a caller can name
 * installed containers that the catalogue really holds. textArray() turns such names into the
 * payload of a device message.
 */
#pragma once
// The catalogue and device state the device panel benchmarks run on: 2,000
// generated entries, 50 installed containers.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace corvane::bench {

inline constexpr int catalogueSize = 2000;
// The benchmarks use entry i * 37 for installed container i: 49 * 37 = 1813 stays below
// catalogueSize, but a count above 55 would not.
inline constexpr int installedCount = 50;

// Zero-padded to four digits, so 37 gives container-0037.
inline QString entryName(int i)
{
    return QStringLiteral("container-%1").arg(i, 4, 10, QLatin1Char('0'));
}

inline QByteArray catalogue()
{
    QJsonObject doc;
    for (int i = 0; i < catalogueSize; ++i) {
        doc.insert(entryName(i),
                   QJsonObject{
                       {"arch", QJsonArray{"arm64"}},
                       {"summary", QStringLiteral("Generated entry %1").arg(i)},
                       {"dependencies.mandatory", QJsonArray{}},
                       {"dependencies.recommended", QJsonArray{}},
                       {"categories", QJsonArray{"bench"}},
                       {"conflicts", QJsonArray{}},
                       {"capabilities", QJsonArray{}},
                       {"versions", QJsonArray{"1.0"}},
                       {"license", "MIT"},
                       {"section", QJsonArray{QJsonObject{{"name", "Bench"}, {"icon", "apps"}}}},
                       {"arch.specific",
                        QJsonObject{{"arm64", QJsonObject{{"public", true},
                                                          {"size", 1048576},
                                                          {"versions", QJsonArray{"1.0"}},
                                                          {"additionalterms", QJsonObject{}}}}}},
                   });
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

inline QString textArray(const QStringList &names)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

} // namespace corvane::bench
