import Corvane

// The same detail screen scrolled to its strips of other entries.
DetailScene {
    atEnd: true
}
