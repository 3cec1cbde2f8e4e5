import QtQuick
import QtQuick.Controls

// What every window-level notice shares: a popup that takes neither focus nor
// clicks outside itself and closes itself `duration` milliseconds after it was
// last presented.
Popup {
    id: notice

    // How long it stays after the last present(); 0 keeps it until closed.
    property int duration: 0
    readonly property alias timerRunning: hideTimer.running

    // Shows the notice; one already shown stays for another full duration.
    function present() {
        restartTimer()
        open()
    }
    function restartTimer() {
        if (duration > 0)
            hideTimer.restart()
    }
    function stopTimer() {
        hideTimer.stop()
    }

    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    Timer {
        id: hideTimer
        interval: notice.duration
        onTriggered: notice.close()
    }
}
