import Corvane

// The window with the keyboard's focus on a field of the device panel.
FocusScene { target: "field" }
