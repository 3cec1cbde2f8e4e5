#pragma once

#include <functional>
#include <vector>

namespace corvane {

// A broadcast without payload: subscribers run synchronously, in the order they subscribed.
class UserEvent
{
public:
    using Subscriber = std::function<void()>;

    void subscribe(Subscriber subscriber) { m_subscribers.push_back(std::move(subscriber)); }
    void raiseEvent() const
    {
        for (const auto &subscriber : m_subscribers)
            subscriber();
    }

private:
    std::vector<Subscriber> m_subscribers;
};

// Raised by the device panel's text fields on every change; the root resets its timer.
UserEvent &userEvent();

} // namespace corvane
