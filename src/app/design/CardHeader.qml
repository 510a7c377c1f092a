import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The first row inside a card: title, optional subtitle and an optional action on the right.
Item {
    id: root

    property string title
    property string subtitle
    property string actionTitle
    property var action: null

    implicitHeight: Math.max(texts.implicitHeight, button.visible ? button.implicitHeight : 0)
    implicitWidth: 200

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: button.visible ? button.left : parent.right
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: DS.Font.headline
            color: DS.Palette.textPrimary
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            wrapMode: Text.Wrap
        }
    }
    DS.PressScaleButton {
        id: button
        anchors.right: parent.right
        visible: root.actionTitle.length > 0 && root.action !== null
        text: root.actionTitle
        contentItem: Text {
            text: root.actionTitle
            font: DS.Font.make(false, 600, 12)
            color: DS.Palette.accent
        }
        onClicked: root.action()
    }
}
