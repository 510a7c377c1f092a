import QtQuick
import QtQuick.Controls.Basic as T
import Tolvera.Common

// The vertical scroll bar of every scrolling page: shown while there is more to see, and named
// for a screen reader.
T.ScrollBar {
    policy: T.ScrollBar.AsNeeded
    Accessible.name: Lang.translate("Varaqlash")
}
