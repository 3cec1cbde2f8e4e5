#pragma once

#include <QObject>

namespace corvane {

// User activity that the root does not see itself: the device panel's text fields
// raise it on every change, and the root resets its inactivity timer. The root owns
// it and hands it to the store.
class UserEvent : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserEvent)

public:
    explicit UserEvent(QObject *parent = nullptr) : QObject(parent) {}

    void raiseEvent() { emit raised(); }

signals:
    void raised();
};

} // namespace corvane
