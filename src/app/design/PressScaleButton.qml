import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// No decoration, only the press feedback: for buttons whose label is a whole row or card.
DS.PressableButton {
    background: Item {}
}
