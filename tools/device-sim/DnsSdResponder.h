#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// Answers DNS-SD questions for one marked device, on the loopback interface
// only, so that the launcher's discovery on the same machine finds the
// simulator. Runs on its own thread.
class DnsSdResponder
{
public:
    struct Device
    {
        std::string instance; // e.g. "Corvane Simulator"
        std::string host = "corvane-simulator.local";
        std::array<std::uint8_t, 4> address{127, 0, 0, 1};
        std::uint16_t port = 1883;
    };

    explicit DnsSdResponder(Device device);
    ~DnsSdResponder();
    DnsSdResponder(const DnsSdResponder &) = delete;
    DnsSdResponder &operator=(const DnsSdResponder &) = delete;

    // Opens the sockets and starts answering; false with `error` set otherwise.
    bool start(std::string &error);
    void stop();

private:
    void run();
    void answer(const std::uint8_t *data, std::size_t size, std::uint32_t fromAddress,
                std::uint16_t fromPort);

    Device m_device;
    int m_receiver = -1; // bound to the mDNS group, joined on loopback
    int m_sender = -1;   // 127.0.0.1:5353, sends on loopback
    unsigned m_loopbackIndex = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
