#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the launcher's debug lines while alive, so tests can check them.
class DebugCapture
{
public:
    DebugCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }

    QStringList lines() const { return s_lines; }
    int count(const QString &line) const { return int(s_lines.count(line)); }
    bool containsPrefix(const QString &prefix) const
    {
        for (const QString &l : s_lines)
            if (l.startsWith(prefix))
                return true;
        return false;
    }
    void clear() { s_lines.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg)
            s_lines.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
