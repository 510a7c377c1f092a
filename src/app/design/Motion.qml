pragma Singleton
import QtQuick
import Tolvera.Board

// Reduce motion: the board's own switch stills every animation of the interface.
QtObject {
    readonly property bool reduced: BoardThemes.reducedMotion
}
