import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// A one-line user-name field behind a fixed "@".
Rectangle {
    id: root

    property alias text: field.text
    property string prompt
    property alias field: field
    signal submitted()

    implicitHeight: 44
    implicitWidth: 240
    radius: DS.Radius.small
    color: DS.Palette.surfaceSecondary

    Text {
        id: at
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "@"
        Accessible.ignored: true
        font: DS.Font.bodyEmphasis
        color: DS.Palette.textSecondary
    }
    TextField {
        id: field
        anchors.left: at.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: root.prompt
        Accessible.name: Lang.translate("Foydalanuvchi nomi")
        Accessible.description: root.prompt
        placeholderTextColor: DS.Palette.textSecondary
        font: DS.Font.body
        color: DS.Palette.textPrimary
        background: null
        padding: 0
        selectByMouse: true
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        onAccepted: root.submitted()
    }
}
