#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// corvane-device-sim playing the device on a test's broker; it ends with the object.
class DeviceSimulator
{
public:
    ~DeviceSimulator() { stop(); }

    // Only tests that hold the mDNS port's resource lock let the simulator answer
    // DNS-SD: tests run side by side on one loopback, so an announcing simulator
    // would show up in another test's discovery pass.
    enum class Discovery { Hidden, Announced };

    // Connects to 127.0.0.1:`port`; each install step takes `stepMs`. A quiet
    // simulator's output is dropped (a long run would only fill the log).
    bool start(quint16 port, int stepMs, Discovery discovery = Discovery::Hidden,
               bool quiet = false)
    {
        m_process.setProgram(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-device-sim"));
        QStringList arguments{"--port", QString::number(port), "--step-ms",
                              QString::number(stepMs)};
        if (discovery == Discovery::Hidden)
            arguments << QStringLiteral("--no-dns-sd");
        m_process.setArguments(arguments);
        if (quiet) {
            m_process.setStandardOutputFile(QProcess::nullDevice());
            m_process.setStandardErrorFile(QProcess::nullDevice());
        } else {
            m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        m_process.start();
        return m_process.waitForStarted();
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
};
