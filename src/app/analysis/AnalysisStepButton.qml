import QtQuick
import Tolvera.Design as DS

// A round 40-point button of the review board's controls around one symbol.
DS.IconButton {
    size: 40
    opacity: enabled ? 1 : 0.4
}
