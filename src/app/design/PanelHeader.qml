import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// A play panel's header: the back chevron (also the Escape key) and the title.
Row {
    id: root

    property string title
    signal back()

    spacing: 10
    DS.IconButton {
        objectName: "panelBack"
        iconName: "chevron.left"
        size: 40
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: Lang.translate("Orqaga")
        onClicked: root.back()
    }
    Text {
        text: root.title
        font: DS.Font.title
        color: DS.Palette.textPrimary
        anchors.verticalCenter: parent.verticalCenter
    }
}
