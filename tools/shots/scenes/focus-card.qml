import Corvane

// The window with the keyboard's focus on a card of the grid.
FocusScene { target: "card" }
