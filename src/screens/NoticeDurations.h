#pragma once

#include "utils/Durations.h"

#include <QObject>
#include <qqmlintegration.h>

namespace corvane {

// How long the window-level notices stay, in milliseconds, for QML. Read from
// utils/Durations.h when a notice is made, so tests shorten them there.
class NoticeDurations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Durations)
    QML_SINGLETON
    Q_PROPERTY(int sideNavNotice READ sideNavNotice CONSTANT FINAL)
    Q_PROPERTY(int errorBar READ errorBar CONSTANT FINAL)
    Q_PROPERTY(int errorDialogAutoClose READ errorDialogAutoClose CONSTANT FINAL)
    Q_PROPERTY(int cartNotice READ cartNotice CONSTANT FINAL)
public:
    explicit NoticeDurations(QObject *parent = nullptr) : QObject(parent) {}

    int sideNavNotice() const { return int(durations::sideNavNotice.count()); }
    int errorBar() const { return int(durations::errorBarVisible.count()); }
    int errorDialogAutoClose() const { return int(durations::errorDialogAutoClose.count()); }
    int cartNotice() const { return int(durations::cartNotice.count()); }
};

} // namespace corvane
