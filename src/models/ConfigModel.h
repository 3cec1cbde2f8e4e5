#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <stdexcept>

namespace YAML {
class Node;
}

namespace corvane {

// The launch configuration, read once from assets/config.yaml.
struct Configmodel
{
    bool fullScreen = false;
    bool isLocal = false;
    bool windowManagerWait = true;
    bool autoConnect = false;
    bool autoReverseTunnel = false;
    QString logo = QStringLiteral("assets/logo.png");
    QString card = QStringLiteral("assets/card.png");
    QString autoConnectTo = QStringLiteral("corvane.local");
    QString dataUrl = QStringLiteral("https://catalogue.corvane.example/containers/data.json");
    QString versionUrl = QStringLiteral("https://catalogue.corvane.example/launcher/version.json");

    // Fixed: no key can change them.
    QString documentationUrl = QStringLiteral("https://docs.corvane.example/");
    QString linuxInstallerUrl =
        QStringLiteral("https://downloads.corvane.example/launcher/CorvaneLauncher-x86_64.AppImage");
    QString appImageGuideUrl = QStringLiteral("https://docs.appimage.org/introduction/quickstart.html");
    QString windowsInstallerUrl =
        QStringLiteral("https://downloads.corvane.example/launcher/CorvaneLauncher-windows.zip");

    QRgb primaryBlue = 0xFF001F63;
    QRgb primaryBlueShade = 0xFF6679A1;
    QRgb primaryPink = 0xFFFF00A3;
    QRgb primaryPinkShade = 0xFF990062;
    QRgb primaryWhite = 0xFFFFFFFF;
    QRgb primaryWhiteShade = 0xFF999999;
    QRgb secondaryDark = 0xFF53565A;
    QRgb secondaryMedium = 0xFF97999B;
    QRgb secondaryLight = 0xFFC8C9C7;
    QRgb tertiaryBlue = 0xFF00A1BE;
    QRgb tertiaryYellow = 0xFFEBC950;
    QRgb tertiaryBlack = 0xFF000000;

    // Defaults first, then every key that is present. Throws ConfigError.
    static Configmodel fromYaml(const YAML::Node &root);

    bool operator==(const Configmodel &) const = default;
};

// A configuration the launcher cannot start with: names the key and what it wanted.
class ConfigError : public std::runtime_error
{
public:
    ConfigError(QString key, QString expected);
    QString key;
    QString expected;
};

// Reads and parses a config file. Throws ConfigError (key empty for file-level faults).
Configmodel loadConfigFile(const QString &filePath);
// The same for the file's text.
Configmodel readConfigText(const QByteArray &text);

// "0xFF001F63", "-1", "4278198115": a whole number whose lowest 32 bits are ARGB.
std::optional<QRgb> parseColourText(const QString &text);

// The process-wide configuration. Assigned once in main before anything reads it.
const Configmodel &appConfig();
void setAppConfig(const Configmodel &config);

} // namespace corvane
