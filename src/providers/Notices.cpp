/*
 * Passes notices on as signals. Short notices go out at once, while error lists and the error
 * dialog are held until noticeHostReady() has been called.
 */
#include "providers/Notices.h"

#include <utility>

namespace corvane {

Notices::Notices(QObject *parent) : QObject(parent) {}

void Notices::showInfoMsg(const QString &text)
{
    emit infoMsgShown(text);
}

void Notices::showErrorMsg(const QString &text)
{
    emit errorMsgShown(text);
}

void Notices::showSidNavMsg(const QString &text)
{
    emit sideNavMessage(text);
}

void Notices::displayErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    if (!m_hostReady) {
        m_pendingErrors.append(errors);
        return;
    }
    emit errorsToShow(errors);
}

void Notices::showErrorDialog()
{
    // The window's notice host opens it over whatever screen is shown.
    if (!m_hostReady) {
        m_pendingErrorDialog = true;
        return;
    }
    emit errorDialogRequested();
}

void Notices::noticeHostReady()
{
    // Set before the signals, so an error raised by a receiver is sent directly and not queued.
    // Held lists go out separately in arrival order; repeated dialog requests collapse into one.
    m_hostReady = true;
    const QList<QStringList> pending = std::exchange(m_pendingErrors, {});
    for (const QStringList &errors : pending)
        emit errorsToShow(errors);
    if (std::exchange(m_pendingErrorDialog, false))
        emit errorDialogRequested();
}

} // namespace corvane
