#pragma once

#include <QString>

namespace corvane {

// The asset bundle (the "assets" folder): the first of <executable dir>/assets and
// <executable dir>/../share/corvane-launcher/assets that exists, else the former.
// The installed launcher keeps it beside the executable too. Tests point it elsewhere.
class Assets
{
public:
    static QString root();
    static void setRoot(const QString &dir);
    // "assets/logo.png" -> absolute file path inside the bundle.
    static QString path(const QString &assetPath);
};

} // namespace corvane
