#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

namespace corvane {

// What the window shows in passing: short notices, the device's error bar and
// the unsupported-base-image dialog. What arrives before the window can show
// it waits for noticeHostReady().
class Notices : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Notices)

public:
    explicit Notices(QObject *parent = nullptr);

    // Short notices at the bottom of the current screen.
    Q_INVOKABLE void showInfoMsg(const QString &text);
    Q_INVOKABLE void showErrorMsg(const QString &text);
    // A green notice from the device panel.
    Q_INVOKABLE void showSidNavMsg(const QString &text);
    // The device's error bar, one text per line.
    void displayErrors(const QStringList &errors);
    void showErrorDialog();
    // A notice host (the window) is up: what waited for it is shown now.
    Q_INVOKABLE void noticeHostReady();

signals:
    void infoMsgShown(const QString &text);
    void errorMsgShown(const QString &text);
    void sideNavMessage(const QString &text);
    void errorsToShow(const QStringList &lines);
    void errorDialogRequested();

private:
    bool m_hostReady = false;
    QList<QStringList> m_pendingErrors;
    bool m_pendingErrorDialog = false;
};

} // namespace corvane
