pragma Singleton
import QtQml

// The one way out of the launcher to the system's browser: only web and mail
// addresses ever leave it, whatever a configuration or catalogue says.
QtObject {
    function openExternal(url) {
        const text = String(url)
        if (/^(https?|mailto):/i.test(text))
            Qt.openUrlExternally(text)
    }
}
