/*
 * Turns YAML text into a checked Configmodel and holds the one copy the process shares.
 * loadConfigFile reads a bounded amount and hands it to readConfigText, which parses it and lets
 * fromYaml take each known key through the reader for its type. A missing key keeps its default,
 * while a present key of the wrong kind throws ConfigError. launchConfigPath only chooses the
 * file; until setAppConfig stores a result, appConfig returns the built-in defaults.
 */
#include "models/ConfigModel.h"

#include "utils/Assets.h"
#include "utils/Limits.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <yaml-cpp/yaml.h>

#include <optional>

namespace corvane {

namespace {

Configmodel &globalConfig()
{
    static Configmodel config;
    return config;
}

enum class Kind { String, Bool, Number, Null, Other };

// YAML 1.2 core schema resolution of a scalar: quoted scalars are always
// strings, plain ones may be null, booleans or numbers.
Kind kindOf(const YAML::Node &node)
{
    if (node.IsNull())
        return Kind::Null;
    if (!node.IsScalar())
        return Kind::Other;
    // The parser marks a quoted scalar with the tag "!", so this test has to come before the
    // patterns: "true" in quotes stays a string, while a bare true goes on to be a boolean.
    if (node.Tag() == "!" || node.Tag() == "tag:yaml.org,2002:str")
        return Kind::String;
    const QString text = QString::fromStdString(node.Scalar());
    // The patterns are anchored at both ends, so a text that merely starts like a number, such as
    // 12abc, falls through to String.
    static const QRegularExpression null(QStringLiteral("^(~|null|Null|NULL|)$"));
    static const QRegularExpression boolean(QStringLiteral("^(true|True|TRUE|false|False|FALSE)$"));
    static const QRegularExpression number(
        QStringLiteral("^([-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+|[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)(["
                       "eE][-+]?[0-9]+)?"
                       "|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN))$"));
    if (null.match(text).hasMatch())
        return Kind::Null;
    if (boolean.match(text).hasMatch())
        return Kind::Bool;
    if (number.match(text).hasMatch())
        return Kind::Number;
    return Kind::String;
}

QString readText(const YAML::Node &root, const char *key, const QString &fallback)
{
    const YAML::Node node = root[key];
    // Only an absent key gives the fallback. A key with nothing after its colon is defined but
    // null, so it is refused by the kind check below.
    if (!node.IsDefined())
        return fallback;
    // A bare 123 or true is refused here too; it has to be quoted to count as text.
    if (kindOf(node) != Kind::String)
        throw ConfigError(QString::fromLatin1(key), QStringLiteral("a text"));
    return QString::fromStdString(node.Scalar());
}

bool readBool(const YAML::Node &root, const char *key, bool fallback)
{
    const YAML::Node node = root[key];
    if (!node.IsDefined())
        return fallback;
    if (kindOf(node) != Kind::Bool)
        throw ConfigError(QString::fromLatin1(key), QStringLiteral("true or false"));
    // The library's own conversion also takes words such as yes and on. The kind check has already
    // narrowed the input to spellings of true and false.
    return node.as<bool>();
}

QRgb readColour(const YAML::Node &root, const char *key, QRgb fallback)
{
    const YAML::Node node = root[key];
    if (!node.IsDefined())
        return fallback;
    const QString expected =
        QStringLiteral("a quoted whole number, decimal or 0x hexadecimal (such as \"0xFF001F63\")");
    // Quotes are required because a bare 0xFF001F63 resolves to a number, not a string.
    if (kindOf(node) != Kind::String)
        throw ConfigError(QString::fromLatin1(key), expected);
    const auto colour = parseColourText(QString::fromStdString(node.Scalar()));
    if (!colour)
        throw ConfigError(QString::fromLatin1(key), expected);
    return *colour;
}

} // namespace

// The base class is initialised before the members, so expected_ is still intact when its text is
// copied for what(), and only then moved.
ConfigError::ConfigError(QString key_, QString expected_)
    : std::runtime_error(expected_.toStdString()), key(std::move(key_)),
      expected(std::move(expected_))
{
}

std::optional<QRgb> parseColourText(const QString &raw)
{
    const QString text = raw.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    // The sign is read before the prefix, so "-0x1" is hexadecimal.
    if (text.mid(pos, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    }
    // Refuses a text with no digits left: an empty one, a lone sign or a bare "0x".
    if (pos >= text.size())
        return std::nullopt;
    // Unsigned arithmetic wraps modulo 2^64, which keeps the lowest 32 bits exact
    // for numbers of any length and for the two's complement of negatives.
    quint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = 10 + (c - u'a');
        else if (c >= u'A' && c <= u'F')
            d = 10 + (c - u'A');
        // Letters get values from 10 up, so this one test refuses both "12a" in decimal and any
        // character that is no digit at all.
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * base + quint64(d);
    }
    // Two's complement by hand: "-1" gives value 1, which becomes 2^64 - 1, and its low 32 bits
    // are 0xFFFFFFFF, opaque white.
    if (negative)
        value = ~value + 1;
    return QRgb(value & 0xFFFFFFFFu);
}

Configmodel Configmodel::fromYaml(const YAML::Node &root)
{
    // Starts from the defaults and passes each one as its own fallback. The first bad key in this
    // order is the one reported, and keys not listed here are ignored.
    Configmodel c;
    c.logo = readText(root, "logo", c.logo);
    c.card = readText(root, "card", c.card);
    c.dataUrl = readText(root, "dataUrl", c.dataUrl);
    c.versionUrl = readText(root, "versionUrl", c.versionUrl);
    c.autoConnectTo = readText(root, "autoConnectTo", c.autoConnectTo);
    c.fullScreen = readBool(root, "fullScreen", c.fullScreen);
    c.isLocal = readBool(root, "isLocal", c.isLocal);
    c.windowManagerWait = readBool(root, "windowManagerWait", c.windowManagerWait);
    c.autoConnect = readBool(root, "autoConnect", c.autoConnect);
    c.autoReverseTunnel = readBool(root, "autoReverseTunnel", c.autoReverseTunnel);
    c.primaryBlue = readColour(root, "primaryBlue", c.primaryBlue);
    c.primaryBlueShade = readColour(root, "primaryBlueShade", c.primaryBlueShade);
    c.primaryPink = readColour(root, "primaryPink", c.primaryPink);
    c.primaryPinkShade = readColour(root, "primaryPinkShade", c.primaryPinkShade);
    c.primaryWhite = readColour(root, "primaryWhite", c.primaryWhite);
    c.primaryWhiteShade = readColour(root, "primaryWhiteShade", c.primaryWhiteShade);
    c.secondaryDark = readColour(root, "secondaryDark", c.secondaryDark);
    c.secondaryMedium = readColour(root, "secondaryMedium", c.secondaryMedium);
    c.secondaryLight = readColour(root, "secondaryLight", c.secondaryLight);
    c.tertiaryBlue = readColour(root, "tertiaryBlue", c.tertiaryBlue);
    c.tertiaryYellow = readColour(root, "tertiaryYellow", c.tertiaryYellow);
    c.tertiaryBlack = readColour(root, "tertiaryBlack", c.tertiaryBlack);
    return c;
}

Configmodel loadConfigFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(QString(),
                          QStringLiteral("a readable file (%1)").arg(file.errorString()));
    // One byte past the limit tells a file that is too large, whatever its kind.
    return readConfigText(file.read(limits::configBytes + 1));
}

