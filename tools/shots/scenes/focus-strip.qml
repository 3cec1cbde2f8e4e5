import Corvane

// The window with the keyboard's focus on a card's strip.
FocusScene { target: "strip" }
