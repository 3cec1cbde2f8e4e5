import Corvane

// The window with the keyboard's focus on an installed container's row.
FocusScene { target: "row" }
