#pragma once

#include "utils/Gzip.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <boost/json.hpp>

#include <string>

// Small builders for catalogue documents in tests.
namespace fixtures {

// A minimal valid entry: every required key, nothing else.
inline boost::json::object minimalEntry()
{
    return boost::json::object{
        {"arch", boost::json::array{"arm64"}},
        {"dependencies.mandatory", boost::json::array{}},
        {"dependencies.recommended", boost::json::array{}},
        {"categories", boost::json::array{}},
        {"conflicts", boost::json::array{}},
        {"capabilities", boost::json::array{}},
        {"versions", boost::json::array{"1.0"}},
    };
}

inline boost::json::object record(std::int64_t size, bool isPublic)
{
    return boost::json::object{{"public", isPublic},
                               {"size", size},
                               {"versions", boost::json::array{"1.0"}},
                               {"additionalterms", boost::json::object{}}};
}

inline std::string text(const boost::json::value &v)
{
    return boost::json::serialize(v);
}

// "YYYY-MM-DDTHH:MM:SS" local time, `seconds` before now.
inline std::string localTimeAgo(qint64 seconds)
{
    return QDateTime::currentDateTime().addSecs(-seconds).toString(Qt::ISODate).toStdString();
}

// A tiny valid PNG (1x1), gzip-compressed and Base64-encoded.
inline QByteArray pngBytes()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                                  "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
}
inline std::string pictureText(const QByteArray &bytes)
{
    return corvane::gzip(bytes).toBase64().toStdString();
}

} // namespace fixtures
