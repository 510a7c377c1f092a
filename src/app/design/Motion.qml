pragma Singleton
import QtQuick
import Tolvera.Board

// Reduce motion: the board's own switch stills every animation of the interface.
QtObject {
    readonly property bool reduced: BoardThemes.reducedMotion
    // False while the desktop's answer is on its way at start-up.
    readonly property bool known: BoardThemes.reducedMotionKnown
}
