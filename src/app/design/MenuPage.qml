import QtQuick
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// A scrolling page: a back button in the compact layout, the title and the page's content.
Flickable {
    id: root

    property string title
    property string subtitle
    property bool compact: false
    property bool showsBack: compact
    default property alias content: body.data
    signal close()

    // Escape goes back as the back button does, where there is one.
    Keys.onEscapePressed: event => {
        if (root.showsBack)
            root.close()
        else
            event.accepted = false
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * column.inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: DS.ScrollBar {}

    Rectangle {
        parent: root
        z: -1
        anchors.fill: parent
        color: DS.Palette.background
    }

    Column {
        id: column
        readonly property real inset: root.compact ? 16 : 28
        width: Math.min(760, root.width - 2 * inset)
        x: (root.width - width) / 2
        y: inset
        spacing: 16

        DS.PressScaleButton {
            objectName: "backButton"
            Accessible.name: Lang.translate("Bosh sahifa")
            visible: root.showsBack
            height: 36
            width: backRow.implicitWidth
            contentItem: Row {
                id: backRow
                spacing: 4
                DS.Icon { name: "chevron.left"; size: 16; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: Lang.translate("Bosh sahifa")
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: root.close()
        }
        DS.ScreenTitle {
            width: column.width
            title: root.title
            subtitle: root.subtitle
        }
        Column {
            id: body
            width: column.width
            spacing: 16
        }
    }
}
