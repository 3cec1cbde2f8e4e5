#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <boost/json/fwd.hpp>

#include <optional>

// The text forms of the device protocol, both directions.
namespace corvane::wire {

// Payload bytes of an outgoing text: a UTF-16 unit up to 255 is one byte of
// that value, a larger one two bytes, low byte first.
QByteArray encode(const QString &text);

// Compact JSON (members in insertion order) as text.
QString compact(const boost::json::value &value);
boost::json::string jsonText(const QString &text);

// Incoming payloads arrive one character per byte; JSON is read over that
// text as it stands. Empty when the payload is not of the expected form.
std::optional<QStringList> textArray(const QString &message);
std::optional<boost::json::object> object(const QString &message);

QVariant toVariant(const boost::json::value &value);
QString fromJson(const boost::json::string &text);

} // namespace corvane::wire
