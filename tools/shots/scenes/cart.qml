import Corvane

// The cart screen with a few entries.
CartScene {}
