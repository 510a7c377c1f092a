import QtQuick
import QtQuick.Controls.Basic
import Tolvera.DesignNative as DS
import "." as DS

// An on/off switch with its label on the left; the label may carry a second line.
Switch {
    id: root

    property string detail

    implicitHeight: Math.max(32, labels.implicitHeight)
    padding: 0
    // Named here too: a screen reader started after the switch was made would find it unnamed.
    Accessible.name: text
    Accessible.description: detail
    spacing: 12

    indicator: Rectangle {
        x: root.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 26
        radius: 13
        color: root.checked ? DS.Palette.accent : DS.Palette.surfaceTertiary
        Behavior on color { enabled: !DS.Motion.reduced; ColorAnimation { duration: 150 } }
        // Around the switch itself, where the eye is: the keyboard's ring.
        DS.FocusRing {
            visible: root.visualFocus
        }
        Rectangle {
            x: root.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: "white"
            Behavior on x { enabled: !DS.Motion.reduced; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
    // Centred beside the switch: a one-line label on a row as high as the switch sits level with it.
    contentItem: Item {
        implicitWidth: labels.implicitWidth
        implicitHeight: labels.implicitHeight
        Column {
            id: labels
            objectName: "toggleLabels"
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 56
            spacing: 2
            Text {
                width: root.width - 56
                text: root.text
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: root.width - 56
                visible: root.detail.length > 0
                text: root.detail
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
