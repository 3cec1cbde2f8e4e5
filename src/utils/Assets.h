#pragma once

#include <QString>

namespace corvane {

// The asset bundle ("assets/...") lives beside the executable, or in
// ../share/corvane-launcher when installed the Debian way. Tests point it elsewhere.
class Assets
{
public:
    static QString root();
    static void setRoot(const QString &dir);
    // "assets/logo.png" -> absolute file path inside the bundle.
    static QString path(const QString &assetPath);
};

} // namespace corvane
