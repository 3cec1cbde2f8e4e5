#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the launcher's debug lines while alive, so tests can check them.
class DebugCapture
{
public:
    DebugCapture()
    {
        clear();
        s_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }

    // Lines may come from other threads (a catalogue load runs on its own).
    QStringList lines() const
    {
        const QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    int count(const QString &line) const { return int(lines().count(line)); }
    bool containsPrefix(const QString &prefix) const
    {
        for (const QString &l : lines())
            if (l.startsWith(prefix))
                return true;
        return false;
    }
    void clear()
    {
        const QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg) {
            const QMutexLocker lock(&s_mutex);
            s_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