Configmodel readConfigText(const QByteArray &text)
{
    // An oversized text is refused as a whole, not cut and parsed. This check is also what turns
    // the extra byte read by loadConfigFile into an error.
    if (text.size() > limits::configBytes)
        throw ConfigError(QString(),
                          QStringLiteral("a file of at most %1 bytes").arg(limits::configBytes));
    YAML::Node root;
    try {
        root = YAML::Load(text.toStdString());
    } catch (const YAML::Exception &e) {
        // Parser failures become ConfigError, so callers have one type to catch. The empty key
        // marks a fault of the whole file.
        throw ConfigError(QString(),
                          QStringLiteral("valid YAML (%1)").arg(QString::fromStdString(e.what())));
    }
    // An empty file parses to a null node and stops here, so it does not count as a configuration
    // made of defaults.
    if (!root.IsMap())
        throw ConfigError(QString(),
                          QStringLiteral("a mapping of keys to values at the top level"));
    return Configmodel::fromYaml(root);
}

QString launchConfigPath()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/corvane-launcher/config.yaml");
    // The user's file replaces the bundled one entirely. Keys it leaves out take the defaults in
    // Configmodel, not the values in the bundled file.
    if (QFileInfo::exists(own))
        return own;
    return Assets::path(QStringLiteral("assets/config.yaml"));
}

const Configmodel &appConfig()
{
    return globalConfig();
}

void setAppConfig(const Configmodel &config)
{
    // Assigns in place, so references handed out earlier by appConfig see the new values. There is
    // no lock, so this must not run while another thread reads.
    globalConfig() = config;
}

} // namespace corvane
