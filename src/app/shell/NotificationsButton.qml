import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.Design as DS

// The round bell that opens the notifications page.
DS.IconButton {
    glass: true
    iconName: "bell.fill"
    Accessible.name: Lang.translate("Bildirishnomalar")
    ToolTip.visible: hovered
    ToolTip.text: Lang.translate("Bildirishnomalar")
}
