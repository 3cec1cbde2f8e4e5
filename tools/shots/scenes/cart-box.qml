import Corvane

// The cart screen with the warning box of the first entry open.
CartScene {
    boxOf: "kiosk-shell"
}
