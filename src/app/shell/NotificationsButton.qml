import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.Design as DS

// The round bell that opens the notifications page.
DS.IconButton {
    id: bell

    glass: true
    iconName: "bell.fill"
    Accessible.name: Lang.translate("Bildirishnomalar")

    // Its own tip, kept inside the window: the bell may stand at the window's right edge.
    ToolTip {
        parent: bell
        visible: bell.hovered
        text: Lang.translate("Bildirishnomalar")
        margins: 8
    }
}
