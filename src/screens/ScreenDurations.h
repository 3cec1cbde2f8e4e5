#pragma once

#include "utils/Durations.h"

#include <QObject>
#include <qqmlintegration.h>

namespace corvane {

// The durations the screens use (how long the notices stay, how long the
// drawer slides), in milliseconds, for QML. Read from utils/Durations.h when
// a notice or animation is made, so tests shorten them there.
class ScreenDurations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Durations)
    QML_SINGLETON
    Q_PROPERTY(int sideNavNotice READ sideNavNotice CONSTANT FINAL)
    Q_PROPERTY(int errorBar READ errorBar CONSTANT FINAL)
    Q_PROPERTY(int errorDialogAutoClose READ errorDialogAutoClose CONSTANT FINAL)
    Q_PROPERTY(int cartNotice READ cartNotice CONSTANT FINAL)
    Q_PROPERTY(int drawerSlide READ drawerSlide CONSTANT FINAL)
public:
    explicit ScreenDurations(QObject *parent = nullptr) : QObject(parent) {}

    int sideNavNotice() const { return int(durations::sideNavNotice.count()); }
    int errorBar() const { return int(durations::errorBarVisible.count()); }
    int errorDialogAutoClose() const { return int(durations::errorDialogAutoClose.count()); }
    int cartNotice() const { return int(durations::cartNotice.count()); }
    int drawerSlide() const { return int(durations::drawerSlide.count()); }
};

} // namespace corvane
