#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace corvane {

// The one connection of the process to the device's MQTT broker. It reports
// received messages, the connection going up or down, and attempts starting
// or ending to its listener lists, in registration order.
class ContainerService : public QObject
{
    Q_OBJECT
public:
    using Message = std::map<QString, QString>; // {"topic", "message"}
    using MessageListener = std::function<void(const Message &)>;
    using StatusListener = std::function<void(bool)>;

    // The process-wide instance, created on first access.
    static ContainerService &instance();

    std::vector<MessageListener> messageListeners;
    std::vector<StatusListener> connectionListeners;
    std::vector<StatusListener> connectingListeners;

    void notifyMessageAllListeners(const QString &topic, const QString &message);
    void nofityAllConnectionListerners(bool value);
    void nofityAllConnectingListerners(bool value);

    // [operations: device link]

    // [operations: catalogue]

private:
    ContainerService();
    Q_DISABLE_COPY_MOVE(ContainerService)

    // [members: device link]

    // [members: catalogue]

};

} // namespace corvane
