import Corvane

// The detail screen of an entry with required and recommended entries.
DetailScene {}
