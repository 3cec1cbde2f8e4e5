import QtQuick

// Walking the Tab chain of a window the way a keyboard user does.
QtObject {
    property var testCase

    // What a screen reader calls the item: its accessible name, or, for a hidden
    // field (whose name Qt keeps empty), its description, which is the hint.
    function nameOf(item) {
        if (!item)
            return "(nothing)"
        return item.Accessible.name !== "" ? item.Accessible.name : item.Accessible.description
    }

    // Presses `key` `count` times in `win`; the items that had the focus, the
    // one before the first press included.
    function walk(win, key, count) {
        const items = [win.activeFocusItem]
        for (let i = 0; i < count; ++i) {
            testCase.keyClick(key)
            items.push(win.activeFocusItem)
        }
        return items
    }

    // Tab from `first` visits the controls named `expected` in that order, each
    // once, and the next Tab is back on `first`; Shift+Tab goes the same way back.
    function check(win, first, expected) {
        first.forceActiveFocus(Qt.TabFocusReason)
        testCase.verify(first.activeFocus, "the first control took no focus")
        const n = expected.length
        const forward = walk(win, Qt.Key_Tab, n)
        testCase.compare(forward.slice(0, n).map(nameOf), expected)
        for (let i = 1; i < n; ++i)
            testCase.verify(forward.indexOf(forward[i]) === i, "the cycle closed early at " + nameOf(forward[i]))
        testCase.verify(forward[n] === first, "after the last control Tab went on to " + nameOf(forward[n]))
        const backward = walk(win, Qt.Key_Backtab, n)
        testCase.compare(backward.map(nameOf), [expected[0]].concat(expected.slice().reverse()))
        for (let i = 0; i <= n; ++i)
            testCase.verify(backward[i] === forward[(n - i) % n], "Shift+Tab reached another " + nameOf(backward[i]))
    }
}
